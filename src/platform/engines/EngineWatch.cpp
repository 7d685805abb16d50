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
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <thread>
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

// What the relay reports within the watch: the engine printed one of the
// failure words (which one). Nothing at all when it prints none; the
// report closes at the end of the watch, or earlier when the output ends.
struct Report {
    enum Kind : int { FailureWord } kind;
    int value;
};

// The words watched for, made before the fork: the relay only reads them.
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

// In the relay, after fork: only calls that are safe there (no memory is
// allocated, no lock taken) until it ends. It leaves the launcher's
// session and every descriptor but its three, passes the engine's output
// to the log (at most maxEngineLogSize of it; the rest is read and
// dropped, so that the engine never waits on a full pipe), reports the
// first failure word printed before the deadline, closes the report at the
// deadline or when the output ends, and ends when the output ends: when
// the engine, and whatever it started that holds its output, are gone.
[[noreturn]] void relay(int outputFd, int logFd, int statusFd, const Words& words, long deadline) {
    ::setsid();
    // Only its own three descriptors, above the standard ones, which lead
    // nowhere: none of the launcher's windows, sockets, files or output
    // (a pipe another program waits on to end) is held open by it.
    int keep[3] = {outputFd, logFd, statusFd};
    for (int& fd : keep)
        if (fd < 3)
            fd = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    outputFd = keep[0];
    logFd = keep[1];
    statusFd = keep[2];
    const int nowhere = ::open("/dev/null", O_RDWR | O_CLOEXEC);
    for (int standard = 0; standard < 3; ++standard)
        ::dup2(nowhere, standard);
    std::sort(keep, keep + 3);
    unsigned from = 3;
    for (const int fd : keep) {
        if (fd >= int(from))
            ::close_range(from, unsigned(fd) - 1, 0);
        from = std::max(from, unsigned(fd) + 1);
    }
    ::close_range(from, ~0U, 0);
    // A launcher that has gone, or stopped listening, leaves the report
    // unread; that ends the report quietly, not the relay.
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, nullptr);
    ::sigaction(SIGHUP, &ignore, nullptr);
    ::fcntl(outputFd, F_SETFL, ::fcntl(outputFd, F_GETFL) | O_NONBLOCK);

    bool watching = true; // the report is still open
    bool open = true;
    size_t logged = 0;
    // The end of the previous read, so that a word cut in two is found.
    char text[8192];
    size_t kept = 0;
    auto endReport = [&] {
        ::close(statusFd);
        watching = false;
    };
    auto drain = [&] {
        while (open) {
            char* into = text + kept;
            const ssize_t got = ::read(outputFd, into, sizeof text - kept);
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
                if (word >= 0) {
                    const Report report{Report::FailureWord, word};
                    (void)!::write(statusFd, &report, sizeof report);
                    endReport();
                }
            }
            // Keep what could begin a word that the next read ends.
            const size_t total = kept + size;
            kept = words.longest > 1 ? (total < words.longest - 1 ? total : words.longest - 1) : 0;
            std::memmove(text, text + total - kept, kept);
        }
    };
    while (open) {
        const long left = deadline - nowMs();
        pollfd wait{outputFd, POLLIN, 0};
        if (::poll(&wait, 1, watching ? int(std::max(left, 0L)) : -1) > 0)
            drain();
        if (watching && (!open || nowMs() >= deadline))
            endReport();
    }
    ::_exit(0);
}

// Tells when a process ends, from the event loop: through a pidfd where
// the kernel has them, else through a thread that waits for it and writes
// what it saw to a pipe. Either way the process is reaped once, here.
class ProcessEnd : public QObject {
public:
    ProcessEnd(pid_t pid, QObject* parent, std::function<void(const siginfo_t&)> ended)
        : QObject(parent), ended_(std::move(ended)) {
        fd_ = int(::syscall(SYS_pidfd_open, pid, 0));
        if (fd_ < 0) {
            int ends[2];
            if (::pipe2(ends, O_CLOEXEC) != 0)
                throw Failure(std::string("A pipe cannot be made: ") + std::strerror(errno) + ".");
            fd_ = ends[0];
            std::thread([pid, out = ends[1]] {
                // A launcher gone from listening makes the write fail, not
                // end the launcher.
                sigset_t pipeSignal;
                sigemptyset(&pipeSignal);
                sigaddset(&pipeSignal, SIGPIPE);
                ::pthread_sigmask(SIG_BLOCK, &pipeSignal, nullptr);
                siginfo_t info{};
                while (::waitid(P_PID, id_t(pid), &info, WEXITED) != 0 && errno == EINTR) {
                }
                (void)!::write(out, &info, sizeof info);
                ::close(out);
            }).detach();
            byThread_ = true;
        }
        notifier_ = new QSocketNotifier(fd_, QSocketNotifier::Read, this);
        connect(notifier_, &QSocketNotifier::activated, this, [this] { finish(); });
    }
    // Gone before the process ended: it is reaped when the launcher ends
    // (or by the thread); nothing is told.
    ~ProcessEnd() override {
        if (fd_ >= 0)
            ::close(fd_);
    }

private:
    void finish() {
        notifier_->setEnabled(false);
        siginfo_t info{};
        if (byThread_) {
            if (::read(fd_, &info, sizeof info) != sizeof info)
                info = {};
        } else {
            while (::waitid(P_PIDFD, id_t(fd_), &info, WEXITED) != 0 && errno == EINTR) {
            }
        }
        ::close(fd_);
        fd_ = -1;
        ended_(info);
    }

    std::function<void(const siginfo_t&)> ended_;
    int fd_ = -1;
    bool byThread_ = false;
    QSocketNotifier* notifier_ = nullptr;
};

// A signal the program raised on itself by failing, as opposed to one that
// another process sent to end it.
bool isCrash(int signal) {
    return signal == SIGSEGV || signal == SIGABRT || signal == SIGBUS || signal == SIGFPE ||
           signal == SIGILL || signal == SIGTRAP || signal == SIGSYS;
}

// A program's words and environment as exec takes them: made before the
// spawn, and never moved, as the pointers point into the words.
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
    // The launcher's own environment where none is given.
    char** envp() { return variables_.empty() ? environ : envp_.data(); }

private:
    std::vector<std::string> words_;
    std::vector<std::string> variables_;
    std::vector<char*> argv_;
    std::vector<char*> envp_;
};

// Starts the engine: one posix_spawn, in a session of its own, with no
// input, its output on the pipe, in its folder, every signal as a new
// program has it. Returns its process id; a program that cannot be
// started is a Failure naming why.
pid_t spawnEngine(ExecWords& exec, const fs::path& folder, int output) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    ::posix_spawn_file_actions_init(&actions);
    ::posix_spawnattr_init(&attributes);
    ::posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    ::posix_spawn_file_actions_adddup2(&actions, output, 1);
    ::posix_spawn_file_actions_adddup2(&actions, output, 2);
    ::posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    ::posix_spawnattr_setsigmask(&attributes, &none);
    ::posix_spawnattr_setsigdefault(&attributes, &all);
    ::posix_spawnattr_setflags(&attributes,
                               POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t engine = -1;
    const int error =
        ::posix_spawn(&engine, exec.argv()[0], &actions, &attributes, exec.argv(), exec.envp());
    ::posix_spawn_file_actions_destroy(&actions);
    ::posix_spawnattr_destroy(&attributes);
    if (error != 0)
        throw Failure(std::strerror(error));
    return engine;
}

// One engine's first seconds, told from the event loop once: a failure
// word the relay saw, or an end with a failure status or a crash before
// the deadline (told once the relay has logged what it printed last).
class Watch : public QObject {
public:
    Watch(QObject* owner, int reportFd, long deadline, fs::path log, fs::path folder,
          std::vector<std::string> failureWords, std::function<void(const EarlyStop&)> stopped,
          std::function<void(const EngineEnd&)> ended)
        : QObject(owner), reportFd_(reportFd), deadline_(deadline), log_(std::move(log)),
          failureWords_(std::move(failureWords)), stopped_(std::move(stopped)),
          ended_(std::move(ended)), started_(std::time(nullptr)), folder_(std::move(folder)) {
        auto* report = new QSocketNotifier(reportFd_, QSocketNotifier::Read, this);
        connect(report, &QSocketNotifier::activated, this, [this, report] {
            report->setEnabled(false);
            readReport();
        });
    }
    ~Watch() override {
        if (reportFd_ >= 0)
            ::close(reportFd_);
    }

    // The engine ended: told where that was within the watch.
    void engineEnded(const siginfo_t& info) {
        const long now = nowMs();
        if (now < deadline_)
            endedEarly_ = info;
        done_ |= 1;
        if (ended_) {
            EngineEnd end;
            end.started = started_;
            end.folder = folder_;
            end.seconds = (now - (deadline_ - long(engineWatchTime.count()))) / 1000;
            if (info.si_code == CLD_EXITED)
                end.status = info.si_status;
            else
                end.signal = info.si_status;
            ended_(end);
        }
        decide();
    }
    void relayEnded() {
        done_ |= 2;
        decide();
    }

private:
    void readReport() {
        Report report{};
        ssize_t got;
        do
            got = ::read(reportFd_, &report, sizeof report);
        while (got < 0 && errno == EINTR);
        ::close(reportFd_);
        reportFd_ = -1;
        if (got == sizeof report && report.kind == Report::FailureWord && !told_) {
            told_ = true;
            EarlyStop stop;
            const std::string& word = failureWords_.at(size_t(report.value));
            stop.failureLine = logLineWith(log_, word);
            if (stop.failureLine.empty())
                stop.failureLine = word;
            stop.lastLines = lastLinesOf(log_, 5);
            stopped_(stop);
        }
        done_ |= 4;
        decide();
    }

    // Once the engine has ended and the report is closed (its output is in
    // the log), the end is told if it was a failure; once all three are
    // over, the watch goes.
    void decide() {
        if (endedEarly_ && (done_ & 4) && !told_) {
            told_ = true;
            EarlyStop stop;
            if (endedEarly_->si_code == CLD_EXITED)
                stop.status = endedEarly_->si_status;
            else if ((endedEarly_->si_code == CLD_KILLED || endedEarly_->si_code == CLD_DUMPED) &&
                     isCrash(endedEarly_->si_status))
                stop.crashSignal = endedEarly_->si_status;
            if (stop.status != 0 || stop.crashSignal != 0) {
                stop.lastLines = lastLinesOf(log_, 5);
                stopped_(stop);
            }
        }
        if (done_ == 7)
            deleteLater();
    }

    int reportFd_;
    long deadline_;
    fs::path log_;
    std::vector<std::string> failureWords_;
    std::function<void(const EarlyStop&)> stopped_;
    std::function<void(const EngineEnd&)> ended_;
    std::int64_t started_;
    fs::path folder_;
    std::optional<siginfo_t> endedEarly_;
    bool told_ = false;
    int done_ = 0; // 1: the engine ended, 2: the relay ended, 4: the report closed
};

} // namespace

void startWatched(const fs::path& program, const std::vector<std::string>& arguments,
                  const fs::path& folder, const fs::path& log, QObject* owner,
                  std::function<void(const EarlyStop&)> stopped,
                  const std::vector<std::string>& failureWords,
                  const std::vector<std::string>& environment,
                  std::function<void(const EngineEnd&)> ended) {
    // Everything the engine and its relay need is made before either starts.
    ExecWords exec(program, arguments, environment);
    Words watched{&failureWords, 0};
    for (const std::string& word : failureWords)
        watched.longest = std::max(watched.longest, word.size());
    const long deadline = nowMs() + long(engineWatchTime.count());

    Pipe output;
    const pid_t engine = [&] {
        try {
            return spawnEngine(exec, folder, output.write);
        } catch (const Failure&) {
            closeEnd(output.read);
            closeEnd(output.write);
            throw;
        }
    }();
    closeEnd(output.write);

    // Then, with the engine already running, the relay of its output.
    int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (logFd < 0)
        logFd = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    Pipe status;
    const pid_t relayed = ::fork();
    if (relayed == 0) {
        ::close(status.read);
        relay(output.read, logFd, status.write, watched, deadline);
    }
    closeEnd(logFd);
    closeEnd(output.read);
    closeEnd(status.write);

    auto* watch = new Watch(owner, status.read, deadline, log, folder, failureWords,
                            std::move(stopped), std::move(ended));
    new ProcessEnd(engine, watch, [watch](const siginfo_t& info) { watch->engineEnded(info); });
    if (relayed > 0)
        new ProcessEnd(relayed, watch, [watch](const siginfo_t&) { watch->relayEnded(); });
    else
        watch->relayEnded(); // no relay: its report pipe closes at once
}

} // namespace platform
