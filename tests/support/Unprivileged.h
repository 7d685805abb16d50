#pragma once

// While it lives, file access from this thread is checked as for the user
// "nobody", even when the tests run as root (who would read anything).

#include <sys/fsuid.h>
#include <unistd.h>

// Whether the tests run as root, who may do what others may not.
inline bool asRoot() {
    return ::geteuid() == 0;
}

class Unprivileged {
public:
    Unprivileged() : was_(::setfsuid(65534)) {}
    ~Unprivileged() { ::setfsuid(was_); }

private:
    int was_;
};
