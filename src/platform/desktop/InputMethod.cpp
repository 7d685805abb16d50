#include "platform/desktop/InputMethod.h"

#include "platform/RuntimeLibrary.h"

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

// The Wayland client library, loaded only when the program is about to run
// on Wayland: on X11 no start pays for it. Qt's Wayland plugin needs the
// same library, so where it is missing Qt cannot run on Wayland either.
struct WaylandLibrary {
    bool usable = false;
    decltype(&::wl_display_connect) connect = nullptr;
    decltype(&::wl_display_roundtrip) roundtrip = nullptr;
    decltype(&::wl_display_disconnect) disconnect = nullptr;
    decltype(&::wl_proxy_marshal_flags) marshal = nullptr;
    decltype(&::wl_proxy_get_version) version = nullptr;
    decltype(&::wl_proxy_add_listener) addListener = nullptr;
    decltype(&::wl_proxy_destroy) destroy = nullptr;
    const wl_interface* registryInterface = nullptr;
};

WaylandLibrary loadWayland() {
    WaylandLibrary wayland;
    RuntimeLibrary lib({"libwayland-client.so.0"});
    lib.find(wayland.connect, "wl_display_connect");
    lib.find(wayland.roundtrip, "wl_display_roundtrip");
    lib.find(wayland.disconnect, "wl_display_disconnect");
    lib.find(wayland.marshal, "wl_proxy_marshal_flags");
    lib.find(wayland.version, "wl_proxy_get_version");
    lib.find(wayland.addListener, "wl_proxy_add_listener");
    lib.find(wayland.destroy, "wl_proxy_destroy");
    lib.find(wayland.registryInterface, "wl_registry_interface");
    wayland.usable = lib.usable();
    return wayland;
}

void countSeat(void* seats, wl_registry*, uint32_t, const char* interface, uint32_t) {
    if (std::strcmp(interface, "wl_seat") == 0)
        ++*static_cast<int*>(seats);
}

void seatGone(void*, wl_registry*, uint32_t) {}

const wl_registry_listener seatCounter = {countSeat, seatGone};

// How many seats the compositor offers, asked of its registry; -1 when
// there is no compositor to ask or it does not answer.
int countSeats(const WaylandLibrary& lib) {
    wl_display* display = lib.connect(nullptr);
    if (!display)
        return -1; // Qt will say so itself
    int seats = 0;
    // wl_display_get_registry and wl_registry_add_listener, spelt out: the
    // header's inline forms would name the library's symbols at link time.
    wl_proxy* displayProxy = reinterpret_cast<wl_proxy*>(display);
    wl_proxy* registry = lib.marshal(displayProxy, WL_DISPLAY_GET_REGISTRY, lib.registryInterface,
                                     lib.version(displayProxy), 0, nullptr);
    if (!registry) {
        lib.disconnect(display);
        return -1;
    }
    lib.addListener(
        registry,
        reinterpret_cast<void (**)(void)>(const_cast<wl_registry_listener*>(&seatCounter)), &seats);
    const bool answered = lib.roundtrip(display) >= 0;
    lib.destroy(registry);
    lib.disconnect(display);
    return answered ? seats : -1;
}

} // namespace

void chooseNoInputMethodWithoutSeat(int argc, char* argv[]) {
    if (std::getenv("QT_IM_MODULE"))
        return; // the player's choice, even an empty one
    if (chosenPlatform(argc, argv).rfind("wayland", 0) != 0)
        return;
    const WaylandLibrary lib = loadWayland();
    if (!lib.usable)
        return; // Qt cannot start on Wayland without it, and will say so
    const int seats = countSeats(lib);
    // A name no input method plugin has: Qt then uses none.
    if (seats == 0)
        ::setenv("QT_IM_MODULE", "none", 1);
}

} // namespace platform
