// What a demo says of itself: its header read for the Demo rows, and the
// record beside it of the files it was recorded with, read back, compared
// with a launch's and taken again where the files are as they were.

#include "kept/DemoRecords.h"
#include "platform/Host.h"
#include "platform/files/ZipArchive.h"
#include "support/TestDrives.h"
#include "support/Wads.h"

#include <QtTest>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// Each value becomes one byte, so a header can be spelled in decimal. Zeros are kept because the
// string grows by characters and not from a C literal, which would end at the first zero.
std::string bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values)
        out += char(v);
    return out;
}

// Size and digest are taken from the file as it stands on drive C at this moment, so it must be
// put there first. file_size throws when it is missing. Rewriting the file afterwards leaves the
// returned entry as it was.
RecordedFile fileOf(const TestDrives& drives, const std::string& relative, const std::string& dos) {
    const fs::path host = drives.driveC() / relative;
    return {dos, std::uint64_t(fs::file_size(host)), platform::fileSha256(host, dos)};
}

} // namespace

// Qt Test calls each _data slot before the slot it is named after, which then runs once for each
// row with the columns fetched by name.
class DemoRecordsTest : public QObject {
    Q_OBJECT
private slots:
    void aDemoSaysWhatItHolds_data();
    void aDemoSaysWhatItHolds();
    void aRecordIsReadBackAsWritten();
    void whatDiffersIsSaid_data();
    void whatDiffersIsSaid();
    void onlyThePlayersRecordIsRead();
};

void DemoRecordsTest::aDemoSaysWhatItHolds_data() {
    QTest::addColumn<int>("game");
    QTest::addColumn<QByteArray>("header");
    QTest::addColumn<QString>("said");
    const int doom = int(GameId::Doom), doom2 = int(GameId::Doom2);
    // After the version byte 109 come skill, episode and map. Skill counts from zero, so 3 is
    // Ultra-Violence, and map 2 reads MAP02 for this game, with the episode unsaid. The last four
    // bytes mark the players present, here one.
    QTest::newRow("Doom II 1.9, MAP02, Ultra-Violence, alone")
        << doom2 << QByteArray::fromStdString(bytes({109, 3, 1, 2, 0, 0, 1, 0, 0, 1, 0, 0, 0}))
        << "MAP02, Ultra-Violence, 1 player";
    // The same layout names the map by episode here: 3 and 7 give E3M7. Three of the last four
    // bytes are set, hence 3 players.
    QTest::newRow("Doom, E3M7, a game of three")
        << doom << QByteArray::fromStdString(bytes({109, 2, 3, 7, 1, 0, 0, 0, 0, 1, 1, 1, 0}))
        << "E3M7, Hurt me plenty, 3 players";
    // No version byte here: the header starts at the skill, so 1, 2, 4 are skill, episode and map,
    // and four player bytes follow.
    QTest::newRow("Heretic, E2M4")
        << int(GameId::Heretic) << QByteArray::fromStdString(bytes({1, 2, 4, 1, 0, 0, 0}))
        << "E2M4, Yellowbellies-r-us, 1 player";
    // Skill 4, episode 1 and map 5 are followed by eight pairs of present and class: the first
    // player has class 0, the second class 2. The expected text ends after the map, so the row
    // leaves the wording of the rest open.
    QTest::newRow("Hexen, MAP05, two with their classes")
        << int(GameId::Hexen)
        << QByteArray::fromStdString(
               bytes({4, 1, 5, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}))
        << "MAP05, ";
    // Apart from the first byte the header is well formed, so only the version can be the reason
    // for the empty text.
    QTest::newRow("a version no Doom had")
        << doom2 << QByteArray::fromStdString(bytes({200, 3, 1, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0}))
        << "";
    // The two bytes are 109 and 3, a known version and a skill, and the header ends before its
    // episode.
    QTest::newRow("too short") << doom << QByteArray("\x6d\x03") << "";
    QTest::newRow("a skill past the list")
        << doom << QByteArray::fromStdString(bytes({109, 9, 1, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0}))
        << "";
}

void DemoRecordsTest::aDemoSaysWhatItHolds() {
    QFETCH(int, game);
    QFETCH(QByteArray, header);
    QFETCH(QString, said);
    const QString text = QString::fromStdString(demoHeaderText(GameId(game), header.toStdString()));
    // Every text starts with an empty string, so the rows that expect nothing need an exact
    // comparison. The others compare only the beginning, which leaves room for further details
    // after the players.
    if (said.isEmpty())
        QCOMPARE(text, QString());
    else
        QVERIFY2(text.startsWith(said), qPrintable(text));
}

void DemoRecordsTest::aRecordIsReadBackAsWritten() {
    TestDrives drives;
    platform::Host host{drives.map()};
    // These files must exist before the record is filled in, since fileOf reads their sizes and
    // digests from the drive.
    drives.put("MODS/A.WAD", wads::pwadOf({"MAP01", "THINGS"}));
    drives.put("MODS/B.DEH", "Patch File for DeHackEd v3.0\n");
    drives.put("MODS/W.WAD", wads::pwadOf({"MAP02", "THINGS"}));
    DemoRecord record;
    record.game = "doom2";
    // The IWAD is not on the drive: its size and digest only have to survive being written and
    // read. Sixty-four characters is the length of a SHA-256 in hex.
    record.iwad = {"freedoom2.wad", 28592816, std::string(64, 'a')};
    record.engine = "Crispy Doom";
    record.compatibility = "final";
    record.wad = fileOf(drives, "MODS/W.WAD", "C:\\MODS\\W.WAD");
    record.files = {fileOf(drives, "MODS/A.WAD", "C:\\MODS\\A.WAD"),
                    fileOf(drives, "MODS/B.DEH", "C:\\MODS\\B.DEH")};
    // Named in any letter case beside the demo, as DOS names go.
    drives.put("DEMOS/RUN1.LMP", "demo");
    drives.put("DEMOS/run1.txt", demoRecordText(record, "RUN1"));
    const auto back = recordBeside(drives.driveC() / "DEMOS/RUN1.LMP", host);
    QVERIFY(back);
    QCOMPARE(back->game, record.game);
    QVERIFY(back->iwad == record.iwad);
    QCOMPARE(back->engine, record.engine);
    QCOMPARE(back->compatibility, record.compatibility);
    QVERIFY(back->wad && *back->wad == *record.wad);
    QVERIFY(back->files == record.files);
    QVERIFY(demoDifferences(record, *back).empty());

    // Taken again: the files that are there as they were, in order; one
    // changed since is left out.
    drives.put("MODS/A.WAD", wads::pwadOf({"MAP03", "THINGS"}));
    // A.WAD now holds MAP03 where its recorded digest covers MAP01, so it drops out. The main WAD
    // comes back apart from the list, which keeps B.DEH alone.
    const auto [wad, files] = recordedFilesThere(*back, host);
    QCOMPARE(wad, "C:\\MODS\\W.WAD");
    QCOMPARE(files, std::vector<std::string>{"C:\\MODS\\B.DEH"});
    // No record, or not one: nothing.
    QVERIFY(!recordBeside(drives.driveC() / "MODS/A.WAD", host));
    drives.put("DEMOS/BAD.LMP", "demo");
    // A text file does lie beside this demo, but its section is [other], not the [demo] of the
    // records below.
    drives.put("DEMOS/BAD.TXT", "[other]\r\nx=1\r\n");
    QVERIFY(!recordBeside(drives.driveC() / "DEMOS/BAD.LMP", host));
    // Sizes of twenty digits, or of what is no number, are no size: the
    // record is read, never a failure of its own.
    for (const char* size : {"99999999999999999999", "12ab", "-5", ""}) {
        drives.put("DEMOS/ODD.LMP", "demo");
        drives.put("DEMOS/ODD.TXT",
                   std::string("[demo]\r\ngame=doom\r\niwad=doom.wad\r\niwadsize=") + size +
                       "\r\nfile=C:\\M\\A.WAD\r\nfilesize=" + size + "\r\n");
        const auto odd = recordBeside(drives.driveC() / "DEMOS/ODD.LMP", host);
        QVERIFY2(odd, size);
        // Twenty nines exceed the 64-bit maximum, 18446744073709551615. "12ab" must not pass as
        // 12, nor "-5" wrap round to a huge number. All give 0, and the file entry itself stays in
        // the list.
        QCOMPARE(odd->iwad.size, std::uint64_t(0));
        QCOMPARE(odd->files.at(0).size, std::uint64_t(0));
    }
    // Nineteen digits still fit in 64 bits and must come back exactly; a detour through a double
    // would lose the last ones.
    drives.put("DEMOS/ODD.TXT",
               "[demo]\r\ngame=doom\r\niwad=doom.wad\r\niwadsize=1234567890123456789\r\n");
    QCOMPARE(recordBeside(drives.driveC() / "DEMOS/ODD.LMP", host)->iwad.size,
             std::uint64_t(1234567890123456789ull));
}

void DemoRecordsTest::whatDiffersIsSaid_data() {
    QTest::addColumn<QString>("change");
    QTest::addColumn<QStringList>("said");
    // An empty change matches no branch in the test, so both records stay equal and no line may
    // come back.
    QTest::newRow("nothing") << "" << QStringList{};
    QTest::newRow("another IWAD") << "iwad"
                                  << QStringList{
                                         "recorded with the IWAD freedoom2.wad; this launch "
                                         "gives doom2.wad"};
    QTest::newRow("the same IWAD's name, other bytes")
        << "bytes" << QStringList{"freedoom2.wad of other bytes"};
    QTest::newRow("a file gone from Files")
        << "file" << QStringList{"recorded with A.WAD, B.DEH; this launch loads A.WAD"};
    QTest::newRow("the files in another order")
        << "order" << QStringList{"recorded with A.WAD, B.DEH; this launch loads B.DEH, A.WAD"};
    // Two files, the odd one and M3 to M299 make 300. Eight are named, which leaves 292 more. The
    // odd name is stored with a right-to-left override, U+202E, that must be gone from the
    // message.
    QTest::newRow("300 files, one that would turn its line around")
        << "many"
        << QStringList{"recorded with A.WAD, B.DEH, MAPinfo_hex.WAD, M3.WAD, M4.WAD, M5.WAD, "
                       "M6.WAD, M7.WAD and 292 more; this launch loads A.WAD, B.DEH"};
    // The full stop straight after the engine's name shows that no level is claimed for this
    // launch, which has none set.
    QTest::newRow("the same engine at another level")
        << "level"
        << QStringList{"recorded with Crispy Doom at compatibility final; this launch starts "
                       "Crispy Doom."};
    QTest::newRow("another engine, another level")
        << "engine"
        << QStringList{"recorded with Crispy Doom; this launch starts Woof! at compatibility mbf"};
}

void DemoRecordsTest::whatDiffersIsSaid() {
    QFETCH(QString, change);
    QFETCH(QStringList, said);
    DemoRecord recorded;
    recorded.game = "doom2";
    recorded.iwad = {"freedoom2.wad", 100, std::string(64, 'a')};
    recorded.engine = "Crispy Doom";
    recorded.files = {{"C:\\MODS\\A.WAD", 10, std::string(64, 'b')},
                      {"C:\\MODS\\B.DEH", 20, std::string(64, 'c')}};
    // Copied before any change, so each branch below alters one side only: "many" and "level"
    // change what was recorded, the others change this launch.
    DemoRecord now = recorded;
    if (change == "iwad")
        now.iwad = {"doom2.wad", 200, std::string(64, 'd')};
    else if (change == "bytes")
        now.iwad.sha256 = std::string(64, 'e');
    else if (change == "file")
        now.files.pop_back();
    else if (change == "order")
        std::swap(now.files[0], now.files[1]);
    else if (change == "many") {
        recorded.files.push_back({"C:\\MODS\\MAP\u202Einfo_hex.WAD", 30, std::string(64, 'f')});
        for (int i = 3; i < 300; ++i)
            recorded.files.push_back({"C:\\MODS\\M" + std::to_string(i) + ".WAD", 30, ""});
    } else if (change == "level") {
        recorded.compatibility = "final";
    } else if (change == "engine") {
        now.engine = "Woof!";
        now.compatibility = "mbf";
    }
    const std::vector<std::string> lines = demoDifferences(recorded, now);
    // The count comes first: a mismatch ends the test here, so the loop cannot index past the
    // lines. Each expected text need only be contained in its line.
    QCOMPARE(int(lines.size()), int(said.size()));
    for (int i = 0; i < said.size(); ++i)
        QVERIFY2(QString::fromStdString(lines[size_t(i)]).contains(said[i]),
                 lines[size_t(i)].c_str());
}

void DemoRecordsTest::onlyThePlayersRecordIsRead() {
    // A record others may write could say anything: it is not read.
    TestDrives drives;
    platform::Host host{drives.map()};
    DemoRecord record;
    record.game = "doom";
    record.iwad = {"doom.wad", 1, "x"};
    record.engine = "a DOS game";
    drives.put("DEMOS/OPEN.LMP", "demo");
    const fs::path place = drives.put("DEMOS/OPEN.txt", demoRecordText(record, "OPEN"));
    // Reading it once first shows that the record itself is good, so the refusal below can come
    // only from the added write permission.
    QVERIFY(recordBeside(drives.driveC() / "DEMOS/OPEN.LMP", host));
    fs::permissions(place, fs::perms::others_write, fs::perm_options::add);
    QVERIFY(!recordBeside(drives.driveC() / "DEMOS/OPEN.LMP", host));
}

QTEST_MAIN(DemoRecordsTest)
#include "tst_demorecords.moc"
