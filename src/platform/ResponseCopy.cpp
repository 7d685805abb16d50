/*
 * Copies text to the output one character at a time until a word begins with an absolute DOS path;
 * that path is taken whole, handed to toHost, and its answer written in its place.
 */
#include "platform/ResponseCopy.h"

#include "platform/DriveMap.h"
#include "platform/Failure.h"

namespace platform {

namespace {
bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}
} // namespace

std::string translateDosPaths(std::string_view text,
                              const std::function<std::string(const std::string&)>& toHost) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        // A path counts only at the start of a word, so a drive letter and colon in the middle of
        // one are copied as they are.
        const bool atWordStart = i == 0 || isSpace(text[i - 1]) || text[i - 1] == '"';
        if (!atWordStart || !isDosAbsolute(text.substr(i))) {
            out.push_back(text[i++]);
            continue;
        }
        const bool inQuotes = i > 0 && text[i - 1] == '"';
        // In "-file C:\A.WAD" the path starts at i = 6 and end stops at 14, the end of the text.
        size_t end = i;
        while (end < text.size() && (inQuotes ? text[end] != '"' && text[end] != '\n'
                                              : !isSpace(text[end]) && text[end] != '"'))
            ++end;
        const std::string dos(text.substr(i, end - i));
        const std::string host = toHost(dos);
        if (host.find('"') != std::string::npos)
            throw Failure("The path " + dos + " is the host path " + host +
                          ", which holds a double quote and cannot be passed to the game.");
        bool hasSpace = false;
        for (char c : host)
            hasSpace = hasSpace || isSpace(c);
        // A path that stood in quotes gets no new ones, since the loop copies the existing pair as
        // ordinary characters.
        if (hasSpace && !inQuotes)
            out += "\"" + host + "\"";
        else
            out += host;
        i = end;
    }
    return out;
}

} // namespace platform
