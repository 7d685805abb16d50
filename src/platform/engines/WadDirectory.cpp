/*
 * Finds lumps through a WAD's directory and copies out only those wanted. The readers share one
 * path: openWad takes the twelve header bytes, directoryOf checks the table they point to and
 * loads it as a Directory, and a loop over its entries picks lumps by name. Offsets and sizes come
 * from the file, so a lump is held against a size limit and the file's length before its bytes are
 * read.
 */
#include "platform/engines/WadDirectory.h"

#include "platform/files/LookedFile.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// Built byte by byte, lowest first, so the host's byte order does not matter. Each byte is widened
// before its shift, since 0x80 << 24 does not fit an int.
uint32_t little32(const unsigned char* bytes) {
    return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 |
           uint32_t(bytes[3]) << 24;
}

// The WAD at file, its header read: null when the file is none.
std::shared_ptr<const LookedFile> openWad(const std::filesystem::path& file,
                                          unsigned char (&header)[12]) {
    std::shared_ptr<const LookedFile> wad = lookedFile(file);
    const std::string& head = wad->head();
    if (!wad->whyNot().empty() || head.size() < sizeof header || !isWadHead(head.substr(0, 4)))
        return nullptr;
    std::memcpy(header, head.data(), sizeof header);
    return wad;
}

} // namespace

bool isWad(const std::filesystem::path& file) {
    const std::shared_ptr<const LookedFile> looked = lookedFile(file);
    // A file shorter than four bytes gives a shorter string, which matches neither word. Four
    // bytes are enough here, while openWad wants the whole header.
    return looked->whyNot().empty() && isWadHead(looked->head().substr(0, 4));
}

bool isWadHead(std::string_view head) {
    return head == "IWAD" || head == "PWAD";
}

namespace {

// A WAD's directory as read: its entries' bytes, never trusted further
// than their bounds.
class Directory {
public:
    // An entry takes 16 bytes: its offset in 0 to 3, size in 4 to 7, name in 8 to 15. The buffer
    // starts unfilled, so directoryOf must read into it before any entry is asked for.
    explicit Directory(size_t count) : count_(count), entries_(new unsigned char[count * 16]) {}
    size_t count() const { return count_; }
    unsigned char* bytes() { return entries_.get(); }
    // The view points into entries_, so callers copy it to keep it. A name of eight characters has
    // no zero after it, hence strnlen.
    std::string_view name(size_t i) const {
        const char* name = reinterpret_cast<const char*>(&entries_[i * 16 + 8]);
        return {name, ::strnlen(name, 8)};
    }
    // Whether entry i's name is this one: its bytes, then a zero or the end
    // of the eight (what follows a zero is any editor's leftovers).
    bool nameIs(size_t i, std::string_view name) const {
        // name must be at most eight bytes, or the compare would run past this entry. MAP01
        // matches when bytes 0 to 4 agree and byte 5 is zero, so an entry named MAP011 does not.
        const unsigned char* bytes = &entries_[i * 16 + 8];
        return std::memcmp(bytes, name.data(), name.size()) == 0 &&
               (name.size() == 8 || bytes[name.size()] == 0);
    }
    // Whether entry i's name can be a map's: ExMy or MAPxx begin so.
    bool mayBeMap(size_t i) const {
        const unsigned char* name = &entries_[i * 16 + 8];
        return name[0] == 'E' || (name[0] == 'M' && name[1] == 'A' && name[2] == 'P');
    }
    uint32_t offset(size_t i) const { return little32(&entries_[i * 16]); }
    uint32_t size(size_t i) const { return little32(&entries_[i * 16 + 4]); }

private:
    size_t count_;
    std::unique_ptr<unsigned char[]> entries_;
};

// The directory of the open WAD, bounded; nothing when it does not fit.
std::optional<Directory> directoryOf(const LookedFile& wad, const unsigned char (&header)[12],
                                     std::size_t maxLumps, off_t& fileSize) {
    // Held in 64 bits so that the sum below cannot wrap: 0x10000000 entries times 16 would be 0 in
    // 32 bits.
    const uint64_t count = little32(header + 4), directory = little32(header + 8);
    fileSize = wad.status().st_size;
    // Checked before the buffer is allocated, so a false count cannot ask for more than maxLumps
    // entries. Three entries at offset 1000 need a file of at least 1048 bytes.
    if (count > maxLumps || directory + count * 16 > uint64_t(fileSize))
        return std::nullopt;
    Directory lumps{size_t(count)};
    if (!wad.readAt(lumps.bytes(), size_t(count) * 16, off_t(directory)))
        return std::nullopt;
    return lumps;
}

} // namespace

std::vector<std::string> wadLumpNames(const std::filesystem::path& file, std::size_t maxLumps) {
    unsigned char header[12];
    const std::shared_ptr<const LookedFile> wad = openWad(file, header);
    if (!wad)
        return {};
    std::vector<std::string> names;
    off_t size = 0;
    if (const auto lumps = directoryOf(*wad, header, maxLumps, size))
        for (size_t i = 0; i < lumps->count(); ++i)
            names.emplace_back(lumps->name(i));
    return names;
}

std::optional<std::string> readLastLump(const std::filesystem::path& file, std::string_view name,
                                        std::size_t maxSize) {
    unsigned char header[12];
    const std::shared_ptr<const LookedFile> wad = openWad(file, header);
    // A longer name would break nameIs's limit, and an empty one would match an entry without a
    // name.
    if (!wad || name.empty() || name.size() > 8)
        return std::nullopt;
    off_t fileSize = 0;
    const auto lumps = directoryOf(*wad, header, 65536, fileSize);
    if (!lumps)
        return std::nullopt;
    // From the end, so the first match is the last lump of that name. With three entries i is 2,
    // 1, 0; with none the body is skipped.
    for (size_t i = lumps->count(); i-- > 0;) {
        if (!lumps->nameIs(i, name))
            continue;
        const uint32_t size = lumps->size(i), offset = lumps->offset(i);
        // A last lump that is too big or leaves the file ends the search: an earlier one of the
        // same name is not taken instead.
        if (size > maxSize || uint64_t(offset) + size > uint64_t(fileSize))
            return std::nullopt;
        std::string bytes(size, '\0');
        if (!wad->readAt(bytes.data(), bytes.size(), off_t(offset)))
            return std::nullopt;
        return bytes;
    }
    return std::nullopt;
}

std::optional<MapLumps> readMapLumps(const std::filesystem::path& file, std::string_view map) {
    unsigned char header[12];
    const std::shared_ptr<const LookedFile> wad = openWad(file, header);
    if (!wad || !isMapName(map))
        return std::nullopt;
    off_t fileSize = 0;
    const auto lumps = directoryOf(*wad, header, 65536, fileSize);
    if (!lumps)
        return std::nullopt;
    size_t marker = lumps->count();
    for (size_t i = lumps->count(); i-- > 0;)
        if (lumps->nameIs(i, map)) {
            marker = i;
            break;
        }
    if (marker == lumps->count())
        return std::nullopt;
    MapLumps found;
    // On false the caller gives up the whole map rather than return half of it.
    auto read = [&](size_t i, std::string& into) {
        const uint32_t size = lumps->size(i), offset = lumps->offset(i);
        if (size > maxMapLump || uint64_t(offset) + size > uint64_t(fileSize))
            return false;
        into.assign(size, '\0');
        return wad->readAt(into.data(), into.size(), off_t(offset));
    };
    // A map has a dozen lumps at most (GL nodes add a few); the next map's
    // marker ends it.
    for (size_t i = marker + 1; i < lumps->count() && i <= marker + 16; ++i) {
        if (isMapName(lumps->name(i)))
            break;
        // The first VERTEXES and LINEDEFS with bytes are kept. TEXTMAP wins over BEHAVIOR in
        // either order, as BEHAVIOR counts only while the format is still Doom. A missing lump is
        // no failure: its string stays empty.
        if (lumps->nameIs(i, "TEXTMAP"))
            found.format = MapLumps::Format::Udmf;
        else if (lumps->nameIs(i, "BEHAVIOR") && found.format == MapLumps::Format::Doom)
            found.format = MapLumps::Format::Hexen;
        else if (lumps->nameIs(i, "VERTEXES") && found.vertexes.empty() && !read(i, found.vertexes))
            return std::nullopt;
        else if (lumps->nameIs(i, "LINEDEFS") && found.linedefs.empty() && !read(i, found.linedefs))
            return std::nullopt;
    }
    return found;
}

bool isMapName(std::string_view name) {
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    // E1M1 fits; E1M10 and lower-case names do not.
    if (name.size() == 4)
        return name[0] == 'E' && digit(name[1]) && name[2] == 'M' && digit(name[3]);
    return name.size() == 5 && name.compare(0, 3, "MAP") == 0 && digit(name[3]) && digit(name[4]);
}

std::optional<WadMaps> readWadMaps(const std::filesystem::path& file, std::size_t maxLumps) {
    unsigned char header[12];
    const std::shared_ptr<const LookedFile> wad = openWad(file, header);
    if (!wad)
        return std::nullopt;
    off_t fileSize = 0;
    const auto lumps = directoryOf(*wad, header, maxLumps, fileSize);
    if (!lumps)
        return std::nullopt;
    WadMaps maps;
    // Changes into only when the whole lump was read; otherwise it keeps what it held.
    auto text = [&](size_t i, std::string& into, size_t most = maxInfoSize) {
        const uint32_t size = lumps->size(i), offset = lumps->offset(i);
        if (size > most || uint64_t(offset) + size > uint64_t(fileSize))
            return;
        std::string bytes(size, '\0');
        if (wad->readAt(bytes.data(), bytes.size(), off_t(offset)))
            into = std::move(bytes);
    };
    // Names compared as the eight bytes the directory holds: a WAD has
    // thousands of lumps, and most are none of these.
    auto is = [&](size_t i, std::string_view name) { return lumps->nameIs(i, name); };
    for (size_t i = 0; i < lumps->count(); ++i) {
        // The cheap test of the first letters comes first. i + 1 is checked before that entry is
        // looked at, so a name in the last entry is never taken for a map.
        if (lumps->mayBeMap(i) && i + 1 < lumps->count() && is(i + 1, "THINGS") &&
            isMapName(lumps->name(i)))
            maps.maps.emplace_back(lumps->name(i));
        else if (lumps->mayBeMap(i) && i + 1 < lumps->count() && is(i + 1, "TEXTMAP") &&
                 isMapName(lumps->name(i)))
            maps.udmfMaps.emplace_back(lumps->name(i));
        else if (is(i, "COMPLVL")) {
            // A fresh string, so a COMPLVL that cannot be read gives an empty level, not an
            // earlier lump's. In " boom\n" the text starts at 1 and ends at 4, so four characters
            // are kept.
            std::string level;
            text(i, level, 16);
            const size_t start = level.find_first_not_of(" \t\r\n");
            maps.complevel =
                start == std::string::npos
                    ? std::string()
                    : level.substr(start, level.find_last_not_of(" \t\r\n") - start + 1);
        } else if (is(i, "MAPINFO"))
            text(i, maps.mapinfo);
        else if (is(i, "UMAPINFO"))
            text(i, maps.umapinfo);
        else if (is(i, "DEHACKED")) {
            // Set whatever becomes of the text: a patch that would pass the bound is left out, and
            // a smaller one after it may still be added.
            maps.hasDehacked = true;
            // Each in turn, as the engines apply them, within the bound.
            if (maps.dehacked.size() + lumps->size(i) <= maxDehackedSize) {
                std::string patch;
                text(i, patch, maxDehackedSize);
                maps.dehacked += patch;
                // Keeps the next patch's first line from joining this one's last.
                if (!patch.empty() && patch.back() != '\n')
                    maps.dehacked += '\n';
            }
        }
    }
    return maps;
}

} // namespace platform
