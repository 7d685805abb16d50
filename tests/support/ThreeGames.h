#pragma once

#include "launch/ConnectionDialogs.h"
#include "launch/LaunchDialog.h"
#include "launch/WadBrowser.h"
#include "support/RecordingProgram.h"

// The program with Doom, Doom II and Heretic located as recording stand-ins
// in folders of drive C, and Hexen not located.
struct ThreeGames : RecordingProgram {
    ThreeGames() {
        for (const char* folder : {"Games/Doom", "Games/Doom2", "Games/Heretic"}) {
            drives.putRecorder(std::string(folder) + "/engine");
            drives.putRecorder(std::string(folder) + "/SERSETUP.EXE");
        }
        drives.put("BoltRig.cfg",
                   "C:\\GAMES\\DOOM\\ENGINE\r\nC:\\GAMES\\DOOM2\\ENGINE\r\n"
                   "C:\\GAMES\\HERETIC\\ENGINE\r\n \r\n"
                   "C:\\GAMES\\DOOM\r\nC:\\GAMES\\DOOM2\r\nC:\\GAMES\\HERETIC\r\n \r\n");
        start();
    }

    ModemDialog* modem() { return window->launchForms().modem().get(); }
    SerialDialog* serial() { return window->launchForms().serial().get(); }
    WadBrowser* wad() { return window->launchForms().wad().get(); }

    std::string responseFile(const char* folder) {
        return readAll(drives.driveC() / folder / "Bolt_Rig.cfg");
    }

    // What a native engine is given for these response-file switches.
    QStringList engineGets(const char* iwad, const QStringList& switches) {
        return engineArguments(drives.iwads() / iwad, switches);
    }
};

// A host path as the recording stand-in writes it.
inline QString hostPath(const std::filesystem::path& p) {
    return QString::fromStdString(p.string());
}
