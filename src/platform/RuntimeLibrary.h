#pragma once

#include <dlfcn.h>
#include <initializer_list>

namespace platform {

// A library opened when it is first needed, not linked: what only some
// starts use (libzip for an archive, Wayland's client on Wayland) costs the
// others nothing. It stays loaded for the program's life, as the code that
// uses it next (Qt's own plugin, say) may load it again.
class RuntimeLibrary {
public:
    // Opens the first of names that opens.
    explicit RuntimeLibrary(std::initializer_list<const char*> names) {
        for (const char* name : names)
            if ((handle_ = ::dlopen(name, RTLD_NOW | RTLD_LOCAL)))
                break;
    }

    // Points symbol at the library's one of that name; one that is missing
    // makes the library unusable.
    template <typename T> void find(T& symbol, const char* name) {
        symbol = handle_ ? reinterpret_cast<T>(::dlsym(handle_, name)) : nullptr;
        complete_ = complete_ && symbol;
    }

    // Opened, and every symbol asked for found.
    bool usable() const { return handle_ && complete_; }

private:
    void* handle_ = nullptr;
    bool complete_ = true;
};

} // namespace platform
