#include "mods/ModText.h"

#include "platform/Failure.h"
#include "platform/TextCodes.h"
#include "platform/engines/WadDirectory.h"
#include "platform/files/LookOnce.h"
#include "platform/files/LookedFile.h"
#include "platform/files/RegularFile.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <memory>
#include <unistd.h>
#include <unordered_map>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string lowered(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trimmed(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

// The template's field names, lower case, one space between words: a line
// that starts with one of them and a colon is that field.
constexpr std::array knownFields = {
    "title",
    "filename",
    "release date",
    "author",
    "authors",
    "email address",
    "e-mail",
    "other files by author",
    "misc. author info",
    "description",
    "additional credits to",
    "game",
    "map #",
    "single player",
    "cooperative 2-4 player",
    "deathmatch 2-4 player",
    "other game styles",
    "difficulty settings",
    "new sounds",
    "new music",
    "new graphics",
    "new dehacked patch",
    "new demos",
    "other",
    "other files required",
    "base",
    "build time",
    "editor(s) used",
    "known bugs",
    "may not run with",
    "tested with",
    "advanced engine needed",
    "primary purpose",
    "copyright / permissions",
    "web sites",
    "ftp sites",
};

// A line of the template's rules ("=====", "-----") or a heading of its
// parts ("* Play Information *"): it ends any field.
bool isRule(std::string_view line) {
    line = trimmed(line);
    if (line.size() >= 3 && line.front() == '*' && line.back() == '*')
        return true;
    return line.size() >= 5 && line.find_first_not_of("=-*#_~") == std::string_view::npos;
}

// The field a line starts, lower case with one space between words, and
// its value: a known name at the line's start, or any name set apart from
// its colon by spaces as the template aligns them. Nothing for any other
// line (an indented line that holds a colon runs on a field above).
std::optional<std::pair<std::string, std::string_view>> fieldOf(std::string_view line) {
    const size_t colon = line.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 48)
        return std::nullopt;
    if (line.size() > 1 && std::isspace(static_cast<unsigned char>(line[0])) &&
        std::isspace(static_cast<unsigned char>(line[1])))
        return std::nullopt;
    const std::string_view before = line.substr(0, colon);
    const std::string_view name = trimmed(before);
    if (name.empty() || !std::isalpha(static_cast<unsigned char>(name.front())))
        return std::nullopt;
    std::string key;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (!std::isalnum(byte) && std::string_view(" .,/#()'&+-\t").find(c) == std::string::npos)
            return std::nullopt;
        if (std::isspace(byte)) {
            if (!key.empty() && key.back() != ' ')
                key += ' ';
        } else {
            key += char(std::tolower(byte));
        }
    }
    const bool known = std::find(knownFields.begin(), knownFields.end(), key) != knownFields.end();
    const bool aligned = before.size() >= name.size() + 2 || before.find('\t') != before.npos;
    if (!known && !aligned)
        return std::nullopt;
    return std::make_pair(key, trimmed(line.substr(colon + 1)));
}

std::string* fieldFor(ModTextFields& fields, const std::string& key) {
    if (key == "title")
        return &fields.title;
    if (key == "author" || key == "authors")
        return &fields.author;
    if (key == "release date")
        return &fields.releaseDate;
    if (key == "description")
        return &fields.description;
    if (key == "advanced engine needed")
        return &fields.advancedEngine;
    if (key == "primary purpose")
        return &fields.primaryPurpose;
    if (key == "game")
        return &fields.game;
    return nullptr;
}

bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && lowered(a) == lowered(b);
}

// At most maxModText bytes of a regular file; nothing when it is none.
std::optional<std::string> readText(const fs::path& path) {
    try {
        const int fd = platform::openRegularFile(path, path.string());
        std::string bytes(maxModText, '\0');
        size_t got = 0;
        while (got < bytes.size()) {
            const size_t read =
                platform::readSome(fd, bytes.data() + got, bytes.size() - got, path.string());
            if (read == 0)
                break;
            got += read;
        }
        ::close(fd);
        bytes.resize(got);
        return bytes;
    } catch (const platform::Failure&) {
        return std::nullopt;
    }
}

// The .txt files of the folder an archive was unpacked into, its
// sub-folders too (as the archive held them), a few levels and a thousand
// entries at most; links are not followed.
std::vector<fs::path> unpackedTexts(const fs::path& folder) {
    std::vector<fs::path> texts;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec);
    int seen = 0;
    for (const fs::recursive_directory_iterator end; !ec && it != end && ++seen <= 1000;
         it.increment(ec)) {
        if (it.depth() >= 4)
            it.disable_recursion_pending();
        if (it->is_regular_file(ec) && !it->is_symlink(ec) &&
            isTextName(it->path().filename().string()))
            texts.push_back(it->path());
    }
    std::sort(texts.begin(), texts.end());
    return texts;
}

// The folder below unpacked that file was unpacked into, where it was.
std::optional<fs::path> archiveFolderOf(const fs::path& file, const fs::path& unpacked) {
    if (unpacked.empty())
        return std::nullopt;
    const fs::path inside = file.lexically_relative(unpacked);
    if (inside.empty() || *inside.begin() == ".." ||
        std::distance(inside.begin(), inside.end()) < 2)
        return std::nullopt;
    return unpacked / *inside.begin();
}

} // namespace

bool isTextName(std::string_view name) {
    return name.size() > 4 && sameName(name.substr(name.size() - 4), ".txt");
}

ModTextFields idgamesFields(std::string_view text) {
    ModTextFields fields;
    std::string* current = nullptr; // the field lines run on, if any
    bool description = false, paragraph = false;
    // Lines end with CR LF, LF or a CR alone.
    for (size_t at = 0; at <= text.size();) {
        const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
        if (isRule(line)) {
            current = nullptr;
            continue;
        }
        if (const auto field = fieldOf(line)) {
            std::string* into = fieldFor(fields, field->first);
            // The first of a field is the one that counts; a second is run
            // on by nothing.
            current = into && into->empty() ? into : nullptr;
            description = field->first == "description";
            paragraph = false;
            if (current)
                *current = std::string(field->second);
            continue;
        }
        if (!current)
            continue;
        const std::string_view words = trimmed(line);
        if (words.empty()) {
            if (description)
                paragraph = !current->empty();
            else
                current = nullptr;
            continue;
        }
        // Only the Description runs on over lines that are not indented.
        if (!description && !std::isspace(static_cast<unsigned char>(line.front()))) {
            current = nullptr;
            continue;
        }
        if (!current->empty())
            *current += paragraph ? '\n' : ' ';
        *current += words;
        paragraph = false;
    }
    return fields;
}

std::optional<ModText> modTextOf(const fs::path& file, const fs::path& unpacked) {
    ModText found;
    std::optional<std::string> bytes;
    const std::string want = file.stem().string() + ".txt";
    if (const auto archive = archiveFolderOf(file, unpacked)) {
        const std::vector<fs::path> texts = unpackedTexts(*archive);
        for (const fs::path& text : texts)
            if (sameName(text.filename().string(), want)) {
                found.source = text.string();
                break;
            }
        if (found.source.empty() && texts.size() == 1)
            found.source = texts.front().string();
    } else {
        // The folder's names by their letters in lower case, made once a
        // scope: a folder of thousands of WADs is not read through again
        // for each one's text.
        const fs::path folder = file.parent_path();
        using Names = std::shared_ptr<const std::unordered_map<std::string, std::string>>;
        const Names names =
            platform::lookOnce<Names>("entries by lower case", {folder.native()}, [&] {
                auto made = std::make_shared<std::unordered_map<std::string, std::string>>();
                const auto entries = platform::lookedEntries(folder); // held for the loop
                for (const platform::FolderEntry& entry : *entries)
                    made->emplace(lowered(entry.name), entry.name); // the first of a name wins
                return Names(std::move(made));
            });
        if (const auto entry = names->find(lowered(want)); entry != names->end())
            found.source = (folder / entry->second).string();
    }
    if (!found.source.empty())
        bytes = readText(found.source);
    if (!bytes) {
        bytes = platform::readLastLump(file, "WADINFO", maxModText);
        found.source = "WADINFO";
    }
    if (!bytes)
        return std::nullopt;
    found.text = platform::dosTextAsUtf8(*bytes);
    found.fields = idgamesFields(found.text);
    return found;
}
