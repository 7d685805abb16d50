#pragma once

#include <QString>

// The object names the program's dialogs and widgets carry, which the
// suites find them by, as a screen reader or a player's script would. They
// are spelt here once, apart from the program, so that a name changed in
// the program fails the suites. One name may mean different widgets in
// different dialogs ("Combo1" is Game Type in a launch dialog and the port
// in Serial), so each dialog has its own.
namespace ui {

// The main window and its menus.
namespace window {
inline constexpr const char* Form = "Form1";
inline constexpr const char* GameMenu = "mnuGame";
inline constexpr const char* Quit = "mnuQuit";
} // namespace window

// The notice shown for a game not yet located.
namespace notice {
inline constexpr const char* Dialog = "mnuCritter";
inline constexpr const char* Text = "Label1";
inline constexpr const char* FindIt = "Label2";
} // namespace notice

// A game's launch dialog (mnuDoom, mnuDoom2, mnuHeretic, mnuHexen).
namespace launch {
inline constexpr const char* Doom = "mnuDoom";
inline constexpr const char* Doom2 = "mnuDoom2";
inline constexpr const char* Heretic = "mnuHeretic";
inline constexpr const char* Hexen = "mnuHexen";
inline constexpr const char* GameType = "Combo1";
inline constexpr const char* Skill = "Combo2";
inline constexpr const char* Warp = "Combo3";
inline constexpr const char* Fast = "Combo4";
inline constexpr const char* Turbo = "Combo7";      // in Doom, Heretic and Hexen
inline constexpr const char* TurboDoom2 = "Combo5"; // in Doom II
inline constexpr const char* Monsters = "Combo6";
inline constexpr const char* GoBack = "Command1";
inline constexpr const char* Launch = "Command2";
inline constexpr const char* Browse = "Command3";
inline constexpr const char* Picture = "Picture1";
inline constexpr const char* Extras = "cmdExtras";
inline constexpr const char* LastLaunch = "cmdLastLaunch";
inline constexpr const char* ExtrasInForce = "lblExtras";
} // namespace launch

// The Modem dialog.
namespace modem {
inline constexpr const char* Dialog = "mnuModem";
inline constexpr const char* Niche = "Combo8";
inline constexpr const char* Port = "Combo9";
inline constexpr const char* Uart = "Combo10";
inline constexpr const char* Baud = "Combo11";
inline constexpr const char* GoBack = "Command1";
} // namespace modem

// The Serial dialog.
namespace serial {
inline constexpr const char* Dialog = "mnuSerial";
inline constexpr const char* Port = "Combo1";
inline constexpr const char* GoBack = "Command1";
} // namespace serial

// The WAD browser, and a locate dialog (mnuFind to mnuFind4), which share
// their lists' names.
namespace browser {
inline constexpr const char* Wad = "mnuWad";
inline constexpr const char* Drive = "Drive1";
inline constexpr const char* Folders = "Dir1";
inline constexpr const char* Files = "File1";
inline constexpr const char* GoBack = "Command1";
} // namespace browser

// Setup (mnuLocate): a button for each game's locate dialog, and the one
// that writes the location file and ends the program.
namespace setup {
inline constexpr const char* Dialog = "mnuLocate";
inline constexpr const char* Doom = "Command1";
inline constexpr const char* Doom2 = "Command2";
inline constexpr const char* Heretic = "Command3";
inline constexpr const char* Hexen = "Command4";
inline constexpr const char* WriteAndExit = "Command7";
inline constexpr const char* FindEngines = "cmdFindEngines";
inline constexpr const char* EngineFound = "lblEngineFound";
inline constexpr const char* UseEngine = "cmdUseEngine";
inline constexpr const char* Setup = "cmdSetup";
} // namespace setup

// The manual.
namespace manual {
inline constexpr const char* Dialog = "mnuInstruc";
inline constexpr const char* Text = "Text1";
inline constexpr const char* FineTuning = "Command1";
inline constexpr const char* ThisSystem = "cmdThisSystem";
} // namespace manual

// A game's Extras dialog.
namespace extras {
inline constexpr const char* Dialog = "mnuExtras";
inline constexpr const char* Files = "lstFiles";
inline constexpr const char* Add = "cmdAdd";
inline constexpr const char* Remove = "cmdRemove";
inline constexpr const char* Up = "cmdUp";
inline constexpr const char* Down = "cmdDown";
inline constexpr const char* Text = "cmdText";
inline constexpr const char* NetGame = "cboNetGame";
inline constexpr const char* TimeLimit = "cboTimeLimit";
inline constexpr const char* Players = "cboPlayers";
inline constexpr const char* Class = "cboClass";
inline constexpr const char* NetworkNote = "lblNetworkNote";
inline constexpr const char* SavedGame = "cboSavedGame";
inline constexpr const char* Demo = "cboDemo";
inline constexpr const char* DemoName = "cboDemoName";
inline constexpr const char* DemoInfo = "lblDemoInfo";
inline constexpr const char* Engine = "cboEngine";
inline constexpr const char* PlayedAs = "cboPlayedAs";
inline constexpr const char* Compatibility = "cboCompat";
inline constexpr const char* MoreSwitches = "txtSwitches";
inline constexpr const char* Command = "txtCommand";
inline constexpr const char* CopyCommand = "cmdCopyCommand";
inline constexpr const char* Preset = "cboPreset";
inline constexpr const char* SavePreset = "cmdSavePreset";
inline constexpr const char* DeletePreset = "cmdDeletePreset";
inline constexpr const char* PresetToMenu = "cmdPresetToMenu";
inline constexpr const char* OwnSettings = "chkOwnSettings";
inline constexpr const char* GoBack = "cmdExtrasBack";
} // namespace extras

// The text file of a mod, from Extras' Text...
namespace modtext {
inline constexpr const char* Dialog = "frmModText";
inline constexpr const char* Text = "txtModText";
inline constexpr const char* Close = "cmdTextClose";
} // namespace modtext

// A pick as the suites' lists of them hold it: the box's name, "=", and
// the entry, such as "Combo3=E1M4".
inline QString pickOf(const char* box, const QString& entry) {
    return QString::fromLatin1(box) + u'=' + entry;
}

} // namespace ui
