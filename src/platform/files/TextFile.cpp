#include "platform/files/TextFile.h"

#include "platform/Failure.h"
#include "platform/files/FilePlace.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

namespace platform {

namespace {

std::string describe(int error) {
    return error ? std::strerror(error) : std::string("unknown error");
}

} // namespace

TextFile::TextFile(std::FILE* file, std::string name, fs::path target, bool replacing)
    : file_(file), name_(std::move(name)), target_(std::move(target)), replacing_(replacing) {}

TextFile::TextFile(TextFile&& other) noexcept
    : file_(std::exchange(other.file_, nullptr)), name_(std::move(other.name_)),
      target_(std::move(other.target_)), replacing_(std::exchange(other.replacing_, false)),
      content_(std::move(other.content_)) {}

TextFile& TextFile::operator=(TextFile&& other) noexcept {
    if (this != &other) {
        if (file_)
            std::fclose(file_);
        file_ = std::exchange(other.file_, nullptr);
        name_ = std::move(other.name_);
        target_ = std::move(other.target_);
        replacing_ = std::exchange(other.replacing_, false);
        content_ = std::move(other.content_);
    }
    return *this;
}

TextFile::~TextFile() {
    if (file_)
        std::fclose(file_);
}

void TextFile::fail(const std::string& doing, int error) const {
    throw Failure("Cannot " + doing + " " + name_ + ": " + describe(error) + ".");
}

TextFile TextFile::openInput(const fs::path& host, std::string name, size_t maxSize) {
    const int fd = openRegularFile(host, name);
    if (struct stat st{}; ::fstat(fd, &st) == 0 && size_t(st.st_size) > maxSize) {
        ::close(fd);
        throw Failure("Cannot read " + name + ": it is larger than " + std::to_string(maxSize) +
                      " bytes, which no file of its kind is.");
    }
    std::FILE* file = ::fdopen(fd, "rb");
    if (!file) {
        const int error = errno;
        ::close(fd);
        throw Failure("Cannot read " + name + ": " + describe(error) + ".");
    }
    return TextFile(file, std::move(name), host, false);
}

int TextFile::descriptor() const {
    return file_ ? ::fileno(file_) : -1;
}

TextFile TextFile::openReplacing(const fs::path& host, std::string name) {
    return TextFile(nullptr, std::move(name), host, true);
}

void TextFile::writeLine(std::string_view text) {
    if (replacing_) {
        content_.append(text);
        content_.append("\r\n");
        return;
    }
    throw Failure("Cannot write " + name_ + ": the file is not open for writing.");
}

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
        if (line.size() >= maxLineLength)
            throw Failure("Cannot read " + name_ + ": a line is longer than " +
                          std::to_string(maxLineLength) + " characters.");
        line.push_back(char(c));
        c = std::fgetc(file_);
    }
    if (c == '\r') {
        const int next = std::fgetc(file_);
        if (next != '\n' && next != EOF)
            std::ungetc(next, file_);
    }
    if (c == EOF && std::ferror(file_))
        fail("read", errno);
    return line;
}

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
    if (replacing_) {
        replacing_ = false;
        replaceFile(target_, name_, content_);
        content_.clear();
        return;
    }
    if (file_)
        std::fclose(std::exchange(file_, nullptr));
}

} // namespace platform
