#pragma once

#include <QByteArray>
#include <QObject>

#include <cstddef>
#include <filesystem>
#include <map>

class QSocketNotifier;

namespace platform {

// One running copy of the launcher for each prefix: a later start hands
// its request to the copy that runs (over a local socket in the private
// folder) and ends. A socket left behind by a copy that crashed is removed
// by the next start, which then runs itself.
class RunningCopy : public QObject {
    Q_OBJECT
public:
    explicit RunningCopy(std::filesystem::path socket, QObject* parent = nullptr);
    ~RunningCopy() override;

    enum class Outcome {
        HandedOver, // a running copy took the request: this start ends
        Unanswered, // a copy runs but did not answer
        TooLong,    // a copy runs, and the request is longer than it reads
        First,      // no copy runs: this one does, and takes later requests
        Alone       // the socket cannot be used: this copy runs on its own
    };
    // Hands request to the copy that runs, or else becomes the one that
    // later starts hand theirs to.
    Outcome claim(const QByteArray& request);

    // The longest request a running copy reads, its line feed included: a
    // request names a game and the files handed to it, each
    // percent-encoded, so a few hundred paths fit.
    static constexpr std::size_t maxRequest = 64 * 1024;

    // A request is read without holding up the program: each later start
    // has this long in all to send its line, or it is dropped.
    static constexpr int requestMs = 2000;

signals:
    void requested(const QByteArray& request);

private:
    void accept();
    void read(int client);
    void drop(int client);

    std::filesystem::path socket_;
    int listening_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    // The requests being read: what each client sent so far, its notifier,
    // and what its deadline hangs on.
    struct Pending {
        QByteArray received;
        QSocketNotifier* readable = nullptr;
        QObject* watch = nullptr;
    };
    std::map<int, Pending> pending_;
};

// The socket of the copy that runs for a prefix, in the private folder.
std::filesystem::path runningCopySocket(const std::filesystem::path& privateFolder,
                                        const std::filesystem::path& prefix);

} // namespace platform
