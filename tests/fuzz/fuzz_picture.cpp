// Properties of the title picture readers on any bytes, read as a picture
// in the Doom picture format, as a raw screen and as a palette: nothing
// crashes or reads past what it was given; a picture is at most 1024 on a
// side, has a pixel for each place, and each pixel is a palette's colour
// or the black behind the posts.

#include "FuzzDrives.h"
#include "mods/TitlePicture.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<uint32_t> palette(256);
    for (size_t i = 0; i < palette.size(); ++i)
        palette[i] = uint32_t(i) << 16 | 0x0101u;
    if (const auto picture = doomPicture(bytes, palette)) {
        FUZZ_CHECK(picture->width >= 1 && picture->width <= 1024);
        FUZZ_CHECK(picture->height >= 1 && picture->height <= 1024);
        FUZZ_CHECK(picture->pixels.size() == size_t(picture->width) * size_t(picture->height));
        FUZZ_CHECK(std::all_of(picture->pixels.begin(), picture->pixels.end(),
                               [](uint32_t c) { return c == 0 || (c & 0xffff) == 0x0101u; }));
    }
    FUZZ_CHECK(!rawScreen(bytes, palette) == (size != 64000));
    if (const auto colours = firstPalette(bytes))
        FUZZ_CHECK(colours->size() == 256 && size >= 768);
    return 0;
}
