// A launch plan as text: as Extras' Command shows it and --print-plan
// prints it, and as a shell command the player may copy.

#include "platform/LaunchPlan.h"

#include "platform/Failure.h"

#include <QByteArray>
#include <QString>

#include <cstdio>

namespace fs = std::filesystem;

namespace platform {

// Builds the text in the order the launch goes: cautions, the program and what it starts with, the
// folders and links it needs, then the response file. It only reads the plan, so the same plan
// gives the same text.
std::string planText(const LaunchPlan& plan) {
    // Labels are fixed words and go in as they are; only the value is escaped, so a line break
    // inside a path cannot start a line that looks like another entry.
    auto line = [](const std::string& label, const std::string& value) {
        return label + ": " + Failure::printable(value) + "\n";
    };
    std::string text;
    for (const std::string& caution : plan.cautions)
        text += line("Caution", caution);
    switch (plan.start) {
    case LaunchPlan::Start::Nothing:
        text += "Nothing is started: no Game Type.\n";
        break;
    case LaunchPlan::Start::Program:
    case LaunchPlan::Start::DosBox:
        text += line("Program", plan.program.string());
        for (const std::string& argument : plan.arguments)
            text += line("Argument", argument);
        // These two arguments are not in plan.arguments, since the configuration's path is not
        // known while planning; shellCommand adds them last as well.
        if (plan.start == LaunchPlan::Start::DosBox)
            text += "Argument: -conf\nArgument: (this launch's DOSBox configuration, below)\n";
        for (const EnvironmentChange& change : plan.environment)
            text += line("Environment", change.name + (change.value ? "=" + *change.value
                                                                    : std::string(" (left out)")));
        text += line("Folder", plan.folderOfItsOwn ? plan.folder.string() +
                                                         " (a new folder in it, this launch's own)"
                                                   : plan.folder.string());
        if (!plan.statsFile.empty())
            text += line("Level statistics", plan.statsFile + ", read when the engine ends");
        for (const LaunchPlan::Link& link : plan.links)
            text += line("Link", link.place.string() + " -> " + link.target.string());
        for (const fs::path& folder : plan.folders)
            text += line("Folder to make", folder.string());
        for (const LaunchPlan::Copy& copy : plan.copies)
            text += line("Copied where missing", copy.from.string() + " -> " + copy.to.string());
        if (plan.start == LaunchPlan::Start::DosBox)
            text += "DOSBox configuration:\n" + plan.dosBoxConfiguration;
        break;
    }
    // Reached for every kind of start, so a plan that starts nothing still shows its response
    // file.
    text += line("Response file", plan.responseFile.place.string());
    return text + plan.responseFile.content;
}

namespace {

// A word for a POSIX shell: in single quotes, a ' as '\''.
std::string shellWord(std::string_view word) {
    // A name that is no UTF-8 would not survive the clipboard's text: its
    // bytes are written out for printf, which gives them back to the shell.
    const QByteArray bytes(word.data(), qsizetype(word.size()));
    // Decoding puts a replacement character where bytes are not valid UTF-8, so encoding again
    // gives other bytes: a lone FF comes back as EF BF BD and the comparison fails.
    if (QString::fromUtf8(bytes).toUtf8() != bytes) {
        std::string format;
        for (const char c : word) {
            const auto byte = static_cast<unsigned char>(c);
            // A quote would end the single-quoted format, and printf gives backslash and percent a
            // meaning of their own, so these three are written in octal like the unprintable
            // bytes.
            if (byte >= 0x20 && byte < 0x7F && c != '\'' && c != '\\' && c != '%') {
                format += c;
            } else {
                // Always three digits, as printf reads up to three: byte 0A before the character 7
                // becomes \0127, which is read as \012 and then 7. Four characters and the
                // terminating null fit.
                char octal[8];
                std::snprintf(octal, sizeof octal, "\\%03o", unsigned(byte));
                format += octal;
            }
        }
        // The outer double quotes keep the shell from splitting the result at spaces or expanding
        // wildcards in it.
        return "\"$(printf '" + format + "')\"";
    }
    // For example, it's becomes 'it'\''s': the quoted part closes, an escaped quote follows, and a
    // new quoted part opens.
    std::string out = "'";
    for (const char c : word)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

} // namespace

// The steps are joined with &&, so one that fails keeps the later ones, and the program, from
// running.
std::string shellCommand(const LaunchPlan& plan) {
    if (plan.start == LaunchPlan::Start::Nothing)
        return {};
    // A folder of the launch's own is a new one in the folder named.
    std::string command = plan.folderOfItsOwn
                              ? "mkdir -p -m 700 " + shellWord(plan.folder.string()) +
                                    " && cd \"$(mktemp -d -p " + shellWord(plan.folder.string()) +
                                    " run-XXXXXX)\""
                              : "cd " + shellWord(plan.folder.string());
    // With -n, an existing link to a folder is itself replaced instead of the new link being made
    // inside that folder.
    for (const LaunchPlan::Link& link : plan.links)
        command += " && mkdir -p " + shellWord(link.place.parent_path().string()) + " && ln -sfn " +
                   shellWord(link.target.string()) + " " + shellWord(link.place.string());
    for (const fs::path& folder : plan.folders)
        command += " && mkdir -p -m 700 " + shellWord(folder.string());
    // Comes after the folders are made, as cp needs them. The braces make the alternatives one
    // step of the chain: an existing target or an absent source counts as success, while a failed
    // cp stops the launch.
    for (const LaunchPlan::Copy& copy : plan.copies)
        command += " && { [ -e " + shellWord(copy.to.string()) + " ] || [ ! -f " +
                   shellWord(copy.from.string()) + " ] || cp " + shellWord(copy.from.string()) +
                   " " + shellWord(copy.to.string()) + "; }";
    std::string program;
    // The contents are given to printf as an argument to '%s', not as its format, so percent signs
    // and backslashes in them are written unchanged.
    if (plan.start == LaunchPlan::Start::DosBox) {
        // A DOS game reads its response file; DOSBox its configuration.
        command += " && printf '%s' " + shellWord(plan.responseFile.content) + " > " +
                   shellWord(plan.responseFile.place.string()) +
                   " && conf=$(mktemp) && printf '%s' " + shellWord(plan.dosBoxConfiguration) +
                   " > \"$conf\"";
    }
    command += " && ";
    // env changes the variables for the started program alone; the player's shell keeps its own.
    if (!plan.environment.empty()) {
        command += "env";
        for (const EnvironmentChange& change : plan.environment)
            command += change.value ? " " + shellWord(change.name + "=" + *change.value)
                                    : " -u " + shellWord(change.name);
        command += " ";
    }
    command += shellWord(plan.program.string());
    for (const std::string& argument : plan.arguments)
        command += " " + shellWord(argument);
    // Not passed through shellWord, whose single quotes would keep the shell from expanding the
    // variable set above.
    if (plan.start == LaunchPlan::Start::DosBox)
        command += " -conf \"$conf\"";
    return command;
}
} // namespace platform
