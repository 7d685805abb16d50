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
#include "support/WidgetNames.h"

#include <QtTest>

#include <arpa/inet.h>
#include <memory>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>
#include <utility>

namespace network_play {

using namespace player;

// Whether a port is free for both TCP and UDP on every address, as the
// engines (UDP) and DOSBox (TCP) take it; 0 asks the system for one, and
// the port it gave is returned. 0 when it is taken.
inline int bindsBoth(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(quint16(port));
    socklen_t length = sizeof address;
    const int tcp = ::socket(AF_INET, SOCK_STREAM, 0);
    const bool bound = ::bind(tcp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       ::getsockname(tcp, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    ::close(tcp);
    if (!bound)
        return 0;
    const int udp = ::socket(AF_INET, SOCK_DGRAM, 0);
    const bool free = ::bind(udp, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(udp);
    return free ? ntohs(address.sin_port) : 0;
}

// The ports the suites may take: BOLTRIG_TEST_PORTS ("40000-40099", or one
// port) keeps them to a range on a machine shared with other work; unset,
// any the system gives. Empty when unset; {0, 0} when it cannot be read.
inline std::optional<std::pair<int, int>> testPorts() {
    const QByteArray text = qgetenv("BOLTRIG_TEST_PORTS").trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const QList<QByteArray> ends = text.split('-');
    bool firstRead = false, lastRead = false;
    const int first = ends.value(0).trimmed().toInt(&firstRead);
    const int last = ends.size() == 1 ? first : ends.value(1).trimmed().toInt(&lastRead);
    if (!firstRead || (ends.size() == 2 && !lastRead) || ends.size() > 2 || first < 1 ||
        last > 65535 || last < first)
        return std::pair{0, 0};
    return std::pair{first, last};
}

// A port free for both TCP and UDP on this machine, for one test's games:
// within BOLTRIG_TEST_PORTS when it is set, starting at a place of this
// process's, so that suites side by side seldom try the same one first.
inline int freePort() {
    if (const auto range = testPorts()) {
        const auto [first, last] = *range;
        if (first == 0) {
            qWarning("BOLTRIG_TEST_PORTS is \"%s\", not a range such as 40000-40099",
                     qgetenv("BOLTRIG_TEST_PORTS").constData());
            return 0;
        }
        const int count = last - first + 1;
        const int start = int(::getpid() % count);
        for (int i = 0; i < count; ++i)
            if (const int port = first + (start + i) % count; bindsBoth(port))
                return port;
        qWarning("no port of BOLTRIG_TEST_PORTS (%d-%d) is free", first, last);
        return 0;
    }
    for (int attempt = 0; attempt < 50; ++attempt)
        if (const int port = bindsBoth(0))
            return port;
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
        if (parts[0] == QLatin1String(ui::launch::Warp))
            pickMap(dialog->findChild<QComboBox*>(parts[0]), parts[1]);
        else
            pick(dialog->findChild<QComboBox*>(parts[0]), parts[1]);
    }
}

// Picks Modem or Serial Link in a launch dialog and goes through the
// connection dialog as a player does: picks (box=entry), then Go Back, with
// the address typed at the prompt that follows (none: no prompt expected).
inline void chooseConnection(ProgramUnderTest& program, LaunchDialog* d, const QString& type,
                             const QStringList& picks, const QString* address) {
    pick(d->findChild<QComboBox*>(ui::launch::GameType), type);
    QWidget* dialog = type == "Modem"
                          ? static_cast<QWidget*>(program.window->launchForms().modem().get())
                          : program.window->launchForms().serial().get();
    QVERIFY(dialog);
    pickAll(dialog, picks);
    if (address)
        answerNextPrompt(*address);
    click(
        dialog->findChild<QPushButton*>(type == "Modem" ? ui::modem::GoBack : ui::serial::GoBack));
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
        click(dialog.findChild<QPushButton*>(ui::extras::GoBack));
    }
    click(d->findChild<QPushButton*>(ui::launch::Launch));
    return startFromWaitingMessage();
}

// The player who calls 127.0.0.1, with nothing to wait for.
inline void launchCalling(ProgramUnderTest& program, const QString& type,
                          const QStringList& picks) {
    LaunchDialog* d = program.open(Qt::Key_F1, GameId::Doom);
    QVERIFY(d);
    const QString address = "127.0.0.1";
    chooseConnection(program, d, type, picks, &address);
    click(d->findChild<QPushButton*>(ui::launch::Launch));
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
