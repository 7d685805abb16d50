#include "platform/Failure.h"

namespace platform {

namespace {

// The length of the UTF-8 sequence that starts at text[i] when it is a
// whole, valid one (no overlong form, no surrogate, at most U+10FFFF), or 0.
size_t validSequence(const std::string& text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = 0;
    unsigned long codePoint = 0;
    if (lead < 0x80)
        return 1;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07;
    } else {
        return 0;
    }
    if (i + length > text.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
        codePoint = (codePoint << 6) | (byte(i + k) & 0x3F);
    }
    const unsigned long least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (codePoint < least[length] || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return 0;
    return length;
}

} // namespace

std::string Failure::printable(const std::string& message) {
    static const char digits[] = "0123456789abcdef";
    auto escaped = [](unsigned char byte) {
        return std::string("\\x") + digits[byte >> 4] + digits[byte & 15];
    };
    std::string out;
    for (size_t i = 0; i < message.size();) {
        const auto byte = static_cast<unsigned char>(message[i]);
        const size_t length = validSequence(message, i);
        if (length == 0) {
            out += escaped(byte); // no UTF-8: shown byte by byte
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            out += escaped(byte);
            ++i;
        } else if (length == 2 && byte == 0xC2 &&
                   static_cast<unsigned char>(message[i + 1]) < 0xA0) {
            // U+0080 to U+009F, the second set of control characters.
            out += escaped(byte) + escaped(static_cast<unsigned char>(message[i + 1]));
            i += 2;
        } else {
            out.append(message, i, length);
            i += length;
        }
    }
    return out;
}

} // namespace platform
