#include "platform/engines/EngineData.h"

#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

fs::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home == '/')
        return home;
    if (const passwd* user = ::getpwuid(::getuid()); user && user->pw_dir)
        return user->pw_dir;
    return {};
}

fs::path userDataFolder() {
    if (const char* data = std::getenv("XDG_DATA_HOME"); data && *data == '/')
        return data;
    if (const fs::path home = homeFolder(); !home.empty())
        return home / ".local" / "share";
    return {};
}

fs::path engineDataFolder(const std::string& name) {
    const fs::path data = userDataFolder();
    return data.empty() ? fs::path() : data / name;
}

} // namespace platform
