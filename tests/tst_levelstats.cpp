// What engines write of the levels played: levelstat.txt lines and
// -statdump blocks, as tables of what they say and what is skipped; and
// the run folders they are written in, kept few, and read back safely.

#include "platform/Failure.h"
#include "platform/engines/LevelStats.h"
#include "platform/engines/RunFolders.h"

#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>
#include <fstream>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// "MAP01 s 734 0/1 0/1 0/0": the map, "s" for a secret exit or "-", the
// level time in hundredths, then kills, items and secrets.
QString described(const platform::LevelStats& level) {
    // The two-string form of arg fills %1 and %2 in one pass; each later arg then fills the lowest
    // marker still left, so the calls must stay in the order of the numbers.
    return QStringLiteral("%1 %2 %3 %4/%5 %6/%7 %8/%9")
        .arg(QString::fromStdString(level.map), level.secretExit ? "s" : "-")
        .arg(level.levelTime)
        .arg(level.kills)
        .arg(level.totalKills)
        .arg(level.items)
        .arg(level.totalItems)
        .arg(level.secrets)
        .arg(level.totalSecrets);
}

// Keeps the order in which the levels were read, so a row also checks order. The count of skipped
// entries is not part of the text and has to be compared apart.
QStringList describedAll(const platform::LevelStatsRead& read) {
    QStringList out;
    for (const platform::LevelStats& level : read.levels)
        out << described(level);
    return out;
}

} // namespace

// Qt Test runs the private slots in the order declared, and pairs a slot with the one of the same
// name ending in _data: that one fills a table, and the test runs once for each row. Renaming one
// of a pair without the other leaves the test with no data to fetch.
class LevelStatsTest : public QObject {
    Q_OBJECT
private slots:
    void levelStatLinesAreRead_data();
    void levelStatLinesAreRead();
    void statDumpBlocksAreRead_data();
    void statDumpBlocksAreRead();
    void runFoldersAreNewAndTheOldestCleared();
    void runsThatOthersMayWriteAreRefused();
    void whatARunLeftIsReadSafely();
};

// A row gives the raw text, the levels expected in the form of described(), and how many lines
// must be counted as skipped. The time expected is the first on the line, not the one in
// parentheses: 75:03.50 is 75 * 6000 + 350 = 450350 hundredths.
void LevelStatsTest::levelStatLinesAreRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<int>("skipped");
    QTest::newRow("Woof!'s line") << QByteArray("MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0\n")
                                  << QStringList{"MAP01 - 734 0/1 0/1 0/0"} << 0;
    // DSDA-Doom pads its counts to the widest and keeps minutes past 59.
    QTest::newRow("DSDA-Doom's padded line, over an hour in minutes")
        << QByteArray("E1M1 - 75:03.50 (80:01)  K: 12/40   I:  3/9    S: 1/2  \r\n")
        << QStringList{"E1M1 - 450350 12/40 3/9 1/2"} << 0;
    // With three parts the first is hours: 3600 + 2 * 60 + 3.45 = 3723.45 seconds, so 372345.
    QTest::newRow("hours") << QByteArray("MAP30 - 1:02:03.45 (2:00:00)  K: 1/1  I: 0/0  S: 0/0\n")
                           << QStringList{"MAP30 - 372345 1/1 0/0 0/0"} << 0;
    // The "s" after the map's name is taken off it and reported as the secret exit. The second
    // level's time is its own 40.11 seconds, not the 1:50 in parentheses.
    QTest::newRow("a secret exit, then the secret level")
        << QByteArray("E1M3s - 1:10.00 (1:10)  K: 5/5  I: 2/2  S: 3/3\n"
                      "E1M9 - 0:40.11 (1:50)  K: 0/2  I: 0/0  S: 0/1\n")
        << QStringList{"E1M3 s 7000 5/5 2/2 3/3", "E1M9 - 4011 0/2 0/0 0/1"} << 0;
    QTest::newRow("a last line cut short is skipped")
        << QByteArray("MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0\nMAP02 - 0:1")
        << QStringList{"MAP01 - 734 0/1 0/1 0/0"} << 1;
    // Seven are counted, since the two blank lines at the top are passed over without counting.
    // The others fail one each: plain junk, seconds above 59, no secrets, a suffix other than "s",
    // text after the secrets, one decimal instead of two, and a count too large for a 32-bit int.
    QTest::newRow("junk, blank lines and a bad time are skipped and counted")
        << QByteArray("\n   \nwhatever this is\n"
                      "MAP02 - 0:75.00 (0:75)  K: 0/1  I: 0/1  S: 0/0\n"
                      "MAP03 - 0:10.00 (0:10)  K: 0/1  I: 0/1\n"
                      "MAP99x - 0:10.00 (0:10)  K: 0/1  I: 0/1  S: 0/0\n"
                      "MAP04 - 0:10.00 (0:10)  K: 0/1  I: 0/1  S: 0/0 and more\n"
                      "MAP05 - 0:10.0 (0:10)  K: 0/1  I: 0/1  S: 0/0\n"
                      "MAP06 - 0:10.00 (0:10)  K: 99999999999/1  I: 0/1  S: 0/0\n")
        << QStringList() << 7;
    QTest::newRow("nothing") << QByteArray() << QStringList() << 0;
}

void LevelStatsTest::levelStatLinesAreRead() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, levels);
    QFETCH(int, skipped);
    // The text goes in as bytes, so line ends such as \r\n reach the reader unchanged.
    const platform::LevelStatsRead read = platform::readLevelStat(text.toStdString());
    QCOMPARE(describedAll(read), levels);
    QCOMPARE(read.skipped, skipped);
}

void LevelStatsTest::statDumpBlocksAreRead_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("levels");
    QTest::addColumn<int>("skipped");
    const QByteArray rule = "===========================================\n";
    // Builds one whole block for one player. The counts are passed as text because they come in
    // two forms, "0 / 1 (0%)" and a bare "0"; rule already ends in a newline.
    auto block = [&](const char* map, const char* time, const char* kills, const char* items,
                     const char* secrets) {
        return rule + map + "\n" + rule + "\n" + "Time: " + time + " (par: 0:30)\n\n" +
               "Player 1 (Green):\n\tKills: " + kills + "\n\tItems: " + items +
               "\n\tSecrets: " + secrets + "\n\n";
    };
    // These times have whole seconds only, so 0:07 becomes 700. A bare "0" reads as 0/0.
    QTest::newRow("one map") << block("MAP01", "0:07", "0 / 1 (0%)", "0 / 1 (0%)", "0")
                             << QStringList{"MAP01 - 700 0/1 0/1 0/0"} << 0;
    QTest::newRow("several maps, ExM8 among them")
        << block("E1M7", "2:30", "10 / 40 (25%)", "3 / 9 (33%)", "1 / 2 (50%)") +
               block("E1M8", "61:05", "14 / 14 (100%)", "0", "0")
        << QStringList{"E1M7 - 15000 10/40 3/9 1/2", "E1M8 - 366500 14/14 0/0 0/0"} << 0;
    // Another player's counts are not the player's.
    QTest::newRow("two players: the first one's")
        << rule + "MAP02\n" + rule +
               "\nTime: 1:00 (par: 1:30)\n\nPlayer 1 (Green):\n\tKills: 2 / 5 (40%)\n"
               "\tItems: 1 / 1 (100%)\n\tSecrets: 0 / 1 (0%)\nPlayer 2 (Indigo):\n\tKills: 3 / 5 "
               "(60%)\n"
               "\tItems: 0 / 1 (0%)\n\tSecrets: 1 / 1 (100%)\n\n"
        << QStringList{"MAP02 - 6000 2/5 1/1 0/1"} << 0;
    // The header of MAP04 ends the block of MAP03, which counts as one skipped and does not spoil
    // the block after it.
    QTest::newRow("a block with no counts is skipped")
        << rule + "MAP03\n" + rule + "\nTime: 0:07 (par: 0:30)\n\n" +
               block("MAP04", "0:09", "0", "0", "0")
        << QStringList{"MAP04 - 900 0/0 0/0 0/0"} << 1;
    QTest::newRow("a block cut short is skipped")
        << block("MAP01", "0:07", "0 / 1 (0%)", "0 / 1 (0%)", "0") + rule + "MAP02\n" + rule +
               "\nTime: 0:0"
        << QStringList{"MAP01 - 700 0/1 0/1 0/0"} << 1;
    // Nothing is counted here, unlike junk in levelstat.txt: text with no block header has no
    // block to skip.
    QTest::newRow("junk") << QByteArray("nothing like a statdump\n") << QStringList() << 0;
}

void LevelStatsTest::statDumpBlocksAreRead() {
    QFETCH(QByteArray, text);
    QFETCH(QStringList, levels);
    QFETCH(int, skipped);
    const platform::LevelStatsRead read = platform::readStatDump(text.toStdString());
    QCOMPARE(describedAll(read), levels);
    QCOMPARE(read.skipped, skipped);
}

void LevelStatsTest::runFoldersAreNewAndTheOldestCleared() {
    QTemporaryDir prefix;
    const fs::path runs = fs::path(prefix.path().toStdString()) / "runs";
    std::vector<fs::path> made;
    // Three folders more than are kept, so the first three made must be cleared.
    for (int i = 0; i < platform::keptRunFolders + 3; ++i) {
        made.push_back(platform::newRunFolder(runs));
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the next newRunFolder call looks for folders to clear.
        std::ofstream(made.back() / platform::LevelStatFileName) << "MAP01 - 0:07.34 (0:07)\n";
        // What the engine wrote for the player in the oldest: a screenshot.
        if (i == 0)
            std::ofstream(made.back() / "DOOM00.png") << "png";
    }
    // Each new, and the player's alone, with the folder holding them.
    for (const fs::path& folder : {runs, made.back()}) {
        // The word struct is needed because a function has the name stat too.
        struct stat st {};
        QVERIFY(::stat(folder.c_str(), &st) == 0);
        // The mask drops the file type bits and leaves the permissions to compare.
        QCOMPARE(int(st.st_mode & 0777), 0700);
    }
    // A path handed out twice would collapse in the set and make it smaller than the list.
    QCOMPARE(int(std::set<fs::path>(made.begin(), made.end()).size()), int(made.size()));
    // The newest are kept whole; of those before, the statistics went, and
    // the folder with them unless the player's screenshot is in it.
    const size_t cleared = made.size() - platform::keptRunFolders;
    // The folder just made counts among those kept. Indexes 0 to 2 lose their statistics; 1 and 2
    // are gone altogether, while 0 stays for its screenshot.
    for (size_t i = 0; i < made.size(); ++i) {
        const bool kept = i >= cleared;
        QCOMPARE(fs::exists(made[i] / platform::LevelStatFileName), kept);
        QCOMPARE(fs::exists(made[i]), kept || i == 0);
    }
    QVERIFY(fs::exists(made[0] / "DOOM00.png"));
}

void LevelStatsTest::runsThatOthersMayWriteAreRefused() {
    // Another user could put a link or a folder of theirs where the engine
    // writes: no run folder is made there.
    QTemporaryDir prefix;
    const fs::path runs = fs::path(prefix.path().toStdString()) / "runs";
    // The folder has to exist before the call, and its mode is set by chmod because the umask
    // would take bits from the one it is created with.
    fs::create_directory(runs);
    ::chmod(runs.c_str(), 0777);
    // Stays empty if nothing is thrown, so the check of the message fails in that case as well.
    QString refused;
    try {
        platform::newRunFolder(runs);
    } catch (const platform::Failure& failure) {
        refused = QString::fromUtf8(failure.what());
    }
    QVERIFY2(refused.startsWith("The engine's folder for this launch cannot be made: "),
             qPrintable(refused));
    // The refusal must come before anything is created in the folder.
    QVERIFY(fs::is_empty(runs));
}

void LevelStatsTest::whatARunLeftIsReadSafely() {
    using platform::LevelStatsWriting;
    QTemporaryDir prefix;
    const fs::path run = fs::path(prefix.path().toStdString());
    const fs::path file = run / platform::LevelStatFileName;
    // Nothing left, or an empty file (an engine ended before it wrote): no
    // statistics at all, which is not a level unfinished.
    QVERIFY(
        !platform::readRunStats(run, platform::LevelStatFileName, LevelStatsWriting::LevelStat));
    std::ofstream(file).flush();
    QVERIFY(
        !platform::readRunStats(run, platform::LevelStatFileName, LevelStatsWriting::LevelStat));
    // With None there are no statistics to look for, whatever lies in the folder.
    QVERIFY(!platform::readRunStats(run, "", LevelStatsWriting::None));

    std::ofstream(file) << "MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0\njunk\n";
    auto read =
        platform::readRunStats(run, platform::LevelStatFileName, LevelStatsWriting::LevelStat);
    QVERIFY(read);
    QCOMPARE(describedAll(*read), QStringList{"MAP01 - 734 0/1 0/1 0/0"});
    QCOMPARE(read->skipped, 1);

    // A -statdump file, in its own format.
    std::ofstream(run / platform::StatDumpFileName)
        << "===========================================\nMAP01\n"
           "===========================================\n\nTime: 0:07 (par: 0:30)\n\n"
           "Player 1 (Green):\n\tKills: 0 / 1 (0%)\n\tItems: 0 / 1 (0%)\n"
           "\tSecrets: 0\n\n";
    // Both files now lie in the same folder: the name picks the file and the last argument its
    // format. The 700 instead of 734 shows which one was read.
    read = platform::readRunStats(run, platform::StatDumpFileName, LevelStatsWriting::StatDump);
    QVERIFY(read);
    QCOMPARE(describedAll(*read), QStringList{"MAP01 - 700 0/1 0/1 0/0"});

    // Only the first MiB is read: the line cut there is skipped.
    {
        // The inner scope closes the stream, so all of the text is on disk before it is read.
        std::ofstream big(file, std::ios::trunc);
        const std::string line = "MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0\n";
        // Runs at least ten lines past the limit, so the cut falls inside the text.
        for (size_t written = 0; written < platform::maxLevelStatsSize + line.size() * 10;
             written += line.size())
            big << line;
    }
    read = platform::readRunStats(run, platform::LevelStatFileName, LevelStatsWriting::LevelStat);
    QVERIFY(read);
    const size_t perLine = std::string("MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0\n").size();
    // Whole division gives the lines that fit complete. At 47 bytes a line, 1048576 bytes hold
    // 22310 lines and the first 6 bytes of another.
    QCOMPARE(read->levels.size(), platform::maxLevelStatsSize / perLine);

    // Never through a link put in its place, never waiting on a pipe.
    fs::remove(file);
    // The target holds a good line, so following the link would give a level; only refusing the
    // link gives nothing.
    const fs::path elsewhere = run / "elsewhere.txt";
    std::ofstream(elsewhere) << "MAP01 - 0:07.34 (0:07)  K: 0/1  I: 0/1  S: 0/0\n";
    fs::create_symlink(elsewhere, file);
    QVERIFY(
        !platform::readRunStats(run, platform::LevelStatFileName, LevelStatsWriting::LevelStat));
    // Removes the link, not its target; mkfifo fails if the name is still taken.
    fs::remove(file);
    // No writer ever opens this pipe, so a plain blocking open would hang the test here rather
    // than fail it.
    QVERIFY(::mkfifo(file.c_str(), 0600) == 0);
    QVERIFY(
        !platform::readRunStats(run, platform::LevelStatFileName, LevelStatsWriting::LevelStat));
}

QTEST_MAIN(LevelStatsTest)
#include "tst_levelstats.moc"
