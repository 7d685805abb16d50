#include "platform/engines/EngineLogs.h"

#include <algorithm>
#include <fcntl.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace platform {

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

std::string logLineWith(const fs::path& log, const std::string& word) {
    const int fd = ::open(log.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        return {};
    std::string text(maxEngineLogSize, '\0');
    size_t size = 0;
    while (size < text.size()) {
        const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
        if (got <= 0)
            break;
        size += size_t(got);
    }
    ::close(fd);
    text.resize(size);
    const size_t at = text.find(word);
    if (at == std::string::npos)
        return {};
    const size_t start = text.rfind('\n', at);
    const size_t end = text.find_first_of("\r\n", at);
    return text.substr(start == std::string::npos ? 0 : start + 1,
                       end == std::string::npos
                           ? std::string::npos
                           : end - (start == std::string::npos ? 0 : start + 1));
}

fs::path newEngineLog(const fs::path& folder) {
    struct Log {
        fs::path path;
        fs::file_time_type written;
    };
    std::vector<Log> logs;
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.rfind("engine-", 0) == 0 && name.size() > 11 &&
            name.compare(name.size() - 4, 4, ".log") == 0 && it->is_regular_file(ec))
            logs.push_back({it->path(), it->last_write_time(ec)});
    }
    std::sort(logs.begin(), logs.end(),
              [](const Log& a, const Log& b) { return a.written > b.written; });
    for (size_t i = keptEngineLogs - 1; i < logs.size(); ++i)
        fs::remove(logs[i].path, ec);
    static int started = 0;
    return folder /
           ("engine-" + std::to_string(::getpid()) + "-" + std::to_string(++started) + ".log");
}

} // namespace platform
