#pragma once

// The application id, in reverse-DNS form: the desktop entry's and the
// metainfo's file names, and the icon's name in the icon theme.
inline constexpr const char* ApplicationId = "org.boltrig.BoltRig";

// Names the running application (name, version, desktop entry) and gives
// every window the program's icon.
void setApplicationIdentity();
