#include "platform/ShownText.h"

#include "platform/Failure.h"

namespace platform {

namespace {

// Whether the UTF-8 sequence at text[i] is a bidirectional control.
size_t bidiControlAt(const std::string& text, size_t i) {
    auto byte = [&](size_t at) {
        return at < text.size() ? static_cast<unsigned char>(text[at]) : 0u;
    };
    if (byte(i) == 0xE2 && byte(i + 1) == 0x80 &&
        ((byte(i + 2) >= 0xAA && byte(i + 2) <= 0xAE) || byte(i + 2) == 0x8E ||
         byte(i + 2) == 0x8F))
        return 3; // LRE, RLE, PDF, LRO, RLO; LRM, RLM
    if (byte(i) == 0xE2 && byte(i + 1) == 0x81 && byte(i + 2) >= 0xA6 && byte(i + 2) <= 0xA9)
        return 3; // LRI, RLI, FSI, PDI
    if (byte(i) == 0xD8 && byte(i + 1) == 0x9C)
        return 2; // ALM
    return 0;
}

} // namespace

std::string withoutBidiControls(const std::string& text) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        if (const size_t control = bidiControlAt(text, i)) {
            i += control;
            continue;
        }
        kept += text[i++];
    }
    return kept;
}

std::string shownInLine(const std::string& text) {
    return Failure::printable(withoutBidiControls(text));
}

} // namespace platform
