#include "platform/desktop/RunningCopy.h"

#include <QCryptographicHash>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

constexpr int answerMs = 10000;
constexpr size_t maxRequest = RunningCopy::maxRequest;
// Later starts being heard at once; more are turned away until one is done.
constexpr size_t maxPending = 16;

// Holds an exclusive lock on a file for as long as it lives.
class FileLock {
public:
    explicit FileLock(const fs::path& file)
        : fd_(::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600)) {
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

bool addressOf(const fs::path& socket, sockaddr_un& address) {
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    const std::string path = socket.string();
    if (path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

// Reads up to a line feed, waiting at most ms in all; the line without it.
QByteArray readLine(int fd, int ms) {
    QByteArray line;
    char c = 0;
    while (line.size() < qsizetype(maxRequest)) {
        pollfd ready{fd, POLLIN, 0};
        if (::poll(&ready, 1, ms) <= 0)
            break;
        const ssize_t got = ::read(fd, &c, 1);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0 || c == '\n')
            return got <= 0 ? QByteArray() : line;
        line += c;
    }
    return {};
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (wrote < 0 && errno == EINTR)
            continue;
        if (wrote <= 0)
            return false;
        done += wrote;
    }
    return true;
}

} // namespace

fs::path runningCopySocket(const fs::path& privateFolder, const fs::path& prefix) {
    const QByteArray key = QCryptographicHash::hash(QByteArray::fromStdString(prefix.string()),
                                                    QCryptographicHash::Sha1)
                               .toHex()
                               .left(16);
    return privateFolder / ("copy-" + key.toStdString());
}

RunningCopy::RunningCopy(fs::path socket, QObject* parent)
    : QObject(parent), socket_(std::move(socket)) {}

RunningCopy::~RunningCopy() {
    for (const auto& [client, pending] : pending_) {
        pending.readable->setEnabled(false); // the notifiers go with this object
        ::close(client);
    }
    pending_.clear();
    if (listening_ < 0)
        return;
    delete notifier_;
    ::close(listening_);
    ::unlink(socket_.c_str());
}

RunningCopy::Outcome RunningCopy::claim(const QByteArray& request) {
    sockaddr_un address{};
    if (!addressOf(socket_, address))
        return Outcome::Alone;
    // Two starts at once: one decides at a time.
    const FileLock lock(socket_.string() + ".lock");
    if (!lock.held())
        return Outcome::Alone;

    const int running = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (running < 0)
        return Outcome::Alone;
    if (::connect(running, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
        // More than the copy that runs reads: said, not sent to be dropped.
        if (size_t(request.size()) + 1 > maxRequest) {
            ::close(running);
            return Outcome::TooLong;
        }
        const bool sent = writeAll(running, request + "\n");
        const QByteArray reply = sent ? readLine(running, answerMs) : QByteArray();
        ::close(running);
        return reply == "ok" ? Outcome::HandedOver : Outcome::Unanswered;
    }
    ::close(running);

    // Nobody answers: a socket there was left by a copy that ended.
    struct stat st {};
    if (::lstat(socket_.c_str(), &st) == 0 && S_ISSOCK(st.st_mode))
        ::unlink(socket_.c_str());
    listening_ = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listening_ < 0)
        return Outcome::Alone;
    if (::bind(listening_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(listening_, 8) != 0) {
        ::close(listening_);
        listening_ = -1;
        return Outcome::Alone;
    }
    ::chmod(socket_.c_str(), 0600);
    notifier_ = new QSocketNotifier(listening_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &RunningCopy::accept);
    return Outcome::First;
}

void RunningCopy::accept() {
    while (true) {
        const int client = ::accept4(listening_, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        if (pending_.size() >= maxPending) {
            ::close(client);
            continue;
        }
        // Each start is read as its bytes come, in the event loop, and
        // dropped when its time is up: a slow or silent one holds up
        // nothing else.
        auto* watch = new QObject(this);
        auto* readable = new QSocketNotifier(client, QSocketNotifier::Read, watch);
        connect(readable, &QSocketNotifier::activated, this, [this, client] { read(client); });
        QTimer::singleShot(requestMs, watch, [this, client] { drop(client); });
        pending_[client] = Pending{{}, readable, watch};
    }
}

void RunningCopy::read(int client) {
    const auto it = pending_.find(client);
    if (it == pending_.end())
        return;
    QByteArray& received = it->second.received;
    char buffer[8192];
    while (true) {
        const ssize_t got = ::recv(client, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return; // the rest is still to come
        if (got <= 0) {
            drop(client); // the start gave up, or something went wrong
            return;
        }
        received.append(buffer, got);
        const qsizetype end = received.indexOf('\n');
        if (end < 0 && received.size() > qsizetype(maxRequest)) {
            drop(client); // no request is this long
            return;
        }
        if (end < 0)
            continue;
        const QByteArray request = received.left(end);
        // Only a start that still waits for its answer is served: one that
        // gave up has said so on its own terms already.
        char peek = 0;
        const bool gone = ::recv(client, &peek, 1, MSG_PEEK | MSG_DONTWAIT) == 0;
        const bool answered = !gone && !request.isEmpty() && writeAll(client, "ok\n");
        drop(client);
        if (answered)
            emit requested(request);
        return;
    }
}

void RunningCopy::drop(int client) {
    const auto it = pending_.find(client);
    if (it == pending_.end())
        return;
    // Dropped from within its own notifier's signal, perhaps: the notifier
    // stops watching the descriptor before it closes, and goes later.
    it->second.readable->setEnabled(false);
    it->second.watch->deleteLater();
    pending_.erase(it);
    ::close(client);
}

} // namespace platform
