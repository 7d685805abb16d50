#include "platform/engines/LevelStats.h"

#include "platform/engines/WadDirectory.h"

#include <cctype>
#include <optional>

namespace platform {

namespace {

// Reads what the text holds, a piece at a time, from its start.
class Reader {
public:
    explicit Reader(std::string_view text) : text_(text) {}

    bool atEnd() const { return at_ == text_.size(); }
    void skipSpaces() {
        while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t'))
            ++at_;
    }
    bool take(std::string_view word) {
        skipSpaces();
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
    // A whole number of at most nine digits.
    std::optional<long> number() {
        skipSpaces();
        size_t end = at_;
        while (end < text_.size() && end - at_ < 10 &&
               std::isdigit(static_cast<unsigned char>(text_[end])))
            ++end;
        if (end == at_ || end - at_ > 9)
            return std::nullopt;
        long value = 0;
        for (size_t i = at_; i < end; ++i)
            value = value * 10 + (text_[i] - '0');
        at_ = end;
        return value;
    }
    // A time, "[h:]m:ss[.cc]", in hundredths of a second.
    std::optional<long> time() {
        long total = 0;
        int parts = 0;
        for (;;) {
            const auto part = number();
            if (!part || (parts > 0 && *part > 59))
                return std::nullopt;
            total = total * 60 + *part;
            ++parts;
            if (at_ < text_.size() && text_[at_] == ':' && parts < 3) {
                ++at_;
                continue;
            }
            break;
        }
        if (parts < 2)
            return std::nullopt;
        long hundredths = 0;
        if (at_ < text_.size() && text_[at_] == '.') {
            ++at_;
            const size_t start = at_;
            const auto fraction = number();
            if (!fraction || at_ - start != 2)
                return std::nullopt;
            hundredths = *fraction;
        }
        return total * 100 + hundredths;
    }
    // The next word: letters and digits.
    std::string word() {
        skipSpaces();
        const size_t start = at_;
        while (at_ < text_.size() && std::isalnum(static_cast<unsigned char>(text_[at_])))
            ++at_;
        return std::string(text_.substr(start, at_ - start));
    }

private:
    std::string_view text_;
    size_t at_ = 0;
};

// A got/total pair: "0/1" in levelstat.txt.
bool pairIn(Reader& line, std::string_view label, int& got, int& total) {
    if (!line.take(label))
        return false;
    const auto a = line.number();
    if (!a || !line.take("/"))
        return false;
    const auto b = line.number();
    if (!b)
        return false;
    got = int(*a);
    total = int(*b);
    return true;
}

// The lines of a text, each without its line end; the last one only when
// it ends with one (a file cut short as it was written has no whole last
// line).
std::vector<std::string_view> wholeLines(std::string_view text, bool& cut) {
    std::vector<std::string_view> lines;
    size_t at = 0;
    while (at < text.size()) {
        const size_t end = text.find('\n', at);
        if (end == std::string_view::npos) {
            cut = true;
            break;
        }
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

std::optional<LevelStats> levelStatLine(std::string_view text) {
    Reader line(text);
    LevelStats level;
    std::string map = line.word();
    if (map.size() == 6 && map.back() == 's' && isMapName(map.substr(0, 5))) {
        map.pop_back();
        level.secretExit = true;
    } else if (map.size() == 5 && map.back() == 's' && isMapName(map.substr(0, 4))) {
        map.pop_back();
        level.secretExit = true;
    }
    if (!isMapName(map) || !line.take("-"))
        return std::nullopt;
    level.map = map;
    const auto levelTime = line.time();
    if (!levelTime || !line.take("(") || !line.time() || !line.take(")"))
        return std::nullopt;
    level.levelTime = *levelTime;
    if (!pairIn(line, "K:", level.kills, level.totalKills) ||
        !pairIn(line, "I:", level.items, level.totalItems) ||
        !pairIn(line, "S:", level.secrets, level.totalSecrets))
        return std::nullopt;
    line.skipSpaces();
    // DSDA-Doom pads with the percentages' room: nothing else may follow.
    return line.atEnd() ? std::optional<LevelStats>(level) : std::nullopt;
}

// "1 / 4 (25%)", or a count alone where the level has none of them.
bool dumpCount(std::string_view text, std::string_view label, int& got, int& total) {
    Reader line(text);
    if (!line.take(label))
        return false;
    const auto a = line.number();
    if (!a)
        return false;
    got = int(*a);
    if (!line.take("/")) {
        total = 0;
        line.skipSpaces();
        return line.atEnd();
    }
    const auto b = line.number();
    if (!b || !line.take("("))
        return false;
    total = int(*b);
    return line.number() && line.take("%") && line.take(")");
}

bool isRule(std::string_view line) {
    return line.size() >= 8 && line.find_first_not_of('=') == std::string_view::npos;
}

} // namespace

LevelStatsRead readLevelStat(std::string_view text) {
    if (text.size() > maxLevelStatsSize)
        text = text.substr(0, maxLevelStatsSize);
    LevelStatsRead read;
    bool cut = false;
    for (const std::string_view line : wholeLines(text, cut)) {
        if (line.find_first_not_of(" \t") == std::string_view::npos)
            continue;
        if (const auto level = levelStatLine(line))
            read.levels.push_back(*level);
        else
            ++read.skipped;
    }
    if (cut)
        ++read.skipped;
    return read;
}

LevelStatsRead readStatDump(std::string_view text) {
    if (text.size() > maxLevelStatsSize)
        text = text.substr(0, maxLevelStatsSize);
    LevelStatsRead read;
    bool cut = false;
    const std::vector<std::string_view> lines = wholeLines(text, cut);
    // A block: a rule, the map, a rule, then its lines up to the next rule.
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!isRule(lines[i]) || i + 2 >= lines.size() || !isRule(lines[i + 2]))
            continue;
        LevelStats level;
        Reader name(lines[i + 1]);
        level.map = name.word();
        name.skipSpaces();
        bool whole = isMapName(level.map) && name.atEnd();
        bool timed = false, kills = false, items = false, secrets = false;
        bool firstPlayer = false, otherPlayer = false;
        size_t next = i + 3;
        for (; next < lines.size() && !isRule(lines[next]); ++next) {
            const std::string_view line = lines[next];
            Reader words(line);
            if (words.take("Time:")) {
                const auto seconds = words.time();
                timed = seconds.has_value();
                if (seconds)
                    level.levelTime = *seconds / 100 * 100;
            } else if (words.take("Player")) {
                const auto player = words.number();
                firstPlayer = player && *player == 1;
                otherPlayer = !firstPlayer;
            } else if (firstPlayer && !otherPlayer) {
                const size_t start = line.find_first_not_of(" \t");
                const std::string_view stat =
                    start == std::string_view::npos ? line : line.substr(start);
                if (stat.rfind("Kills:", 0) == 0)
                    kills = dumpCount(stat, "Kills:", level.kills, level.totalKills);
                else if (stat.rfind("Items:", 0) == 0)
                    items = dumpCount(stat, "Items:", level.items, level.totalItems);
                else if (stat.rfind("Secrets:", 0) == 0)
                    secrets = dumpCount(stat, "Secrets:", level.secrets, level.totalSecrets);
            }
        }
        whole = whole && timed && kills && items && secrets;
        if (whole)
            read.levels.push_back(level);
        else
            ++read.skipped;
        i = next - 1;
    }
    return read;
}

} // namespace platform
