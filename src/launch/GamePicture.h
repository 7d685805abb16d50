#pragma once

#include "state/AppState.h"

#include <QPixmap>

// The picture of a game in its launch dialog: the program's own artwork, a
// bolt over a glowing field in the game's colours, with its name.
QPixmap gamePicture(GameId game);
