#include "platform/desktop/InputMethod.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <wayland-client.h>

namespace platform {

namespace {

// The platform Qt will start on: a -platform option, else QT_QPA_PLATFORM,
// else the session type, as Qt itself decides.
std::string chosenPlatform(int argc, char* argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "-platform" || arg == "--platform") && i + 1 < argc)
            return argv[i + 1];
        for (const char* prefix : {"-platform=", "--platform="})
            if (arg.rfind(prefix, 0) == 0)
                return arg.substr(std::strlen(prefix));
    }
    if (const char* platform = std::getenv("QT_QPA_PLATFORM"); platform && *platform)
        return platform;
    if (const char* session = std::getenv("XDG_SESSION_TYPE"); session && *session)
        return session;
    return {};
}

void countSeat(void* seats, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, wl_seat_interface.name) == 0)
        ++*static_cast<int*>(seats);
}

void seatGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener seatCounter = {countSeat, seatGone};

} // namespace

void chooseNoInputMethodWithoutSeat(int argc, char* argv[]) {
    if (std::getenv("QT_IM_MODULE"))
        return; // the player's choice, even an empty one
    if (chosenPlatform(argc, argv).rfind("wayland", 0) != 0)
        return;
    wl_display* display = wl_display_connect(nullptr);
    if (!display)
        return; // Qt will say so itself
    int seats = 0;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &seatCounter, &seats);
    const bool answered = wl_display_roundtrip(display) >= 0;
    wl_registry_destroy(registry);
    wl_display_disconnect(display);
    // A name no input method plugin has: Qt then uses none.
    if (answered && seats == 0)
        ::setenv("QT_IM_MODULE", "none", 1);
}

} // namespace platform
