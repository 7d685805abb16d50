/*
 * Cuts a DOS text at its end mark, drops its NULs, then judges what remains as a whole. One
 * malformed sequence sends all of it through the code page converter, parts that were good UTF-8
 * included. Nothing is kept between calls: each conversion opens its own converter.
 */
#include "platform/TextCodes.h"

#include <cerrno>
#include <iconv.h>
#include <vector>

namespace platform {

bool isUtf8(std::string_view bytes) {
    for (size_t i = 0; i < bytes.size();) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        size_t length = 0;
        char32_t least = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0)
            length = 2, least = 0x80;
        else if ((lead & 0xF0) == 0xE0)
            length = 3, least = 0x800;
        else if ((lead & 0xF8) == 0xF0 && lead <= 0xF4)
            length = 4, least = 0x10000;
        else
            return false;
        // Checked before the loop below reads ahead; a sequence cut off by the end of the text is
        // not UTF-8.
        if (i + length > bytes.size())
            return false;
        // The shift leaves the lead's payload bits: for 0xC3 0xA9, length 2 gives the mask 0x1F,
        // so 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t code = lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Neither an overlong form, nor a surrogate, nor past U+10FFFF.
        if (code < least || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF)
            return false;
        i += length;
    }
    return true;
}

namespace {

// Code page 437 to UTF-8 through the C library's converter; a byte it
// cannot convert (none should be) becomes U+FFFD.
std::string fromCodePage437(std::string_view bytes) {
    iconv_t converter = ::iconv_open("UTF-8", "CP437");
    std::string out;
    // Without a converter, ASCII still comes through and every other byte becomes U+FFFD.
    if (converter == iconv_t(-1)) {
        for (const char c : bytes)
            out += static_cast<unsigned char>(c) < 0x80 ? std::string(1, c) : "\xEF\xBF\xBD";
        return out;
    }
    std::vector<char> buffer(4096);
    char* in = const_cast<char*>(bytes.data());
    size_t left = bytes.size();
    while (left > 0) {
        char* to = buffer.data();
        size_t room = buffer.size();
        const size_t done = ::iconv(converter, &in, &left, &to, &room);
        out.append(buffer.data(), size_t(to - buffer.data()));
        // E2BIG only means the buffer is full: iconv has moved in and left on, and the next round
        // continues with the buffer emptied.
        if (done == size_t(-1) && errno != E2BIG) {
            out += "\xEF\xBF\xBD"; // a byte it cannot read: skipped, marked
            ++in;
            --left;
        }
    }
    ::iconv_close(converter);
    return out;
}

} // namespace

std::string dosTextAsUtf8(std::string_view bytes) {
    if (const size_t end = bytes.find('\x1A'); end != std::string_view::npos)
        bytes = bytes.substr(0, end);
    std::string kept;
    kept.reserve(bytes.size());
    for (const char c : bytes)
        if (c != '\0')
            kept += c;
    return isUtf8(kept) ? kept : fromCodePage437(kept);
}

} // namespace platform
