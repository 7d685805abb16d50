#pragma once

#include "state/AppState.h"

#include <QPixmap>

// The picture of a game in its launch dialog: the program's own artwork, a
// bolt over a glowing field in the game's colours, with its name.
QPixmap gamePicture(GameId game);

struct ModPicture;

// A mod's title picture at the size of the game's, shown as the game shows
// it: 320x200 drawn at 4:3, its pixels sharp. A null pixmap for a PNG lump
// that cannot be read or is too large.
QPixmap titlePicture(const ModPicture& picture);
