#pragma once

// Zip archives made by the tests, with libzip: members of given bytes, a
// member that is a link, an encrypted one.

#include <zip.h>

#include <filesystem>
#include <string>
#include <vector>

namespace archives {

struct Member {
    std::string name;
    std::string bytes;
    bool link = false;      // a symbolic link to bytes
    bool encrypted = false; // AES-256, password "secret"
};

// Writes the archive; returns whether libzip could make every member.
inline bool make(const std::filesystem::path& place, const std::vector<Member>& members) {
    int error = 0;
    zip_t* archive = zip_open(place.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        return false;
    bool made = true;
    for (const Member& member : members) {
        if (!member.name.empty() && member.name.back() == '/') {
            made = made && zip_dir_add(archive, member.name.c_str(), ZIP_FL_ENC_UTF_8) >= 0;
            continue;
        }
        zip_source_t* source =
            zip_source_buffer(archive, member.bytes.data(), member.bytes.size(), 0);
        const zip_int64_t index =
            source ? zip_file_add(archive, member.name.c_str(), source, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(source);
            made = false;
            continue;
        }
        if (member.link)
            made = made &&
                   zip_file_set_external_attributes(archive, zip_uint64_t(index), 0, ZIP_OPSYS_UNIX,
                                                    zip_uint32_t(0120777) << 16) == 0;
        if (member.encrypted)
            made = made && zip_file_set_encryption(archive, zip_uint64_t(index), ZIP_EM_AES_256,
                                                   "secret") == 0;
    }
    if (zip_close(archive) != 0) {
        zip_discard(archive);
        return false;
    }
    return made;
}

} // namespace archives
