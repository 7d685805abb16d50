#include "platform/engines/EngineWatch.h"

#include "platform/Failure.h"

#include <QObject>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// A pipe whose ends close on exec.
struct Pipe {
    int read = -1;
    int write = -1;
    Pipe() {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) != 0)
            throw Failure(std::string("A pipe cannot be made: ") + std::strerror(errno) + ".");
        read = ends[0];
        write = ends[1];
    }
};

void closeEnd(int& fd) {
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// In the watcher, after fork: only calls that are safe there (no memory is
// allocated, no lock taken) until it ends.
[[noreturn]] void watch(const char* program, char* const* argv, const char* folder, int logFd,
                        int execErrorFd, int statusFd) {
    ::setsid();
    const pid_t engine = ::fork();
    if (engine == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (::chdir(folder) != 0 || nothing < 0 || ::dup2(nothing, 0) < 0 || ::dup2(logFd, 1) < 0 ||
            ::dup2(logFd, 2) < 0) {
            const int error = errno;
            (void)!::write(execErrorFd, &error, sizeof error);
            ::_exit(127);
        }
        ::execv(program, argv);
        const int error = errno;
        (void)!::write(execErrorFd, &error, sizeof error);
        ::_exit(127);
    }
    ::close(execErrorFd);
    if (engine < 0)
        ::_exit(0);
    // A launcher that has gone, or stopped listening, leaves the report
    // unread; that ends the watcher quietly, not through a handler it
    // inherited. (Set after the fork, so that the engine is not given it.)
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    const timespec step{0, 50 * 1000 * 1000};
    for (long waited = 0; waited < engineWatchTime.count(); waited += 50) {
        int status = 0;
        if (::waitpid(engine, &status, WNOHANG) == engine) {
            (void)!::write(statusFd, &status, sizeof status);
            ::_exit(0);
        }
        ::nanosleep(&step, nullptr);
    }
    // Still running: the engine is left to the system, and runs on.
    ::_exit(0);
}

// One watcher's report, read once from the event loop; the watcher is
// reaped whether the report comes or its owner goes first.
class Watch : public QObject {
public:
    Watch(int fd, pid_t watcher, QObject* owner)
        : QObject(owner), notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)), fd_(fd),
          watcher_(watcher) {}
    // Gone before the report came: the report is not waited for (the
    // watcher ends on its own; the engine is not its to end).
    ~Watch() override {
        if (fd_ >= 0) {
            ::close(fd_);
            ::waitpid(watcher_, nullptr, WNOHANG);
        }
    }

    // The engine's wait status, or -1 when it runs on; once.
    int finish() {
        if (fd_ < 0)
            return -1;
        notifier->setEnabled(false);
        int code = 0;
        const ssize_t got = ::read(fd_, &code, sizeof code);
        ::close(fd_);
        fd_ = -1;
        ::waitpid(watcher_, nullptr, 0);
        return got == sizeof code ? code : -1;
    }

    QSocketNotifier* notifier;

private:
    int fd_;
    pid_t watcher_;
};

// A signal the program raised on itself by failing, as opposed to one that
// another process sent to end it.
bool isCrash(int signal) {
    return signal == SIGSEGV || signal == SIGABRT || signal == SIGBUS || signal == SIGFPE ||
           signal == SIGILL || signal == SIGTRAP || signal == SIGSYS;
}

} // namespace

std::string lastLinesOf(const fs::path& file, int count) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    constexpr off_t tail = 4096;
    const off_t size = ::lseek(fd, 0, SEEK_END);
    std::string text;
    if (size > 0 && ::lseek(fd, size > tail ? size - tail : 0, SEEK_SET) >= 0) {
        text.resize(size_t(size > tail ? tail : size));
        const ssize_t got = ::read(fd, text.data(), text.size());
        text.resize(got > 0 ? size_t(got) : 0);
    }
    ::close(fd);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    // Back from the end, one line break per line wanted.
    size_t start = text.size();
    for (int lines = 0; lines < count && start > 0; ++lines) {
        const size_t breakAt = text.rfind('\n', start - 1);
        start = breakAt == std::string::npos ? 0 : breakAt;
    }
    if (start < text.size() && text[start] == '\n')
        ++start;
    return text.substr(start);
}

void startWatched(const fs::path& program, const std::vector<std::string>& arguments,
                  const fs::path& folder, const fs::path& log, QObject* owner,
                  std::function<void(const EarlyStop&)> stopped) {
    // Everything the watcher needs is made before it is forked.
    std::vector<std::string> words{program.string()};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    const std::string programText = program.string();
    const std::string folderText = folder.string();

    int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (logFd < 0)
        logFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Pipe execError, status;
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(execError.read);
        ::close(status.read);
        watch(programText.c_str(), argv.data(), folderText.c_str(), logFd, execError.write,
              status.write);
    }
    closeEnd(logFd);
    closeEnd(execError.write);
    closeEnd(status.write);
    if (watcher < 0) {
        closeEnd(execError.read);
        closeEnd(status.read);
        throw Failure(std::string("a process cannot be made: ") + std::strerror(errno));
    }

    // The engine's exec either works (the pipe closes) or says why it failed.
    int error = 0;
    ssize_t got;
    do
        got = ::read(execError.read, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    closeEnd(execError.read);
    if (got == sizeof error) {
        closeEnd(status.read);
        ::waitpid(watcher, nullptr, 0);
        throw Failure(std::strerror(error));
    }

    // Then its first seconds, from the event loop.
    auto* watch = new Watch(status.read, watcher, owner);
    QObject::connect(watch->notifier, &QSocketNotifier::activated, watch,
                     [watch, log, stopped = std::move(stopped)] {
                         const int code = watch->finish();
                         watch->deleteLater();
                         if (code < 0)
                             return; // it runs on
                         EarlyStop stop;
                         if (WIFEXITED(code))
                             stop.status = WEXITSTATUS(code);
                         else if (WIFSIGNALED(code) && isCrash(WTERMSIG(code)))
                             stop.crashSignal = WTERMSIG(code);
                         if (stop.status == 0 && stop.crashSignal == 0)
                             return;
                         stop.lastLines = lastLinesOf(log, 5);
                         stopped(stop);
                     });
}

} // namespace platform
