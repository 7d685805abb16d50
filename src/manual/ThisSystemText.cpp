#include "manual/ManualText.h"

#include "plan/EngineTable.h"

#include <vector>

namespace {

// Where each native engine that loads saved games keeps them, from the
// engine table: "Chocolate Doom keeps saves in ~/.local/share/
// chocolate-doom/savegames/<iwad>/, Woof! in ~/.local/share/woof/".
std::string engineSaveFolders() {
    std::vector<std::string> places;
    for (const EngineFamily& family : nativeEngineFamilies()) {
        if (!family.dataName || !family.loadsSavedGames || family.givesItsOwnIwad)
            continue;
        std::string folder = std::string("~/.local/share/") + family.dataName + "/";
        if (family.savesIn == SavePlace::DataFolderByIwad)
            folder += "savegames/<iwad>/";
        places.push_back(std::string(family.name) + (places.empty() ? " keeps saves in " : " in ") +
                         folder);
    }
    std::string text;
    for (size_t i = 0; i < places.size(); ++i)
        text += (i == 0 ? "" : i + 1 == places.size() ? " and " : ", ") + places[i];
    return text;
}

} // namespace

// The third page: how the launcher works on this system, one screenful.
std::string thisSystemText() {
    return std::string("HOW BOLT RIG WORKS ON THIS SYSTEM\n"
                       "\n"
                       "Engines. A game runs either as its DOS program, in DOSBox, or in a native "
                       "engine such as ") +
           enginesThat(nullptr) +
           " (Debian installs them in /usr/games). "
           "Setup's \"Find Engines\" button locates one for each game; or press a game's button in "
           "Setup, open drive Z: and go to usr\\games. Setup's last button writes all four games' "
           "locations at once (a game not picked gets its default) and ends Bolt Rig. When a game "
           "is not located, its notice offers an engine this system has, without Setup.\n"
           "\n"
           "IWADs. A native engine needs the game's IWAD: DOOM.WAD, DOOM2.WAD, HERETIC.WAD or "
           "HEXEN.WAD, from your own copy, a shareware episode (DOOM1.WAD, HERETIC1.WAD) or "
           "Debian's game-data-packager; the freedoom package plays Doom and Doom II for free. "
           "Bolt "
           "Rig looks in the game's folder, $DOOMWADDIR, $DOOMWADPATH, ~/.local/share/games/doom "
           "and "
           "/usr/share/games/doom.\n"
           "\n"
           "Drives. Bolt Rig speaks in DOS paths. Drive C: is ~/.local/share/boltrig/drive_c and "
           "drive Z: is the whole system; each drive is a link in "
           "~/.local/share/boltrig/dosdevices, "
           "which you may point elsewhere.\n"
           "\n"
           "DOSBox. A DOS game starts in DOSBox with your drives mounted and your own DOSBox "
           "settings; Modem and Serial Link games reach the other player over the network.\n"
           "\n"
           "Network play. The player who waits starts first and is told this machine's address; "
           "the "
           "other dials it (Modem) or types it (Serial Link). A native engine hosts up to four "
           "players.\n"
           "\n"
           "Mods and Extras. \"Browse...\" picks one WAD; \"Extras...\" adds more WADs and "
           "DeHackEd "
           "patches in order, and the rules of a network game: deathmatch, time limit, players "
           "and Hexen's class.\n"
           "\n"
           "Saves and demos. A DOS game keeps its saves (DOOMSAV0.DSG ...) and demos (NAME.LMP) in "
           "its folder. " +
           engineSaveFolders() +
           ". A native engine records its demos in the game's folder, or, where "
           "that is not yours, in a folder of Bolt Rig's own under "
           "~/.local/share/boltrig/responses/<hash>/ (ls -t ~/.local/share/boltrig/responses/*/ "
           "finds the newest). Extras' Saved Game and Demo Name list them.\n"
           "\n"
           "The play record. An engine that writes level statistics (Crispy Doom, Woof!, "
           "DSDA-Doom, Chocolate Doom) starts in a folder of its own for each launch, under "
           "~/.local/share/boltrig/runs/ (the newest 8 are kept, and what else it writes there, "
           "such as screenshots, stays). When it ends, the maps it finished, with their times, "
           "kills, items and secrets, go into the play record (library.sqlite); a session it left "
           "no statistics of counts as played. Warp marks each finished map with its best time, "
           "Extras says how many of the mod's maps are finished, and its Record... lists them; "
           "boltrig --print-record prints it.\n"
           "\n"
           "The Library. Game's Library... (F5) lists every WAD, zip and patch under the folders "
           "you add, searched as you type, sorted by any column; Enter plays the one picked with "
           "its game. It is kept in library.sqlite with the play record.\n"
           "\n"
           "Engine logs. What a native engine prints is kept in $XDG_RUNTIME_DIR/boltrig/"
           "engine-*.log (the last 5 launches, 1 MiB each); Bolt Rig shows its last lines when an "
           "engine stops at once.\n"
           "\n"
           "Files. The game locations are in C:\\BoltRig.cfg, each game's switches in Bolt_Rig.cfg "
           "in its folder (or in ~/.local/share/boltrig/responses when the folder is not yours), "
           "Extras and the last launch in extras.ini and last-launch.ini in "
           "~/.local/share/boltrig. Bolt Rig reads nothing another user could change.";
}
