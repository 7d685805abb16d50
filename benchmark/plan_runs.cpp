// What a player waits for on the command line and when adding a mod again,
// each against its floor in the same rounds:
//   bench_plans --rounds N --boltrig PATH --work DIR --zip FILE
// - "boltrig --print-plan --game doom2" with 0, 1, 20 and 100 PWADs of 32
//   maps, whole processes, against reading the same files' lump
//   directories (open, header, directory, close) in this process;
// - the same with a 50 MB zip that was unpacked before (nothing to do but
//   to know it again), against the bare --print-plan;
// - the SHA-256 of that zip as the launcher makes it, against
//   "openssl dgst -sha256" of it.
// Prints "figure who milliseconds" lines for ./bench.
#include "mods/ModArchives.h"
#include "platform/Failure.h"
#include "platform/Host.h"
#include "platform/dos/DriveMap.h"
#include "platform/files/Sha256.h"

#include "MapsPwad.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

extern char** environ;
namespace fs = std::filesystem;

namespace {

double nowMs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// Runs a program to its end, its output thrown away; milliseconds.
double run(const std::vector<std::string>& words) {
    std::vector<char*> argv;
    for (const std::string& word : words)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const double start = nowMs();
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::cerr << "bench_plans: cannot start " << words[0] << "\n";
        std::exit(1);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double took = nowMs() - start;
    posix_spawn_file_actions_destroy(&actions);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::cerr << "bench_plans: " << words[0] << " " << words[1] << " failed\n";
        std::exit(1);
    }
    return took;
}

// The floor of a plan's work on its WADs: each one's directory read.
double readDirectories(const std::vector<std::string>& files) {
    const double start = nowMs();
    for (const std::string& file : files) {
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
        char header[12];
        if (fd < 0 || ::pread(fd, header, 12, 0) != 12) {
            std::cerr << "bench_plans: cannot read " << file << "\n";
            std::exit(1);
        }
        uint32_t count = 0, at = 0;
        std::memcpy(&count, header + 4, 4);
        std::memcpy(&at, header + 8, 4);
        std::vector<char> directory(size_t(count) * 16);
        if (::pread(fd, directory.data(), directory.size(), at) != ssize_t(directory.size())) {
            std::cerr << "bench_plans: cannot read " << file << "'s directory\n";
            std::exit(1);
        }
        ::close(fd);
    }
    return nowMs() - start;
}

double hashOf(const fs::path& file) {
    const double start = nowMs();
    platform::Sha256 hash;
    std::ifstream in(file, std::ios::binary);
    std::vector<char> buffer(1 << 20);
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
        hash.add(buffer.data(), size_t(in.gcount()));
    if (hash.hex().size() != 64)
        std::exit(1);
    return nowMs() - start;
}

void sample(const char* figure, const char* who, double ms) {
    std::printf("%s %s %.3f\n", figure, who, ms);
}

} // namespace

int main(int argc, char* argv[]) {
    int rounds = 15;
    std::string boltrig, zip, openssl = "/usr/bin/openssl";
    fs::path work;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--rounds")
            rounds = std::atoi(argv[i + 1]);
        else if (option == "--boltrig")
            boltrig = argv[i + 1];
        else if (option == "--work")
            work = argv[i + 1];
        else if (option == "--zip")
            zip = argv[i + 1];
    }
    if (boltrig.empty() || work.empty() || zip.empty() || rounds < 1) {
        std::cerr << "usage: bench_plans --rounds N --boltrig PATH --work DIR --zip FILE\n";
        return 2;
    }
    fs::create_directories(work / "mods");
    std::vector<std::string> wads;
    const std::string bytes = mapsPwad();
    for (int i = 0; i < 100; ++i) {
        const fs::path file = work / "mods" / ("MOD" + std::to_string(100 + i) + ".WAD");
        std::ofstream(file, std::ios::binary) << bytes;
        wads.push_back(file.string());
    }
    const std::vector<std::string> plan = {boltrig, "--print-plan", "--game", "doom2"};
    auto planWith = [&](size_t count) {
        std::vector<std::string> words = plan;
        words.insert(words.end(), wads.begin(), wads.begin() + long(count));
        return words;
    };
    // The zip is unpacked once, as Add... does (a plan writes nothing);
    // every round after finds it unpacked.
    try {
        const platform::Host host{platform::DriveMap(platform::DriveMap::defaultPrefix())};
        modFilesOfArchive(zip, zip, host);
    } catch (const platform::Failure& failure) {
        std::cerr << "bench_plans: " << failure.what() << "\n";
        return 1;
    }
    std::vector<std::string> withZip = plan;
    withZip.push_back(zip);
    run(withZip);

    for (int round = 0; round < rounds; ++round) {
        const double bare = run(plan);
        const double one = run(planWith(1)), twenty = run(planWith(20)),
                     hundred = run(planWith(100));
        const double read1 = readDirectories({wads.begin(), wads.begin() + 1});
        const double read20 = readDirectories({wads.begin(), wads.begin() + 20});
        const double read100 = readDirectories(wads);
        sample("plan20", "launcher", twenty);
        sample("plan20", "floor", bare + read20);
        sample("plan100", "launcher", hundred);
        sample("plan100", "floor", bare + read100);
        sample("planfile", "launcher", (hundred - one) / 99);
        sample("planfile", "floor", (read100 - read1) / 99);
        sample("zipagain", "launcher", run(withZip) - run(plan));
        sample("ziphash", "floor", run({openssl, "dgst", "-sha256", zip}));
        sample("ziphash", "launcher", hashOf(zip));
    }
    return 0;
}
