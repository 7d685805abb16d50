#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>

// Reading the launcher's and the player's files, never blocked by what is
// not a regular file.
namespace platform {

// What a file that is not a regular one is, for messages: "a folder", "a
// named pipe (FIFO)", "a socket", "a device".
std::string describeFileKind(mode_t mode);

// Opens a regular file for reading: opened without blocking and checked
// before anything is read, since a pipe or a device would block the program
// or never end; a folder or anything but a regular file is a failure. The
// descriptor returned blocks again. name is the file as the program knows it.
int openRegularFile(const std::filesystem::path& path, const std::string& name);

// The first four bytes of a regular file (fewer in a shorter one), read
// once a LookOnce scope: what a WAD or a zip archive is known by. whyNot
// says, as openRegularFile would after "Cannot read <path>: ", why there
// are none: no regular file there, or one that cannot be read.
struct FileHead {
    std::string bytes;
    std::string whyNot;
};
FileHead fileHead(const std::filesystem::path& path);

// Opens for reading the regular file a check reached (checked: its lstat),
// without following a link at path's last name: anything put in its place
// since (another file, a link) is a Refusal that says so. The descriptor
// returned blocks. name is the file as the program knows it.
int openCheckedFile(const std::filesystem::path& path, const std::string& name,
                    const struct stat& checked);

// Reads a small regular file whole. Opened without blocking and checked
// before anything is read: a pipe or a device is a failure, as is a file
// larger than maxSize. name is the file as the program knows it.
std::string readRegularFile(const std::filesystem::path& path, const std::string& name,
                            size_t maxSize);

// Reads what comes next from fd, up to size bytes, again when a signal
// interrupts; 0 at the end. A failure to read closes fd and is a Failure
// naming the file as name.
size_t readSome(int fd, char* into, size_t size, const std::string& name);

} // namespace platform
