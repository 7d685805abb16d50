#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace platform {

// A SHA-256 of bytes given in parts, in lower-case hexadecimal. OpenSSL's
// libcrypto does it where it can be loaded (with the processor's SHA
// instructions, several times as fast as Qt's); Qt's otherwise. The library
// is loaded the first time a hash is made, as libzip is, so a start that
// hashes nothing does not pay for it.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    void add(const char* data, std::size_t size);
    // The hash of all that was added; nothing more may be added after it.
    std::string hex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
