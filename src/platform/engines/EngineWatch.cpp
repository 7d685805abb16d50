#include "platform/engines/EngineWatch.h"

#include "platform/Failure.h"

#include <QObject>
#include <QSocketNotifier>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <poll.h>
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

// What the watcher reports: the engine ended (its wait status), or it
// printed one of the failure words (which one). Nothing at all when it runs
// on past the watch.
struct Report {
    enum Kind : int { Ended, FailureWord } kind;
    int value;
};

// The words watched for, made before the fork: the watcher only reads them.
struct Words {
    const std::vector<std::string>* words = nullptr;
    size_t longest = 0;
};

// Whether text holds a word, and which; -1 when none. Allocates nothing.
int findWord(const char* text, size_t size, const Words& words) {
    for (size_t w = 0; w < words.words->size(); ++w) {
        const std::string& word = (*words.words)[w];
        if (word.empty() || word.size() > size)
            continue;
        for (size_t at = 0; at + word.size() <= size; ++at)
            if (std::memcmp(text + at, word.data(), word.size()) == 0)
                return int(w);
    }
    return -1;
}

long nowMs() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return long(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

void writeAllOf(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        data += written;
        size -= size_t(written);
    }
}

// In the watcher, after fork: only calls that are safe there (no memory is
// allocated, no lock taken) until it ends. It leaves the launcher at once
// (its first process ends and is reaped, the second runs on its own), starts
// the engine with its output on a pipe, reports how its first seconds went,
// then passes the rest of its output to the log until it ends.
[[noreturn]] void watch(const char* program, char* const* argv, char* const* envp,
                        const char* folder, int logFd, int execErrorFd, int statusFd,
                        const Words& words) {
    ::setsid();
    if (::fork() != 0)
        ::_exit(0); // the launcher reaps this one at once
    int output[2];
    if (::pipe2(output, O_CLOEXEC) != 0) {
        const int error = errno;
        (void)!::write(execErrorFd, &error, sizeof error);
        ::_exit(127);
    }
    const pid_t engine = ::fork();
    if (engine == 0) {
        const int nothing = ::open("/dev/null", O_RDONLY);
        if (::chdir(folder) != 0 || nothing < 0 || ::dup2(nothing, 0) < 0 ||
            ::dup2(output[1], 1) < 0 || ::dup2(output[1], 2) < 0) {
            const int error = errno;
            (void)!::write(execErrorFd, &error, sizeof error);
            ::_exit(127);
        }
        if (envp)
            ::execve(program, argv, envp);
        else
            ::execv(program, argv);
        const int error = errno;
        (void)!::write(execErrorFd, &error, sizeof error);
        ::_exit(127);
    }
    ::close(execErrorFd);
    ::close(output[1]);
    if (engine < 0)
        ::_exit(0);
    // A launcher that has gone, or stopped listening, leaves the report
    // unread; that ends the report quietly, not the watcher through a
    // handler it inherited. (Set after the fork, so that the engine is not
    // given it.)
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::fcntl(output[0], F_SETFL, ::fcntl(output[0], F_GETFL) | O_NONBLOCK);

    const long deadline = nowMs() + long(engineWatchTime.count());
    bool watching = true; // the report is still to be made
    bool ended = false;
    bool open = true;
    int engineStatus = 0;
    size_t logged = 0;
    // The end of the previous read, so that a word cut in two is found.
    char text[8192];
    size_t kept = 0;
    auto report = [&](Report::Kind kind, int value) {
        const Report r{kind, value};
        (void)!::write(statusFd, &r, sizeof r);
        ::close(statusFd);
        watching = false;
    };
    auto drain = [&] {
        while (open) {
            char* into = text + kept;
            const ssize_t got = ::read(output[0], into, sizeof text - kept);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0) {
                if (got == 0)
                    open = false;
                return;
            }
            const size_t size = size_t(got);
            if (logged < maxEngineLogSize) {
                const size_t room = maxEngineLogSize - logged;
                writeAllOf(logFd, into, size < room ? size : room);
                logged += size < room ? size : room;
            }
            if (watching && words.longest > 0) {
                const int word = findWord(text, kept + size, words);
                if (word >= 0)
                    report(Report::FailureWord, word);
            }
            // Keep what could begin a word that the next read ends.
            const size_t total = kept + size;
            kept = words.longest > 1 ? (total < words.longest - 1 ? total : words.longest - 1) : 0;
            std::memmove(text, text + total - kept, kept);
        }
    };
    while (open || !ended) {
        if (open) {
            pollfd wait{output[0], POLLIN, 0};
            const int timeout = watching ? 50 : (ended ? -1 : 1000);
            if (::poll(&wait, 1, timeout) > 0)
                drain();
        } else if (watching) {
            const timespec step{0, 50 * 1000 * 1000};
            ::nanosleep(&step, nullptr);
        }
        if (!ended) {
            // Once the watch is over and nothing more is printed, wait.
            const int flags = (watching || open) ? WNOHANG : 0;
            if (::waitpid(engine, &engineStatus, flags) == engine) {
                ended = true;
                drain(); // what it printed last, before it is told
                if (watching)
                    report(Report::Ended, engineStatus);
            }
        }
        if (watching && nowMs() >= deadline) {
            ::close(statusFd); // it runs on
            watching = false;
        }
    }
    ::_exit(0);
}

// One watcher's report, read once from the event loop; the watcher is
// reaped whether the report comes or its owner goes first.
class Watch : public QObject {
public:
    Watch(int fd, QObject* owner)
        : QObject(owner), notifier(new QSocketNotifier(fd, QSocketNotifier::Read, this)), fd_(fd) {}
    // Gone before the report came: the report is not waited for (the
    // watcher ends on its own; the engine is not its to end).
    ~Watch() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

    // What the watcher reported, or nothing when the engine runs on; once.
    std::optional<Report> finish() {
        if (fd_ < 0)
            return std::nullopt;
        notifier->setEnabled(false);
        Report report{};
        const ssize_t got = ::read(fd_, &report, sizeof report);
        ::close(fd_);
        fd_ = -1;
        if (got != sizeof report)
            return std::nullopt;
        return report;
    }

    QSocketNotifier* notifier;

private:
    int fd_;
};

// A signal the program raised on itself by failing, as opposed to one that
// another process sent to end it.
bool isCrash(int signal) {
    return signal == SIGSEGV || signal == SIGABRT || signal == SIGBUS || signal == SIGFPE ||
           signal == SIGILL || signal == SIGTRAP || signal == SIGSYS;
}

// A program's words and environment as exec takes them: made before the
// fork, and never moved, as the pointers point into the words.
class ExecWords {
public:
    ExecWords(const fs::path& program, const std::vector<std::string>& arguments,
              const std::vector<std::string>& environment)
        : words_{program.string()}, variables_(environment) {
        words_.insert(words_.end(), arguments.begin(), arguments.end());
        for (std::string& word : words_)
            argv_.push_back(word.data());
        argv_.push_back(nullptr);
        for (std::string& variable : variables_)
            envp_.push_back(variable.data());
        envp_.push_back(nullptr);
    }
    ExecWords(const ExecWords&) = delete;
    ExecWords& operator=(const ExecWords&) = delete;

    char** argv() { return argv_.data(); }
    // Null for no environment of its own: the watcher's is kept.
    char** envp() { return variables_.empty() ? nullptr : envp_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<std::string> variables_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// What the engine's exec said through its pipe: 0 when it worked (the pipe
// closed), else the errno it failed with. The pipe's end is closed.
int execErrorFrom(int fd) {
    int error = 0;
    ssize_t got;
    do
        got = ::read(fd, &error, sizeof error);
    while (got < 0 && errno == EINTR);
    closeEnd(fd);
    return got == sizeof error ? error : 0;
}

// What the player is told of a watch's report: a failure word with the
// line it came in, or an end with a status or a crash; nothing for an
// engine that ended well.
std::optional<EarlyStop> earlyStopOf(const Report& report, const fs::path& log,
                                     const std::vector<std::string>& failureWords) {
    EarlyStop stop;
    if (report.kind == Report::FailureWord) {
        const std::string& word = failureWords.at(size_t(report.value));
        stop.failureLine = logLineWith(log, word);
        if (stop.failureLine.empty())
            stop.failureLine = word;
    } else {
        const int code = report.value;
        if (WIFEXITED(code))
            stop.status = WEXITSTATUS(code);
        else if (WIFSIGNALED(code) && isCrash(WTERMSIG(code)))
            stop.crashSignal = WTERMSIG(code);
        if (stop.status == 0 && stop.crashSignal == 0)
            return std::nullopt;
    }
    stop.lastLines = lastLinesOf(log, 5);
    return stop;
}

} // namespace

void startWatched(const fs::path& program, const std::vector<std::string>& arguments,
                  const fs::path& folder, const fs::path& log, QObject* owner,
                  std::function<void(const EarlyStop&)> stopped,
                  const std::vector<std::string>& failureWords,
                  const std::vector<std::string>& environment) {
    // Everything the watcher needs is made before it is forked.
    ExecWords exec(program, arguments, environment);
    const std::string programText = program.string();
    const std::string folderText = folder.string();
    Words watched{&failureWords, 0};
    for (const std::string& word : failureWords)
        watched.longest = std::max(watched.longest, word.size());

    int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (logFd < 0)
        logFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Pipe execError, status;
    const pid_t watcher = ::fork();
    if (watcher == 0) {
        ::close(execError.read);
        ::close(status.read);
        watch(programText.c_str(), exec.argv(), exec.envp(), folderText.c_str(), logFd,
              execError.write, status.write, watched);
    }
    closeEnd(logFd);
    closeEnd(execError.write);
    closeEnd(status.write);
    if (watcher < 0) {
        closeEnd(execError.read);
        closeEnd(status.read);
        throw Failure(std::string("a process cannot be made: ") + std::strerror(errno));
    }
    // Its first process ends at once: the watcher proper is no child of ours.
    while (::waitpid(watcher, nullptr, 0) < 0 && errno == EINTR) {
    }

    if (const int error = execErrorFrom(execError.read)) {
        closeEnd(status.read);
        throw Failure(std::strerror(error));
    }

    // Then its first seconds, from the event loop.
    auto* watch = new Watch(status.read, owner);
    QObject::connect(watch->notifier, &QSocketNotifier::activated, watch,
                     [watch, log, failureWords, stopped = std::move(stopped)] {
                         const std::optional<Report> report = watch->finish();
                         watch->deleteLater();
                         if (report) // else it runs on
                             if (const auto stop = earlyStopOf(*report, log, failureWords))
                                 stopped(*stop);
                     });
}

} // namespace platform
