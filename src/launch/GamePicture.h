#pragma once

#include "state/AppState.h"

#include <QColor>
#include <QImage>
#include <QPixmap>

#include <vector>

// The picture of a game in its launch dialog: the program's own artwork, a
// bolt over a glowing field in the game's colours, with its name.
QPixmap gamePicture(GameId game);

struct ModPicture;
struct MapDrawing;

// A mod's title picture at the size of the game's, shown as the game shows
// it: 320x200 drawn at 4:3, its pixels sharp. A null pixmap for a PNG lump
// that cannot be read or is too large.
QPixmap titlePicture(const ModPicture& picture);
// The same picture at its own size (320x200 for a TITLEPIC), in the game's
// colours; a null image where titlePicture gives a null pixmap.
QImage titleImage(const ModPicture& picture);

// A map's picture: its lines (see mapDrawing) drawn in a square side
// pixels wide on nothing, its walls in colour and its other lines faint.
// Needs no display.
QImage mapImage(const MapDrawing& map, int side, const QColor& colour);
