#include "mods/TitlePicture.h"

#include <cstring>

namespace {

constexpr int largest = 1024;

unsigned byteAt(std::string_view bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

int little16(std::string_view bytes, size_t at) {
    return int(int16_t(uint16_t(byteAt(bytes, at) | byteAt(bytes, at + 1) << 8)));
}

uint32_t little32(std::string_view bytes, size_t at) {
    return uint32_t(byteAt(bytes, at)) | uint32_t(byteAt(bytes, at + 1)) << 8 |
           uint32_t(byteAt(bytes, at + 2)) << 16 | uint32_t(byteAt(bytes, at + 3)) << 24;
}

} // namespace

std::optional<std::vector<uint32_t>> firstPalette(std::string_view playpal) {
    if (playpal.size() < 768)
        return std::nullopt;
    std::vector<uint32_t> colours(256);
    for (size_t i = 0; i < 256; ++i)
        colours[i] = uint32_t(byteAt(playpal, i * 3)) << 16 |
                     uint32_t(byteAt(playpal, i * 3 + 1)) << 8 | byteAt(playpal, i * 3 + 2);
    return colours;
}

std::optional<TitlePicture> doomPicture(std::string_view lump,
                                        const std::vector<uint32_t>& palette) {
    if (lump.size() < 8 || palette.size() != 256)
        return std::nullopt;
    const int width = little16(lump, 0), height = little16(lump, 2);
    if (width < 1 || height < 1 || width > largest || height > largest ||
        lump.size() < 8 + size_t(width) * 4)
        return std::nullopt;
    TitlePicture picture{width, height, std::vector<uint32_t>(size_t(width) * size_t(height), 0)};
    for (int x = 0; x < width; ++x) {
        size_t at = little32(lump, 8 + size_t(x) * 4);
        int lastTop = -1;
        // A column has at most a post for each of its rows.
        for (int posts = 0;; ++posts) {
            if (at >= lump.size() || posts > height)
                return std::nullopt;
            const unsigned delta = byteAt(lump, at);
            if (delta == 0xff)
                break;
            if (at + 3 > lump.size())
                return std::nullopt;
            const int top = int(delta) <= lastTop ? lastTop + int(delta) : int(delta);
            const int length = int(byteAt(lump, at + 1));
            const size_t pixels = at + 3;
            if (top + length > height || pixels + size_t(length) + 1 > lump.size())
                return std::nullopt;
            for (int y = 0; y < length; ++y)
                picture.pixels[size_t(top + y) * size_t(width) + size_t(x)] =
                    palette[byteAt(lump, pixels + size_t(y))];
            lastTop = top;
            at = pixels + size_t(length) + 1;
        }
    }
    return picture;
}

std::optional<TitlePicture> rawScreen(std::string_view lump, const std::vector<uint32_t>& palette) {
    constexpr int width = 320, height = 200;
    if (lump.size() != size_t(width * height) || palette.size() != 256)
        return std::nullopt;
    TitlePicture picture{width, height, std::vector<uint32_t>(size_t(width * height))};
    for (size_t i = 0; i < lump.size(); ++i)
        picture.pixels[i] = palette[byteAt(lump, i)];
    return picture;
}

bool isPng(std::string_view lump) {
    return lump.size() >= 8 && std::memcmp(lump.data(), "\x89PNG\r\n\x1a\n", 8) == 0;
}
