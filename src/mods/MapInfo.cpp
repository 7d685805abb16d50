#include "mods/MapInfo.h"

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
