#include "platform/engines/WadDirectory.h"
#include "platform/files/LookOnce.h"
#include "platform/files/LookedFile.h"
#include "platform/files/RegularFile.h"
#include "support/Wads.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

// Looking at files as a plan does: each folder and file opened once a
// scope, and what was looked at is what is read, until the scope ends.
class LookedFileTest : public QObject {
    Q_OBJECT
private slots:
    void answersAsTheSystemDoes_data();
    void answersAsTheSystemDoes();
    void readsWhatItFirstLookedAtUntilTheScopeEnds();
    void pastTheKeptDescriptorsEachReadIsChecked();
};

namespace {

size_t openDescriptors() {
    size_t count = 0;
    for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        (void)entry;
        ++count;
    }
    return count;
}

std::string readAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void write(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

std::string mapsOf(const fs::path& wad) {
    const auto maps = platform::readWadMaps(wad);
    if (!maps)
        return "none";
    std::string text;
    for (const std::string& map : maps->maps)
        text += (text.empty() ? "" : " ") + map;
    return text;
}

// A folder of every kind of entry a path can lead to.
struct Places {
    QTemporaryDir dir;
    fs::path root;
    Places() : root(fs::canonical(dir.path().toStdString())) {
        fs::create_directories(root / "mods/deep");
        write(root / "mods/MOD.WAD", wads::pwadOf({"MAP01", "THINGS"}));
        write(root / "mods/deep/TINY.WAD", "IWAD");
        fs::create_symlink("MOD.WAD", root / "mods/link.wad");
        fs::create_directory_symlink(root / "mods/deep", root / "through");
        fs::create_symlink("gone.wad", root / "mods/dangling.wad");
        ::mkfifo((root / "mods/pipe").c_str(), 0600);
    }
};

} // namespace

void LookedFileTest::answersAsTheSystemDoes_data() {
    QTest::addColumn<QString>("relative");
    QTest::addColumn<QString>("whyNot"); // what a file's reading says
    QTest::newRow("a WAD") << "mods/MOD.WAD"
                           << "";
    QTest::newRow("a link to it") << "mods/link.wad"
                                  << "";
    QTest::newRow("through a linked folder") << "through/TINY.WAD"
                                             << "";
    QTest::newRow("a link to nothing") << "mods/dangling.wad"
                                       << "No such file or directory.";
    QTest::newRow("nothing there") << "mods/NONE.WAD"
                                   << "No such file or directory.";
    QTest::newRow("below a file") << "mods/MOD.WAD/x"
                                  << "Not a directory.";
    QTest::newRow("a folder") << "mods/deep"
                              << "it is a folder, not a file.";
    QTest::newRow("a folder, slash after") << "mods/deep/"
                                           << "it is a folder, not a file.";
    QTest::newRow("a linked folder, slash after") << "through/"
                                                  << "it is a folder, not a file.";
    QTest::newRow("a link, slash after") << "mods/link.wad/"
                                         << "Not a directory.";
    QTest::newRow("a pipe") << "mods/pipe"
                            << "it is a named pipe (FIFO), not a regular file.";
    QTest::newRow("dot dot after a link") << "through/../mods/MOD.WAD"
                                          << "No such file or directory.";
    QTest::newRow("dot") << "mods/./MOD.WAD"
                         << "";
    QTest::newRow("the root") << ""
                              << "it is a folder, not a file.";
}

void LookedFileTest::answersAsTheSystemDoes() {
    // Inside a scope, walked from the folders' descriptors, and outside,
    // each answer is what lstat, stat, canonical and a plain open say.
    QFETCH(QString, relative);
    QFETCH(QString, whyNot);
    Places places;
    const fs::path path = relative.isEmpty() ? fs::path("/") : places.root / relative.toStdString();
    for (const bool inScope : {false, true}) {
        std::optional<platform::LookOnce> scope;
        if (inScope)
            scope.emplace();
        for (int again = 0; again < 2; ++again) {
            struct stat expected {
            }, got{};
            const int lstatSaid = ::lstat(path.c_str(), &expected);
            const int lstatErrno = errno;
            QCOMPARE(platform::lookedLstat(path, &got), lstatSaid);
            if (lstatSaid == 0)
                QCOMPARE(got.st_ino, expected.st_ino);
            else
                QCOMPARE(errno, lstatErrno);
            const int statSaid = ::stat(path.c_str(), &expected);
            QCOMPARE(platform::lookedStat(path, &got), statSaid);
            if (statSaid == 0)
                QCOMPARE(got.st_ino, expected.st_ino);
            std::error_code ec, lookedEc;
            const fs::path real = fs::canonical(path, ec);
            QCOMPARE(platform::lookedCanonical(path, lookedEc).string(), real.string());
            QCOMPARE(bool(lookedEc), bool(ec));
            const auto file = platform::lookedFile(path);
            QCOMPARE(QString::fromStdString(file->whyNot()), whyNot);
            if (whyNot.isEmpty())
                QCOMPARE(file->head().substr(0, 4), readAll(path).substr(0, 4));
        }
    }
}

void LookedFileTest::readsWhatItFirstLookedAtUntilTheScopeEnds() {
    Places places;
    const fs::path wad = places.root / "mods/MOD.WAD";
    const fs::path other = places.root / "OTHER.WAD";
    write(other, wads::pwadOf({"MAP07", "THINGS", "MAP08", "THINGS"}));
    const size_t before = openDescriptors();
    {
        platform::LookOnce scope;
        QCOMPARE(mapsOf(wad), std::string("MAP01"));
        // Another file is put in its place (a rename, as an editor saves):
        // the plan goes on reading the file it checked.
        fs::rename(other, wad);
        QCOMPARE(mapsOf(wad), std::string("MAP01"));
        QCOMPARE(platform::fileHead(wad).bytes, std::string("PWAD"));
        QVERIFY(openDescriptors() > before);
    }
    QCOMPARE(openDescriptors(), before);
    QCOMPARE(mapsOf(wad), std::string("MAP07 MAP08"));
    // Outside a scope, a file held reads as it was looked at, and lets its
    // descriptor go with it.
    {
        const auto held = platform::lookedFile(wad);
        write(other, wads::pwadOf({"MAP09", "THINGS"}));
        fs::rename(other, wad);
        char header[4];
        QVERIFY(held->readAt(header, 4, 0));
        const std::string first = readAll(wad);
        QVERIFY(first.find("MAP09") != std::string::npos);
        std::string directory(32, '\0');
        QVERIFY(held->readAt(directory.data(), directory.size(), held->status().st_size - 32));
        QVERIFY(directory.find("MAP08") != std::string::npos);
    }
    QCOMPARE(openDescriptors(), before);
}

void LookedFileTest::pastTheKeptDescriptorsEachReadIsChecked() {
    // A scope keeps a bounded number of descriptors; a file past them is
    // opened again for each read, and read only while it is the same file.
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    constexpr int count = 400;
    for (int i = 0; i < count; ++i)
        write(root / ("W" + std::to_string(i) + ".WAD"),
              wads::pwadOf({"MAP" + std::to_string(10 + i % 90), "THINGS"}));
    const fs::path last = root / ("W" + std::to_string(count - 1) + ".WAD");
    const size_t before = openDescriptors();
    {
        platform::LookOnce scope;
        for (int i = 0; i < count; ++i)
            QCOMPARE(mapsOf(root / ("W" + std::to_string(i) + ".WAD")),
                     "MAP" + std::to_string(10 + i % 90));
        QVERIFY2(openDescriptors() <= before + 256, std::to_string(openDescriptors()).c_str());
        write(root / "NEW.WAD", wads::pwadOf({"MAP99", "THINGS"}));
        fs::rename(root / "NEW.WAD", last);
        // The same answers as first looked at...
        QCOMPARE(platform::fileHead(last).bytes, std::string("PWAD"));
        // ...and no bytes of what took its place.
        QCOMPARE(mapsOf(last), std::string("none"));
    }
    QCOMPARE(openDescriptors(), before);
    QCOMPARE(mapsOf(last), std::string("MAP99"));
}

QTEST_GUILESS_MAIN(LookedFileTest)
#include "tst_lookedfile.moc"
