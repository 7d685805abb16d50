#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// A mod's title picture, decoded from the lump the game shows it from and
// never trusted: every size, column and post is checked against the lump,
// and a picture that does not fit is none.

// Its pixels, a row after another, each 0xRRGGBB. A pixel no post covers
// is black, as the game's screen is behind it.
struct TitlePicture {
    int width = 0;
    int height = 0;
    std::vector<uint32_t> pixels;
};

// The first of the game's palettes in a PLAYPAL lump (256 colours of three
// bytes); nothing when the lump is shorter.
std::optional<std::vector<uint32_t>> firstPalette(std::string_view playpal);

// A picture in the Doom picture format (TITLEPIC): its width and height,
// then for each column where its posts start, each post a row to start at,
// a length, a byte, the pixels and a byte, up to a 255. A post that starts
// at or above the last one's start continues below it (DeePsea's tall
// pictures). Nothing when any of it lies outside the lump or the picture,
// or the picture is larger than 1024 on a side.
std::optional<TitlePicture> doomPicture(std::string_view lump,
                                        const std::vector<uint32_t>& palette);

// A raw screen of 320x200 palette indexes (Heretic's and Hexen's TITLE):
// nothing when the lump is not 64,000 bytes.
std::optional<TitlePicture> rawScreen(std::string_view lump, const std::vector<uint32_t>& palette);

// Whether a lump is a PNG image: its first eight bytes.
bool isPng(std::string_view lump);
