/*
 * Decides whether DOS programs in DOSBox can reach given paths, and writes the configuration for
 * one run. The checks return a reason as text, empty when there is no objection, which callers
 * build into messages. dosBoxConfiguration() turns a mount refused by unmountable() into a
 * Failure, but does not call unreachableInDosBox(), so reachability has to be asked separately.
 * Nothing is written to disk here: the configuration is returned as a string.
 */
#include "platform/dos/DosBox.h"

#include "platform/Failure.h"

namespace platform {

namespace {

// Plain ASCII ranges, so the locale has no say. The dot is missing from the list because
// notADosName() treats it as the separator.
bool isDosCharacter(char c) {
    if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
        return true;
    for (const char allowed : std::string_view("!#$%&'()-@^_`{}~"))
        if (c == allowed)
            return true;
    return false;
}

// Why a name is not a DOS name as it stands, or empty.
std::string notADosName(const std::string& name) {
    // Split at the first dot, so any further dot lands in the extension: "A.B.C" gives "A" and
    // "B.C", which is refused below for its second dot.
    const size_t dot = name.find('.');
    const std::string base = name.substr(0, dot);
    const std::string extension = dot == std::string::npos ? std::string() : name.substr(dot + 1);
    // Characters are looked at before lengths, so a long name with a space is reported for the
    // space.
    for (const char c : name) {
        if (c == ' ')
            return "it holds a space";
        if (c != '.' && !isDosCharacter(c))
            return static_cast<unsigned char>(c) >= 0x80
                       ? "it holds characters that DOS has no name for"
                       : std::string("it holds the character '") + c + "'";
    }
    if (base.empty() || base.size() > 8)
        return "its name is longer than DOS's eight characters";
    if (extension.find('.') != std::string::npos)
        return "it has more than one dot";
    if (extension.size() > 3)
        return "its extension is longer than DOS's three characters";
    // "DOOM" and "DOOM." both have an empty extension; only the position of the dot tells them
    // apart.
    if (dot != std::string::npos && extension.empty())
        return "it ends in a dot";
    return {};
}

// DOSBox runs its [autoexec] as a batch file, which expands "%1" and
// "%NAME%": a doubled "%" stands for itself.
std::string keptFromExpansion(const std::string& text) {
    std::string out;
    for (const char c : text) {
        out += c;
        if (c == '%')
            out += '%';
    }
    return out;
}

} // namespace

std::string unmountable(const std::filesystem::path& folder) {
    // The folder is written between double quotes on one line of a batch file: a quote would end
    // it early, and a line break would start another command.
    if (folder.string().find_first_of("\"\r\n") != std::string::npos)
        return "its folder " + folder.string() + " has a double quote or a line break in its name";
    return {};
}

std::string unreachableInDosBox(const DosPath& path, const std::set<char>& mounted) {
    const std::string drive{path.drive, ':'};
    // Tested before the mounted set, so Z: gets its own reason even if the set holds it.
    if (path.drive == 'Z')
        return path.text() + " is on drive Z:, which DOSBox keeps for its own programs";
    // The letter is compared as it stands, so mounted must use the same case as path.drive.
    if (!mounted.count(path.drive))
        return path.text() + " is on drive " + drive + ", which DOSBox cannot mount";
    // Grows by one name at a time, so the message shows the path just as far as the first name
    // that fails.
    DosPath upTo{path.drive, {}};
    for (const std::string& name : path.names) {
        upTo.names.push_back(name);
        if (const std::string why = notADosName(name); !why.empty())
            return "the name \"" + name + "\" in " + upTo.text() + " is not a DOS name: " + why;
    }
    return {};
}

std::string dosBoxCannotReach(const DosPath& path, const std::string& why) {
    return "DOSBox cannot reach " + path.text() + ": " + why +
           ". DOS programs see only short names: keep DOS games, and the WADs they load, in "
           "folders whose names have at most eight letters or digits (and a dot and three more), "
           "with no spaces, on another drive than Z:, such as C:\\GAMES\\DOOM; then locate the "
           "game there with Setup, or choose the WAD again.";
}

std::string dosBoxConfiguration(const DosBoxRun& run) {
    std::string out = "# Written by Bolt Rig for one launch.\n";
    if (!run.serialSettings.empty()) {
        out += "[serial]\n";
        for (const auto& [key, value] : run.serialSettings) {
            // Each setting is one line of the file, so a break in the key or the value would add a
            // line of its own.
            if ((key + value).find_first_of("\r\n") != std::string::npos)
                throw Failure("DOSBox cannot take a setting that holds a line break.");
            out += key + "=" + value + "\n";
        }
    }
    out += "[autoexec]\n@echo off\n";
    for (const auto& [letter, folder] : run.mounts) {
        if (const std::string why = unmountable(folder); !why.empty())
            throw Failure(std::string("DOSBox cannot mount drive ") + letter + ": " + why + ".");
        // The player's own configuration may have mounted this letter already.
        out += std::string("mount -u ") + letter + " > nul\n";
        // The percent signs are doubled only here, after the folder was checked and before it is
        // quoted: a folder /games/100% is written as "/games/100%%".
        out += std::string("mount ") + letter + " \"" + keptFromExpansion(folder.string()) + "\"\n";
    }
    if (run.commandLine.find_first_of("\r\n") != std::string::npos)
        throw Failure("DOSBox cannot run a command line that holds a line break.");
    const DosPath directory = parseDosPath(run.currentDirectory);
    // Starts at the root, so the result does not depend on the drive's current directory: no names
    // give "\", and GAMES and DOOM give "\GAMES\DOOM".
    std::string cd = "\\";
    for (size_t i = 0; i < directory.names.size(); ++i)
        cd += (i ? "\\" : "") + directory.names[i];
    // The drive is changed first, since a DOS cd sets a drive's directory without switching to
    // that drive. The braces build the string from these three characters.
    out += std::string{directory.drive, ':', '\n'};
    out += "cd " + keptFromExpansion(cd) + "\n";
    out += keptFromExpansion(run.commandLine) + "\n";
    // The batch file gets here only when the command has returned, so DOSBox stays open for as
    // long as the program runs.
    out += "exit\n";
    return out;
}

} // namespace platform
