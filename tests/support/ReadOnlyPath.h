#pragma once

// Makes a file or folder refuse writing for the life of the guard, for the root
// user too (who ignores permissions): chmod for others, the immutable
// attribute for root.

#include <QProcess>
#include <QString>

#include <filesystem>
#include <unistd.h>

class ReadOnlyPath {
public:
    explicit ReadOnlyPath(std::filesystem::path folder) : folder_(std::move(folder)) {
        if (::geteuid() != 0) {
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::remove);
            active_ = true;
        } else {
            active_ =
                QProcess::execute("chattr", {"+i", QString::fromStdString(folder_.string())}) == 0;
        }
    }
    ~ReadOnlyPath() {
        if (!active_)
            return;
        if (::geteuid() != 0)
            std::filesystem::permissions(folder_, std::filesystem::perms::owner_write,
                                         std::filesystem::perm_options::add);
        else
            QProcess::execute("chattr", {"-i", QString::fromStdString(folder_.string())});
    }
    bool active() const { return active_; }

private:
    std::filesystem::path folder_;
    bool active_ = false;
};

// Makes a path read-only for the rest of the scope, or skips the test on a
// machine that cannot (QSKIP returns from the test function itself).
#define READ_ONLY_OR_SKIP(path)                                                                    \
    ReadOnlyPath readOnlyGuard(path);                                                              \
    if (!readOnlyGuard.active())                                                                   \
    QSKIP("this machine cannot make a folder read-only")
