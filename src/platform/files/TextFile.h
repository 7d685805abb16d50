#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// Whether a text holds a control character (below a blank, or DEL): no
// line, name or path the launcher keeps or writes may hold one.
inline bool hasControlCharacter(std::string_view text) {
    for (const char c : text)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return true;
    return false;
}

// A sequential text file: lines end in CR LF when written; CR LF, LF or CR
// end a line when read. Every failure names the file as the program knows
// it (its DOS path) and the cause.
class TextFile {
public:
    // Opens for input; a missing file, a folder, an unreadable file or one
    // larger than maxSize bytes fails.
    static TextFile openInput(const std::filesystem::path& host, std::string name,
                              size_t maxSize = SIZE_MAX);
    // Collects the lines of a new file; close() makes them the whole file in
    // one step (see replaceFile), so the old file stays whole until then.
    // Dropping the file without close() leaves the old file untouched.
    static TextFile openReplacing(const std::filesystem::path& host, std::string name);

    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    void writeLine(std::string_view text);

    // Reads one line without its line end; reading past the end fails.
    std::string readLine();
    bool atEnd();

    // The descriptor of a file open for input, to ask what file it is.
    int descriptor() const;

    // Flushes and closes; a failure to finish writing is reported here.
    void close();

    // The longest line readLine accepts; longer lines are a failure.
    static constexpr size_t maxLineLength = 64 * 1024;

private:
    TextFile(std::FILE* file, std::string name, std::filesystem::path target, bool replacing);
    [[noreturn]] void fail(const std::string& doing, int error) const;

    std::FILE* file_ = nullptr;
    std::string name_;
    std::filesystem::path target_;
    bool replacing_ = false;
    std::string content_; // what a replacing file will hold
};

} // namespace platform
