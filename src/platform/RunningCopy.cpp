/*
 * Lets one running copy take over the requests of later starts through a local socket. A start
 * calls claim, which first tries to hand its request to a copy already listening and, when it
 * cannot connect, begins listening itself. From then on answer receives each connection, confirms
 * the request with "ok" and passes it on through the requested signal, which needs a running event
 * loop.
 */
#include "platform/RunningCopy.h"

#include <QCryptographicHash>
#include <QLocalServer>
#include <QLocalSocket>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int connectMs = 2000;
constexpr int answerMs = 10000;

// Holds an exclusive lock on a file for as long as it lives.
class FileLock {
public:
    // O_NOFOLLOW refuses a symbolic link at the lock's place, and O_CLOEXEC keeps a program
    // started later from inheriting the descriptor and with it the lock.
    explicit FileLock(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
        // Blocks until the other holder lets go; closing the descriptor in the destructor releases
        // the lock. The file itself stays on disk.
        if (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }
    ~FileLock() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;
    bool held() const { return fd_ >= 0; }

private:
    int fd_;
};

} // namespace

// The same prefix spelled the same way gives the same socket, so copies with different prefixes
// don't meet. Sixteen hex digits of the hash keep the name short, as socket paths have a small
// length limit.
fs::path runningCopySocket(const fs::path& privateFolder, const fs::path& prefix) {
    const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(prefix.string()),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return privateFolder / ("copy-" + key.toStdString());
}

RunningCopy::RunningCopy(fs::path socket, QObject* parent)
    : QObject(parent), socket_(std::move(socket)) {}

RunningCopy::~RunningCopy() = default;

RunningCopy::Outcome RunningCopy::claim(const QByteArray& request) {
    // Two starts at once: one decides at a time.
    const FileLock lock(socket_.string() + ".lock");
    if (!lock.held())
        return Outcome::Alone;
    const QString name = QString::fromStdString(socket_.string());

    QLocalSocket running;
    running.connectToServer(name);
    if (running.waitForConnected(connectMs)) {
        // The newline marks the end of the request for the reader in answer, so the request must
        // hold none itself.
        running.write(request + "\n");
        running.flush();
        QByteArray reply;
        // The reply may come in pieces; the time limit applies to each wait, not to the whole
        // reply.
        while (!reply.contains('\n') && running.waitForReadyRead(answerMs))
            reply += running.readAll();
        return reply.startsWith("ok") ? Outcome::HandedOver : Outcome::Unanswered;
    }

    // Nobody answers: whatever is there is left by a copy that ended.
    QLocalServer::removeServer(name);
    server_ = new QLocalServer(this);
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(name)) {
        delete server_;
        server_ = nullptr;
        return Outcome::Alone;
    }
    connect(server_, &QLocalServer::newConnection, this, &RunningCopy::answer);
    return Outcome::First;
}

void RunningCopy::answer() {
    while (QLocalSocket* client = server_->nextPendingConnection()) {
        connect(client, &QLocalSocket::disconnected, client, &QObject::deleteLater);
        // Runs each time data arrives and does nothing until a whole line is there. The reply goes
        // out before the signal, so the other start need not wait for the slots to finish.
        auto read = [this, client] {
            if (!client->canReadLine())
                return;
            const QByteArray request = client->readLine().trimmed();
            client->write("ok\n");
            client->flush();
            client->disconnectFromServer();
            emit requested(request);
        };
        connect(client, &QLocalSocket::readyRead, this, read);
        // Data may have arrived before readyRead was connected, and no further signal would
        // announce it.
        read();
    }
}

} // namespace platform
