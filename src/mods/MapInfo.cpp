#include "mods/MapInfo.h"

#include <algorithm>

#include <cctype>
#include <cstddef>
#include <optional>

namespace {

// The words of such a text: names and numbers, quoted strings (without
// their quotes) and single signs; comments ("//", "/* */", and ";" to the
// line's end where semicolonComments) left out.
struct Token {
    enum class Kind { Word, String, Sign } kind;
    std::string text;
};

std::vector<Token> tokens(std::string_view text, bool semicolonComments) {
    std::vector<Token> out;
    size_t i = 0;
    auto skipTo = [&](std::string_view end) {
        const size_t at = text.find(end, i);
        i = at == std::string_view::npos ? text.size() : at + end.size();
    };
    while (i < text.size()) {
        const char c = text[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (text.substr(i, 2) == "//" || (semicolonComments && c == ';')) {
            skipTo("\n");
        } else if (text.substr(i, 2) == "/*") {
            i += 2;
            skipTo("*/");
        } else if (c == '"') {
            const size_t end = text.find('"', i + 1);
            const size_t stop = end == std::string_view::npos ? text.size() : end;
            out.push_back({Token::Kind::String, std::string(text.substr(i + 1, stop - i - 1))});
            i = stop + 1;
        } else if (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' ||
                   c == '.') {
            const size_t start = i;
            while (i < text.size() && (std::isalnum(static_cast<unsigned char>(text[i])) ||
                                       text[i] == '_' || text[i] == '-' || text[i] == '.'))
                ++i;
            out.push_back({Token::Kind::Word, std::string(text.substr(start, i - start))});
        } else {
            out.push_back({Token::Kind::Sign, std::string(1, c)});
            ++i;
        }
    }
    return out;
}

std::string upper(std::string text) {
    for (char& c : text)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isWord(const Token& token, std::string_view word) {
    return token.kind == Token::Kind::Word && upper(token.text) == upper(std::string(word));
}

// A small positive number, or nothing.
std::optional<int> number(const Token& token) {
    if (token.kind != Token::Kind::Word || token.text.empty() || token.text.size() > 3 ||
        token.text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    return std::stoi(token.text);
}

// What a title may hold: printable, one line, not too long.
std::string cleanTitle(const std::string& text) {
    std::string title;
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f)
            title.push_back(c);
    if (title.size() > 64)
        title.resize(64);
    return title;
}

} // namespace

std::map<std::string, std::string> umapinfoTitles(std::string_view text) {
    std::map<std::string, std::string> titles;
    const std::vector<Token> words = tokens(text, false);
    for (size_t i = 0; i + 2 < words.size(); ++i) {
        if (!isWord(words[i], "MAP") || words[i + 1].kind != Token::Kind::Word ||
            words[i + 2].text != "{")
            continue;
        const std::string map = upper(words[i + 1].text);
        size_t j = i + 3;
        for (; j < words.size() && words[j].text != "}"; ++j)
            if (isWord(words[j], "levelname") && j + 2 < words.size() && words[j + 1].text == "=" &&
                words[j + 2].kind == Token::Kind::String)
                titles[map] = cleanTitle(words[j + 2].text);
        i = j;
    }
    return titles;
}

namespace {

std::string_view trimmed(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\r");
    if (start == std::string_view::npos)
        return {};
    return text.substr(start, text.find_last_not_of(" \t\r") - start + 1);
}

bool alnum(char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// The map a string's name ("HUSTR_4", "HUSTR_E1M1", after the prefix)
// names: "MAP04", "E1M1"; "" for any other string.
std::string mapOfString(std::string_view rest) {
    auto digits = [](std::string_view text) {
        return !text.empty() && text.size() <= 2 &&
               std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    if (digits(rest)) {
        const int number = std::stoi(std::string(rest));
        if (number < 1 || number > 99)
            return {};
        return std::string("MAP") + char('0' + number / 10) + char('0' + number % 10);
    }
    const std::string map = upper(std::string(rest));
    if (map.size() == 4 && map[0] == 'E' && map[2] == 'M' && map[1] >= '1' && map[1] <= '9' &&
        map[3] >= '1' && map[3] <= '9')
        return map;
    return {};
}

// A level's name as a string gives it: "MAP04: Containment Bay" and
// "C1M1: Outer Prison" lose their code, a code alone ("MAP01") is none.
std::string titleOfString(std::string_view value) {
    value = trimmed(value);
    size_t code = 0;
    while (code < value.size() && code < 8 && alnum(value[code]))
        ++code;
    const bool hasDigit = std::any_of(value.begin(), value.begin() + long(code),
                                      [](char c) { return c >= '0' && c <= '9'; });
    if (code > 0 && hasDigit && code < value.size() && value[code] == ':')
        value = trimmed(value.substr(code + 1));
    else if (code == value.size() && hasDigit)
        return {};
    return cleanTitle(std::string(value));
}

} // namespace

std::map<std::string, std::string> dehackedMapTitles(std::string_view text,
                                                     std::string_view prefix) {
    std::map<std::string, std::string> titles;
    const std::string wanted = upper(std::string(prefix));
    bool inStrings = false;
    size_t at = 0;
    auto nextLine = [&] {
        const size_t end = std::min(text.find('\n', at), text.size());
        const std::string_view line = text.substr(at, end - at);
        at = end + 1;
        return line;
    };
    while (at < text.size()) {
        const std::string_view line = trimmed(nextLine());
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inStrings = upper(std::string(line.substr(0, 9))) == "[STRINGS]";
            continue;
        }
        const size_t equals = line.find('=');
        if (!inStrings)
            continue;
        if (equals == std::string_view::npos) {
            inStrings = false; // a block of another kind ("Thing 1") ends the section
            continue;
        }
        // The value runs on over lines that end in a backslash.
        std::string value(trimmed(line.substr(equals + 1)));
        while (!value.empty() && value.back() == '\\' && at < text.size()) {
            value.pop_back();
            value += trimmed(nextLine());
        }
        const std::string key = upper(std::string(trimmed(line.substr(0, equals))));
        if (key.size() <= wanted.size() || key.compare(0, wanted.size(), wanted) != 0)
            continue;
        const std::string map = mapOfString(std::string_view(key).substr(wanted.size()));
        if (map.empty())
            continue;
        if (std::string title = titleOfString(value); !title.empty())
            titles[map] = std::move(title);
        else
            titles.erase(map);
    }
    return titles;
}

std::vector<HexenMap> hexenMapInfo(std::string_view text) {
    std::vector<HexenMap> maps;
    const std::vector<Token> words = tokens(text, true);
    for (size_t i = 0; i < words.size(); ++i) {
        if (isWord(words[i], "map") && i + 1 < words.size()) {
            const auto map = number(words[i + 1]);
            if (!map || *map < 1 || *map > 99)
                continue;
            HexenMap entry;
            entry.map = *map;
            if (i + 2 < words.size() && words[i + 2].kind == Token::Kind::String)
                entry.title = cleanTitle(words[i + 2].text);
            maps.push_back(entry);
        } else if (isWord(words[i], "warptrans") && i + 1 < words.size() && !maps.empty()) {
            if (const auto warp = number(words[i + 1]); warp && *warp >= 1 && *warp <= 99)
                maps.back().warp = *warp;
        }
    }
    return maps;
}
