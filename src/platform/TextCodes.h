#pragma once

#include <string>
#include <string_view>

namespace platform {

// The bytes of a text file that came with a DOS mod, as UTF-8: kept as they
// are when they are UTF-8 already, else read as code page 437, which the
// DOS text files were written in ("\x82" is "é", "\xdb" a full block). The
// DOS end-of-file mark (0x1A) and what follows it, and NUL bytes, are left
// out.
std::string dosTextAsUtf8(std::string_view bytes);

// Whether bytes are UTF-8 throughout (ASCII is).
bool isUtf8(std::string_view bytes);

} // namespace platform
