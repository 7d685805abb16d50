/*
 * Turns a preset's name into a short readable slug and adds a digest taken from the untouched
 * name, so what the slug drops still counts.
 */
#include "plan/PresetSlug.h"

#include <QByteArray>
#include <QCryptographicHash>

#include <cctype>

std::string presetSlug(const std::string& name) {
    std::string slug;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) && byte < 0x80)
            slug += char(std::tolower(byte));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
        // Grows by at most one character a pass, so it stops at 40; the trim below may shorten it.
        if (slug.size() >= 40)
            break;
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    const QByteArray hash =
        QCryptographicHash::hash(QByteArray::fromStdString(name), QCryptographicHash::Sha1)
            .toHex()
            .left(8);
    return (slug.empty() ? std::string("preset") : slug) + "-" + hash.toStdString();
}
