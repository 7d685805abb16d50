#include "launch/ExtraFilesBrowser.h"

#include "launch/ExtraFiles.h"
#include "launch/WadBrowser.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/files/FilePlace.h"

#include <unistd.h>

ExtraFilesBrowser::ExtraFilesBrowser(const platform::Host& host)
    : platform::BrowserForm(host, QStringLiteral(".Add Files"), QStringLiteral(".Add Files"), 15.75,
                            QStringLiteral("*.wad;*.deh;*.bex;*.hhe")),
      host_(host) {
    setObjectName(QStringLiteral("mnuExtraFiles"));
}

void ExtraFilesBrowser::load() {
    startAt(host_.currentDirectory());
}

void ExtraFilesBrowser::chooseFor(std::function<void(const std::string&)> chosen) {
    chosen_ = std::move(chosen);
}

std::string notAModFile(const std::filesystem::path& file, const std::string& name) {
    const std::string refused = "Cannot add " + name + ": ";
    int fd = -1;
    try {
        fd = platform::openRegularFile(file, name);
    } catch (const platform::Failure& failure) {
        return failure.what();
    }
    char magic[4] = {};
    const bool read = ::read(fd, magic, sizeof magic) == sizeof magic;
    ::close(fd);
    if (isPatch(name))
        return {};
    if (read && (std::string_view(magic, 4) == "IWAD" || std::string_view(magic, 4) == "PWAD"))
        return {};
    return refused + "it is neither a WAD (whose first four bytes are IWAD or PWAD) nor a DeHackEd "
                     "patch (a .deh, .bex or .hhe file).";
}

void ExtraFilesBrowser::fileDoubleClicked() {
    const std::string path = files()->dosFilePath();
    if (path.empty() || !chosen_)
        return;
    if (!fitsInResponseFile(path))
        throw platform::Failure("Cannot add " + path +
                                ": its path holds a line break or another control character, "
                                "and the response file keeps one switch a line. Move or rename "
                                "it, and add it again.");
    if (const std::string why = notAModFile(host_.hostPath(path), path); !why.empty())
        throw platform::Failure(why);
    chosen_(path);
}
