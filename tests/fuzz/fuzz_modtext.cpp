// Properties of the text file readers on any bytes: decoded from DOS's code
// page, read as the idgames template, and found as a WAD's WADINFO lump.
// Nothing crashes; what is decoded is UTF-8 with no NUL, and ASCII comes
// out as it went in; every field is trimmed, within the text, and a field
// but the Description is one line.

#include "FuzzDrives.h"
#include "mods/ModText.h"
#include "platform/TextCodes.h"

#include <cstdint>
#include <fstream>
#include <string>

namespace {

bool trimmedLine(const std::string& field, bool lines) {
    if (!field.empty() && (std::isspace(static_cast<unsigned char>(field.front())) ||
                           std::isspace(static_cast<unsigned char>(field.back()))))
        return false;
    return field.find('\r') == std::string::npos &&
           (lines || field.find('\n') == std::string::npos);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzDrives drives;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const std::string text = platform::dosTextAsUtf8(bytes);
    FUZZ_CHECK(platform::isUtf8(text));
    FUZZ_CHECK(text.find('\0') == std::string::npos);
    FUZZ_CHECK(text.size() <= 3 * size);
    bool ascii = true;
    for (const char c : bytes)
        ascii = ascii && static_cast<unsigned char>(c) < 0x80 && c != '\0' && c != '\x1a';
    if (ascii)
        FUZZ_CHECK(text == bytes);

    const ModTextFields fields = idgamesFields(text);
    for (const std::string* field : {&fields.title, &fields.author, &fields.releaseDate,
                                     &fields.advancedEngine, &fields.primaryPurpose, &fields.game})
        FUZZ_CHECK(trimmedLine(*field, false) && field->size() <= text.size());
    FUZZ_CHECK(trimmedLine(fields.description, true) && fields.description.size() <= text.size());

    // The same bytes as a WAD's WADINFO lump, read back through the finder.
    const auto wad = drives.driveC() / "MOD.WAD";
    std::string file = "PWAD";
    auto word = [&](uint32_t value) {
        for (int shift = 0; shift < 32; shift += 8)
            file += char((value >> shift) & 0xff);
    };
    word(1);
    word(uint32_t(12 + size));
    file += bytes;
    word(12);
    word(uint32_t(size));
    file += std::string("WADINFO\0", 8);
    std::ofstream(wad, std::ios::binary | std::ios::trunc) << file;
    const auto found = modTextOf(wad, drives.driveC() / "unpacked");
    FUZZ_CHECK(found && found->source == "WADINFO" && found->text == text);
    return 0;
}
