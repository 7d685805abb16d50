#pragma once

// A demo recorded through a launch as the real-engine suites record one:
// Doom II, Ultra-Violence, MAP02, Fast Monsters, Extras' Demo row on
// Record; then what its header must say, and Chocolate Doom timing it.

#include "launch/ExtrasDialog.h"
#include "launch/LaunchForms.h"
#include "support/EngineUnderTest.h"
#include "support/ProgramUnderTest.h"
#include "support/WidgetNames.h"

#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// Opens Doom II's launch dialog, picks the run and records it as name.
inline void recordMap02(ProgramUnderTest& program, const QString& name) {
    LaunchDialog* d = program.open(Qt::Key_F2, GameId::Doom2);
    QVERIFY(d);
    player::pick(d->findChild<QComboBox*>(ui::launch::GameType), "Normal");
    player::pick(d->findChild<QComboBox*>(ui::launch::Skill), "Ultra-Violence");
    player::pickMap(d->findChild<QComboBox*>(ui::launch::Warp), "2");
    player::pick(d->findChild<QComboBox*>(ui::launch::Fast), "ON");
    player::click(d->findChild<QPushButton*>(ui::launch::Extras));
    ExtrasDialog* extras = program.window->launchForms().extras(GameId::Doom2).get();
    QVERIFY(extras);
    player::pick(extras->findChild<QComboBox*>(ui::extras::Demo), "Record");
    player::type(extras->findChild<QComboBox*>(ui::extras::DemoName), name);
    player::click(extras->findChild<QPushButton*>(ui::extras::GoBack));
    player::click(d->findChild<QPushButton*>(ui::launch::Launch));
    QVERIFY2(!player::failureMessage(),
             player::failureMessage() ? qPrintable(player::failureMessage()->text()) : "");
}

// The demo's header says version 109, Ultra-Violence (3), MAP02, no
// deathmatch and fast monsters; Chocolate Doom plays it through, timed.
inline void checkMap02Demo(const std::filesystem::path& demo) {
    const std::string header = readAll(demo);
    QVERIFY(header.size() >= 13);
    QCOMPARE(int(static_cast<unsigned char>(header[0])), 109);
    QCOMPARE(int(header[1]), 3);
    QCOMPARE(int(header[3]), 2);
    QCOMPARE(int(header[4]), 0);
    QVERIFY(header[6] != 0);

    QProcess timed;
    timed.setProcessChannelMode(QProcess::MergedChannels);
    timed.start("/usr/games/chocolate-doom",
                {"-nogui", "-nosound", "-iwad",
                 QString::fromStdString((freedoomFolder / "freedoom2.wad").string()), "-timedemo",
                 QString::fromStdString(demo.string())});
    QVERIFY(timed.waitForFinished(120000));
    const QString said = QString::fromLocal8Bit(timed.readAll());
    QVERIFY2(said.contains(QRegularExpression("timed \\d+ gametics")), qPrintable(said));
}
