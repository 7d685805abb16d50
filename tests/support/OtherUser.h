#pragma once

// Another user than the one the tests run as, who can change a file or a
// folder: as root, by owning it (made with chown); as a normal user, by an
// ACL entry that lets them write it, which the test's own user can give.

#include "support/Unprivileged.h"

#include <acl/libacl.h>
#include <sys/acl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

namespace otheruser {

// The other user: "nobody", or another id where the tests run as nobody.
inline uid_t id() {
    return ::geteuid() == 65534 ? 4243 : 65534;
}

// Lets the other user write path by an ACL entry; false where its file
// system keeps none.
inline bool mayWrite(const std::filesystem::path& path) {
    const std::string text = "u::rwx,u:" + std::to_string(id()) + ":rwx,g::r-x,m::rwx,o::r-x";
    acl_t acl = ::acl_from_text(text.c_str());
    if (!acl)
        return false;
    const bool set = ::acl_set_file(path.c_str(), ACL_TYPE_ACCESS, acl) == 0;
    ::acl_free(acl);
    return set;
}

// Gives path to the other user (as root only; false otherwise).
inline bool owns(const std::filesystem::path& path) {
    return asRoot() && ::lchown(path.c_str(), id(), id()) == 0;
}

} // namespace otheruser
