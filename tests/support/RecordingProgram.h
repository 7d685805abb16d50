#pragma once

// The program whose located programs are stand-ins that record how they
// were started (support/record.sh): their arguments, working folder and
// response file, in a file of the test's own.

#include "support/ProgramUnderTest.h"

#include <QtTest>

#include <filesystem>

struct RecordingProgram : ProgramUnderTest {
    std::filesystem::path record = drives.root() / "record.txt";

    RecordingProgram() { qputenv("BOLTRIG_RECORD", QByteArray::fromStdString(record.string())); }

    // Doom located as a recording native engine, C:\GAMES\DOOM\engine.
    void locateRecordingDoom() {
        drives.putRecorder("GAMES/DOOM/engine");
        locateDoomIn("GAMES\\DOOM", "engine");
    }

    // What the started stand-in saw, once it has started: its lines.
    QStringList waitForStart() {
        [&] { QTRY_VERIFY_WITH_TIMEOUT(!recordedLines(record).isEmpty(), 10000); }();
        return recordedLines(record);
    }
    // The arguments the started stand-in was given.
    QStringList argumentsSeen() const { return recordedArguments(record); }
};

// A dialog's child by object name; null, with a warning, when there is none.
template <class T = QWidget> T* child(QWidget* parent, const char* name) {
    T* widget = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!widget)
        qWarning("no child %s", name);
    return widget;
}
