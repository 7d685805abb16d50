#pragma once

namespace platform {

// Qt 6.4 crashes on a Wayland compositor that offers no seat at all (a
// kiosk, a headless session): its text-input support asks the missing seat
// for its keyboard the first time an edit field is drawn. Where the program
// is about to run on such a compositor, and the player has chosen no input
// method of their own (QT_IM_MODULE is unset), this asks Qt for none: there
// is no keyboard to type with anyway. Anything else is left as it is. Runs
// before the application is made; argv is the program's command line.
void chooseNoInputMethodWithoutSeat(int argc, char* argv[]);

} // namespace platform
