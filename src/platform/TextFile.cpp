/*
 * Reads and writes text files line by line, turning failures into messages that carry the name the
 * player knows. Output goes either straight into the target or, with openReplacing, into a
 * temporary file beside it that close renames over the target. Such a file must be closed
 * explicitly: destroying it or assigning over it beforehand deletes the temporary and leaves the
 * target as it was. A null file_ marks an object that is closed or moved from.
 */
#include "platform/TextFile.h"

#include "platform/Failure.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>
#include <utility>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string describe(int error) {
    return error ? std::generic_category().message(error) : std::string("unknown error");
}

// The temporary shares the target's folder, so the final rename stays within one file system. For
// GAME.CFG the name looks like ".GAME.CFG.new-123-0"; the counter keeps names apart within this
// process, and the stamp helps between processes.
std::filesystem::path temporaryBeside(const fs::path& target) {
    static std::atomic<unsigned> counter{0};
    const auto stamp =
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count() % 1000000007);
    return target.parent_path() /
           ("." + target.filename().string() + ".new-" + stamp + "-" + std::to_string(counter++));
}

} // namespace

TextFile::TextFile(std::FILE* file, std::string name, fs::path target, fs::path temporary)
    : file_(file), name_(std::move(name)), target_(std::move(target)),
      temporary_(std::move(temporary)) {}

// The source is left with a null file_, so its destructor neither closes the stream nor deletes
// the temporary, which now belong to the new object.
TextFile::TextFile(TextFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(std::move(other.name_)),
      target_(std::move(other.target_)), temporary_(std::move(other.temporary_)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        // The file held so far is given up first, and an unfinished replacement is dropped without
        // touching its target.
        discard();
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        target_ = std::move(other.target_);
        temporary_ = std::move(other.temporary_);
    }
    return *this;
}

TextFile::~TextFile() {
    if (!file_)
        return;
    if (temporary_.empty())
        std::fclose(file_);
    else
        discard();
}

void TextFile::discard() noexcept {
    if (!file_)
        return;
    std::fclose(file_);
    file_ = nullptr;
    if (!temporary_.empty()) {
        // The error_code overload keeps a failed removal from throwing out of a noexcept function.
        std::error_code ec;
        fs::remove(temporary_, ec);
    }
}

void TextFile::fail(const std::string& doing, int error) const {
    throw Failure("Cannot " + doing + " " + name_ + ": " + describe(error) + ".");
}

TextFile TextFile::openInput(const fs::path& host, std::string name) {
    std::error_code ec;
    const auto type = fs::status(host, ec).type();
    if (type == fs::file_type::directory)
        throw Failure("Cannot read " + name + ": it is a folder, not a file.");
    // A pipe or a device would block the program or never end.
    if (!ec && type != fs::file_type::regular)
        throw Failure("Cannot read " + name + ": it is not a regular file.");
    // Cleared so that describe does not report an error left from an earlier call; zero reads as
    // "unknown error".
    errno = 0;
    std::FILE* file = std::fopen(host.c_str(), "rb");
    if (!file)
        throw Failure("Cannot read " + name + ": " + describe(errno) + ".");
    return TextFile(file, std::move(name), host, {});
}

TextFile TextFile::openOutput(const fs::path& host, std::string name) {
    errno = 0;
    std::FILE* file = std::fopen(host.c_str(), "wb");
    if (!file)
        throw Failure("Cannot write " + name + ": " + describe(errno) + ".");
    return TextFile(file, std::move(name), host, {});
}

TextFile TextFile::openReplacing(const fs::path& host, std::string name) {
    std::error_code ec;
    if (fs::is_directory(host, ec))
        throw Failure("Cannot write " + name + ": it is a folder, not a file.");
    const fs::path temporary = temporaryBeside(host);
    errno = 0;
    // The "x" makes opening fail when the name already exists, so no other file is overwritten.
    std::FILE* file = std::fopen(temporary.c_str(), "wbx");
    if (!file)
        throw Failure("Cannot write " + name + ": " + describe(errno) + ".");
    return TextFile(file, std::move(name), host, temporary);
}

void TextFile::writeLine(std::string_view text) {
    if (!file_)
        throw Failure("Cannot write " + name_ + ": the file is closed.");
    errno = 0;
    // Writes are buffered, so a full disk may show up only in close.
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size() ||
        std::fwrite("\r\n", 1, 2, file_) != 2)
        fail("write", errno);
}

// Skips the first zone: the text begins in column 15.
void TextFile::writeZoned(std::string_view text) {
    // The print zones are fourteen columns wide; a new line starts in column 1.
    writeLine(std::string(14, ' ') + std::string(text));
}

// Returns the next line without its ending. LF, CR and CR LF all end a line, so "A\r\nB\rC" gives
// A, B and C; a last line without an ending counts too. Reading at the end of the file is a
// failure, so callers can ask atEnd first.
std::string TextFile::readLine() {
    if (!file_)
        throw Failure("Cannot read " + name_ + ": the file is closed.");
    std::string line;
    int c = std::fgetc(file_);
    if (c == EOF) {
        if (std::ferror(file_))
            fail("read", errno);
        throw Failure("Cannot read " + name_ + ": it ends before the line the program expected.");
    }
    while (c != EOF && c != '\n' && c != '\r') {
        // A line of exactly maxLineLength characters passes; one more fails, which bounds the
        // memory a file without line ends can take.
        if (line.size() >= maxLineLength)
            throw Failure("Cannot read " + name_ + ": a line is longer than " +
                          std::to_string(maxLineLength) + " characters.");
        line.push_back(char(c));
        c = std::fgetc(file_);
    }
    if (c == '\r') {
        const int next = std::fgetc(file_);
        // After a lone CR this character opens the next line, so it goes back to the stream.
        if (next != '\n' && next != EOF)
            std::ungetc(next, file_);
    }
    if (c == EOF && std::ferror(file_))
        fail("read", errno);
    return line;
}

// Peeks one character and puts it back, so the next readLine misses nothing. A closed file counts
// as ended.
bool TextFile::atEnd() {
    if (!file_)
        return true;
    const int c = std::fgetc(file_);
    if (c == EOF)
        return true;
    std::ungetc(c, file_);
    return false;
}

void TextFile::close() {
    if (!file_)
        return;
    // Cleared before anything can fail, so the destructor won't close the stream a second time
    // after a throw.
    std::FILE* file = std::exchange(file_, nullptr);
    errno = 0;
    const bool flushed = std::fflush(file) == 0;
    // Saved at once, because fclose may change errno.
    const int flushError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    if (!flushed || !closed) {
        if (!temporary_.empty()) {
            std::error_code ec;
            fs::remove(temporary_, ec);
        }
        fail("finish writing", flushed ? closeError : flushError);
    }
    // Only a fully flushed and closed temporary replaces the target, so a failed write leaves the
    // old content in place.
    if (!temporary_.empty()) {
        std::error_code ec;
        fs::rename(temporary_, target_, ec);
        if (ec) {
            std::error_code rec;
            fs::remove(temporary_, rec);
            throw Failure("Cannot write " + name_ + ": " + ec.message() + ".");
        }
        temporary_.clear();
    }
}

} // namespace platform
