#pragma once

// Network games between launchers on this machine: a port of their own,
// the connection dialogs gone through as a player does, and a launcher
// whose Doom is a real engine. Each launcher has a prefix of its own, and
// they meet on 127.0.0.1, never another address.

#include "launch/ConnectionDialogs.h"
#include "launch/ExtrasDialog.h"
#include "launch/LaunchDialog.h"
#include "support/EngineUnderTest.h"
#include "support/Player.h"
#include "support/ProgramUnderTest.h"

#include <QtTest>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace network_play {

using namespace player;

// A port free for both TCP and UDP on this machine, for one test's games.
inline int freePort() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        const bool bound =
            ::bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::getsockname(tcp, reinterpret_cast<sockaddr*>(&address), &length) == 0;
        ::close(tcp);
        if (!bound)
            continue;
        const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
        address.sin_addr.s_addr = htonl(INADDR_ANY);
        const bool free = ::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::close(udp);
        if (free)
            return ntohs(address.sin_port);
    }
    return 0;
}

// Moves the meeting port for the life of the guard.
struct MeetingPort {
    int port = freePort();
    MeetingPort() { qputenv("BOLTRIG_MEETING_PORT", QByteArray::number(port)); }
    ~MeetingPort() { qunsetenv("BOLTRIG_MEETING_PORT"); }
};

// Picks entries (box=entry) in a dialog, as a player does.
inline void pickAll(QWidget* dialog, const QStringList& picks) {
    for (const QString& choice : picks) {
        const QStringList parts = choice.split('=');
        pick(dialog->findChild<QComboBox*>(parts[0]), parts[1]);
    }
}

// Picks Modem or Serial Link in a launch dialog and goes through the
// connection dialog as a player does: picks (box=entry), then Go Back, with
// the address typed at the prompt that follows (none: no prompt expected).
inline void chooseConnection(ProgramUnderTest& program, LaunchDialog* d, const QString& type,
                             const QStringList& picks, const QString* address) {
    pick(d->findChild<QComboBox*>("Combo1"), type);
    QWidget* dialog = type == "Modem"
                          ? static_cast<QWidget*>(program.window->launchForms().modem().get())
                          : program.window->launchForms().serial().get();
    QVERIFY(dialog);
    pickAll(dialog, picks);
    if (address)
        answerNextPrompt(*address);
    click(dialog->findChild<QPushButton*>("Command1"));
}

// The player who waits: picks the game type and the connection (no address
// for a serial link), then the levels and the rows of Extras (box=entry),
// launches, and starts from the message, which is returned.
inline QString launchWaiting(ProgramUnderTest& program, const QString& type,
                             const QStringList& picks, const QStringList& levels = {},
                             const QStringList& extras = {}) {
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    if (!d)
        return {};
    const QString none;
    chooseConnection(program, d, type, picks, type == "Modem" ? nullptr : &none);
    pickAll(d, levels);
    if (!extras.isEmpty()) {
        ExtrasDialog& dialog = program.window->launchForms().extras(GameId::Doom).show();
        pickAll(&dialog, extras);
        click(dialog.findChild<QPushButton*>("cmdExtrasBack"));
    }
    click(d->findChild<QPushButton*>("Command2"));
    return startFromWaitingMessage();
}

// The player who calls 127.0.0.1, with nothing to wait for.
inline void launchCalling(ProgramUnderTest& program, const QString& type,
                          const QStringList& picks) {
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    const QString address = "127.0.0.1";
    chooseConnection(program, d, type, picks, &address);
    click(d->findChild<QPushButton*>("Command2"));
    QVERIFY2(!failureMessage(), failureMessage() ? qPrintable(failureMessage()->text()) : "");
    QVERIFY(!waitingMessage());
}

// A launcher whose Doom is a real engine (Chocolate Doom unless named),
// with Freedoom; script is the name the engine is located by, which tells
// the launcher its family.
struct EngineLauncher : ProgramUnderTest {
    std::unique_ptr<EngineUnderTest> engine;

    explicit EngineLauncher(const char* name, const QString& program = "/usr/games/chocolate-doom",
                            const std::string& script = "run", bool heard = false) {
        engine = std::make_unique<EngineUnderTest>(drives, name, program, "-nogui", script, heard);
        locateDoomIn(std::string("ENGINES\\") + name, script);
    }
};

} // namespace network_play
