#pragma once

// The real program run to its end over a test's prefix with no display at
// all, as the command line's printers (--print-plan, --print-card,
// --print-record) are: they must answer before they need one.

#include "support/TestDrives.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>

// Its exit status (-1 when it did not end within 20 s) and what it printed
// on standard output.
struct PrinterRun {
    int status = -1;
    QByteArray out;
};

inline PrinterRun runPrinter(const QString& program, const TestDrives& drives,
                             const QStringList& arguments) {
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("BOLTRIG_PREFIX", QString::fromStdString(drives.prefix().string()));
    environment.remove("DISPLAY");
    environment.remove("WAYLAND_DISPLAY");
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    PrinterRun run;
    if (!process.waitForFinished(20000))
        return run;
    run.status = process.exitCode();
    run.out = process.readAllStandardOutput();
    return run;
}
