// Carrying out a launch plan: the response file and what the plan asks
// made, then the program started.

#include "platform/Host.h"

#include "platform/Failure.h"
#include "platform/engines/EngineWatch.h"
#include "platform/engines/RunFolders.h"
#include "platform/files/FilePlace.h"
#include "platform/files/PrivateFolder.h"
#include "platform/files/RegularFile.h"
#include "platform/files/TrustedPlace.h"

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

namespace {

// How a failure to start the launch's command begins.
std::string cannotStart(const std::string& commandLine) {
    return "Cannot start \"" + commandLine + "\"";
}

// Copies a file of the player's where nothing is yet; nothing to copy is
// no copy. What is there already is kept as it is.
// Copies an engine's settings where the copy is missing: only a file no
// other user can change (the file, a link to it and every folder on the
// way are the player's or root's), read from the file that was checked,
// and copied with no wider permissions than it has.
void copyWhereMissing(const LaunchPlan::Copy& copy, const std::string& commandLine) {
    std::error_code ec;
    // The engine's own file through any link of the player's to it; one
    // that leads nowhere is none.
    if (fs::symlink_status(copy.to, ec).type() != fs::file_type::not_found ||
        fs::status(copy.from, ec).type() == fs::file_type::not_found)
        return;
    struct stat checked {};
    struct stat link {};
    std::optional<OpenPlace> open = openToOtherUsers(copy.from, thePlayer(), &checked);
    if (!open && ::lstat(copy.from.c_str(), &link) == 0 && S_ISLNK(link.st_mode) &&
        link.st_uid != thePlayer() && link.st_uid != 0)
        open = OpenPlace{copy.from, "the link belongs to " + userName(link.st_uid),
                         "Keep a copy of your own in a folder of your own."};
    if (open)
        throw Failure(cannotStart(commandLine) + ": Own Settings starts from a copy of " +
                      copy.from.string() +
                      ", and Bolt Rig copies no settings that another user could change. " +
                      othersOwnership(copy.from) + open->text() + " Nothing was started.");
    // An engine's settings: a few dozen kilobytes.
    constexpr size_t maxCopied = 4 * 1024 * 1024;
    try {
        const fs::path file = fs::canonical(copy.from, ec);
        const int fd = openCheckedFile(ec ? copy.from : file, copy.from.string(), checked);
        struct stat st {};
        ::fstat(fd, &st);
        if (!S_ISREG(st.st_mode) || std::uint64_t(st.st_size) > maxCopied) {
            ::close(fd);
            throw Failure("Cannot read " + copy.from.string() +
                          ": it is no file of an engine's settings (a regular file of at most " +
                          std::to_string(maxCopied / 1024 / 1024) + " MiB).");
        }
        std::string content(size_t(st.st_size), '\0');
        size_t got = 0;
        while (got < content.size()) {
            const size_t more =
                readSome(fd, content.data() + got, content.size() - got, copy.from.string());
            if (more == 0)
                break;
            got += more;
        }
        ::close(fd);
        content.resize(got);
        createNewFile(copy.to, copy.to.string(), content, st.st_mode & 0777);
    } catch (const Failure& failure) {
        throw Failure(cannotStart(commandLine) + ": " + failure.what());
    }
}

// Makes the folder of a file kept in the launcher's own folders.
void makeKeptFolder(const PlannedFile& file) {
    if (file.kept)
        makeOwnFolder(file.place.parent_path(),
                      "Cannot write " + file.name + ": its folder cannot be written");
}

// This process's environment as "NAME=value" texts, with the changes
// made; empty when there are none (the program then inherits it as it is).
std::vector<std::string> environmentWith(const std::vector<EnvironmentChange>& changes) {
    if (changes.empty())
        return {};
    std::vector<std::string> environment;
    for (char** entry = environ; entry && *entry; ++entry) {
        const std::string text = *entry;
        const std::string name = text.substr(0, text.find('='));
        if (std::none_of(changes.begin(), changes.end(),
                         [&](const EnvironmentChange& change) { return change.name == name; }))
            environment.push_back(text);
    }
    for (const EnvironmentChange& change : changes)
        if (change.value)
            environment.push_back(change.name + "=" + *change.value);
    return environment;
}

// Makes a link in a folder of the launcher's own, replacing whatever was
// there under that name: the folder is the player's alone.
void makeLink(const LaunchPlan::Link& link) {
    makeOwnFolder(link.place.parent_path(), "Cannot give the engine " + link.target.string());
    std::error_code ec;
    if (fs::is_symlink(link.place, ec) && fs::read_symlink(link.place, ec) == link.target && !ec)
        return;
    fs::remove(link.place, ec);
    fs::create_symlink(link.target, link.place, ec);
    if (ec)
        throw Failure("Cannot give the engine " + link.target.string() + ": the link " +
                      link.place.string() + " cannot be made: " + ec.message() + ".");
}

} // namespace

void Host::createResponseFile(const PlannedFile& file) const {
    makeKeptFolder(file);
    platform::createIfMissing(file.place, file.name);
}

fs::path Host::makePlannedFiles(const LaunchPlan& plan) const {
    makeKeptFolder(plan.responseFile);
    if (plan.folderKept)
        makeOwnFolder(plan.folder, cannotStart(plan.commandLine) +
                                       ": others may add files to the game's folder, and "
                                       "Bolt Rig's own folder for it cannot be used");
    // The response file is made anew for every launch: it reaches the disk
    // once the game that reads it has started (carryOut).
    const fs::path response = replaceFile(plan.responseFile.place, plan.responseFile.name,
                                          plan.responseFile.content, Flush::Later);
    if (plan.newFile) {
        createNewFile(plan.newFile->place, plan.newFile->name, plan.newFile->content);
        // Made by another user since the launch was planned (while the player
        // read a message), in any letter case: the game might read theirs.
        if (const auto theirs = otherUsersFile(plan.newFile->place.parent_path(),
                                               plan.newFile->place.filename().string()))
            throw Failure(othersModemConfiguration(plan.commandLine, *theirs));
    }
    for (const LaunchPlan::Link& link : plan.links)
        makeLink(link);
    for (const fs::path& folder : plan.folders)
        makeOwnFolder(folder, cannotStart(plan.commandLine));
    for (const LaunchPlan::Copy& copy : plan.copies)
        copyWhereMissing(copy, plan.commandLine);
    // Written whole, never through a link.
    if (plan.demoRecord && !plan.demoRecord->content.empty()) {
        makeKeptFolder(*plan.demoRecord);
        replaceFile(plan.demoRecord->place, plan.demoRecord->name, plan.demoRecord->content);
    }
    return response;
}

void Host::startEngine(const LaunchPlan& plan, const std::vector<std::string>& arguments,
                       std::function<void(const EarlyStop&)> stoppedAtOnce,
                       std::function<void(const EngineEnd&)> ended) const {
    // An engine (or DOSBox) is watched for its first seconds: one that
    // stops at once, or says it cannot go on, is told, with what it
    // printed; and its end, whenever it comes.
    fs::path log = "/dev/null";
    try {
        log = newEngineLog(privateFolder());
    } catch (const Failure&) {
        // No folder of the launcher's own: the engine is watched, unheard.
    }
    // An engine that writes level statistics runs in a new folder of the
    // launch's own, where they are read back when it ends.
    fs::path folder = plan.folder;
    if (plan.folderOfItsOwn)
        try {
            folder = newRunFolder(plan.folder);
        } catch (const Failure& failure) {
            throw Failure(cannotStart(plan.commandLine) + ": " + failure.what() +
                          " Nothing was started.");
        }
    try {
        startWatched(
            plan.program, arguments, folder, log, watches_.get(),
            stoppedAtOnce ? std::move(stoppedAtOnce) : [](const EarlyStop&) {}, plan.failureWords,
            environmentWith(plan.environment), std::move(ended));
    } catch (const Failure& failure) {
        throw Failure(cannotStart(plan.commandLine) + ": " + plan.program.string() +
                      " cannot be started: " + failure.what() + ".");
    }
    ++programsStarted_;
}

void Host::carryOut(const LaunchPlan& plan, std::function<void(const EarlyStop&)> stoppedAtOnce,
                    std::function<void(const EngineEnd&)> ended) const {
    // The response file reaches the disk once what reads it has started
    // (or failed to): the start does not wait for the disk.
    struct FlushedAtEnd {
        fs::path file;
        ~FlushedAtEnd() { flushToDisk(file); }
    } const response{makePlannedFiles(plan)};

    switch (plan.start) {
    case LaunchPlan::Start::Nothing:
        return;
    case LaunchPlan::Start::Program:
        startEngine(plan, plan.arguments, std::move(stoppedAtOnce), std::move(ended));
        return;
    case LaunchPlan::Start::DosBox: {
        // Started with no shell in between, as an engine is: no character
        // in a path or an argument changes what runs.
        std::vector<std::string> arguments = plan.arguments;
        arguments.push_back("-conf");
        arguments.push_back(
            writePrivateFile(plan.privateFolder, "dosbox", ".conf", plan.dosBoxConfiguration)
                .string());
        startEngine(plan, arguments, std::move(stoppedAtOnce), std::move(ended));
        return;
    }
    }
}

} // namespace platform
