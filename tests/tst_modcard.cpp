// "boltrig --print-card" run as a program over a test's prefix: the card of
// a zip archive with its text file, its title picture and a map's picture
// written as PNG files and compared with the pixels expected, and the
// reasons it gives instead; nothing else is written.

#include "mods/ModArchives.h"
#include "platform/Host.h"
#include "support/Archives.h"
#include "support/FileTree.h"
#include "support/PrinterRun.h"
#include "support/TestDrives.h"
#include "support/Wads.h"

#include <QImage>
#include <QtTest>

namespace fs = std::filesystem;

namespace {

// The mod's palette: colour i is (i, 255 - i, 40).
std::string palette() {
    std::string out;
    // Three bytes a colour, so the loop fills one palette of 768 bytes. Above 127 char(i) may be
    // negative, but the byte stored is the same.
    for (int i = 0; i < 256; ++i)
        out += {char(i), char(255 - i), char(40)};
    // PLAYPAL holds 14 palettes in a row. Only the first gets colours here and the other 13 stay
    // black, so a reader that took a later one would fail the pixel comparison.
    return out + std::string(768 * 13, '\0');
}

// Must keep the same formula as palette(), since the test compares the written PNG with what this
// returns.
QRgb colour(int i) {
    return qRgb(i, 255 - i, 40);
}

// A TITLEPIC of 320x200 whose pixel (x, y) is colour (x + y) % 256.
std::string titlepic() {
    // Each column is one post from row 0 over the full 200 rows, so the picture has no transparent
    // gaps.
    std::vector<std::vector<wads::Post>> columns;
    for (int x = 0; x < 320; ++x) {
        std::string pixels;
        for (int y = 0; y < 200; ++y)
            pixels += char((x + y) % 256);
        columns.push_back({{0, pixels}});
    }
    return wads::doomPictureOf(320, 200, columns);
}

// A WAD with one map in each format. Lump order matters: the lumps after a map's marker belong to
// it, so MAP01 owns THINGS to VERTEXES, and TEXTMAP directly after MAP02 is what makes that one
// UDMF.
std::string tropicalWad() {
    // A square of 256 units with four walls, numbered by vertex index. The fifth line, from (0,
    // 128) to (256, 128), is the flagged one and is the step expected in grey halfway up.
    const auto [vertexes, linedefs] =
        wads::mapLumpsOf({{0, 0}, {256, 0}, {256, 256}, {0, 256}, {0, 128}, {256, 128}},
                         {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5, true}});
    // The 10 zero bytes of THINGS are exactly one entry of the Doom format.
    return wads::pwad({{"PLAYPAL", palette()},
                       {"TITLEPIC", titlepic()},
                       {"DEHACKED", "Patch File for DeHackEd v3.0\n[STRINGS]\n"
                                    "HUSTR_1 = MAP01: Beach Head\n"},
                       {"COMPLVL", "boom"},
                       {"MAP01", ""},
                       {"THINGS", std::string(10, '\0')},
                       {"LINEDEFS", linedefs},
                       {"VERTEXES", vertexes},
                       {"MAP02", ""},
                       {"TEXTMAP", "namespace = \"zdoom\";"},
                       {"ENDMAP", ""}});
}

// The title runs on to a line with no label, which the card has to join into "Tropical Dynamite".
const std::string tropicalText = "Advanced engine needed  : Boom-compatible\r\n"
                                 "Title                   : Tropical\r\n"
                                 "                          Dynamite\r\n"
                                 "Author                  : A. Mapper\r\n"
                                 "Description             : Two maps on an island.\r\n";

struct Printed {
    int status = -1;
    QStringList lines;
};

// Output ending in a newline leaves an empty last string after the split, which is why the
// expected card ends with "".
Printed printCard(const TestDrives& drives, const QStringList& arguments) {
    const PrinterRun run = runPrinter(QStringLiteral(BOLTRIG_PROGRAM), drives,
                                      QStringList{"--print-card"} + arguments);
    return {run.status, QString::fromUtf8(run.out).split('\n')};
}

} // namespace

class ModCardTest : public QObject {
    Q_OBJECT
private slots:
    void theCardOfAZipWithItsText();
    // Qt Test calls the function with the _data suffix first, then the test of the same name once
    // for each row.
    void whatCannotBePrintedIsTold_data();
    void whatCannotBePrintedIsTold();
};

void ModCardTest::theCardOfAZipWithItsText() {
    TestDrives drives;
    // Drive Z: the whole system, as the drive map makes it, reaches what
    // archives are unpacked to.
    fs::create_directory_symlink("/", drives.prefix() / "dosdevices/z:");
    const fs::path zip = drives.driveC() / "MODS/tropdyn.zip";
    fs::create_directories(zip.parent_path());
    QVERIFY(archives::make(zip, {{"TROPDYN.WAD", tropicalWad()}, {"tropdyn.txt", tropicalText}}));
    // Unpacked once, as Extras' Add... does; the card reads it from there.
    const platform::Host host(drives.map());
    const std::vector<fs::path> unpacked = modFilesOfArchive(zip, "tropdyn.zip", host);
    // Stops the test before front() is called on an empty list below.
    QCOMPARE(unpacked.size(), size_t(1));
    // Listed after the unpacking and before the run, so a difference later can only come from the
    // printer.
    const QStringList before = below(drives.root());
    const QString picture = QString::fromStdString((drives.root() / "title.png").string());
    const QString map = QString::fromStdString((drives.root() / "map01.png").string());

    // --map takes two values, the map and the file to write. The map is given in lower case
    // although the lump is MAP01.
    const Printed printed = printCard(drives, {"--game", "doom2", "--picture", picture, "--map",
                                               "map01", map, QString::fromStdString(zip)});
    QVERIFY2(printed.status == 0, qPrintable(printed.lines.join('\n')));
    // Drive Z: is linked to /, so a path /a/b is Z:\a\b to the card.
    const QString dos = "Z:" + QString::fromStdString(unpacked.front().string()).replace('/', '\\');
    QCOMPARE(
        printed.lines,
        QStringList({"Title: Tropical Dynamite", "Author: A. Mapper", "Game: Doom II",
                     "File: tropdyn.zip: TROPDYN.WAD  (" + dos + ")",
                     "Text file: " + QString::fromStdString(
                                         (unpacked.front().parent_path() / "tropdyn.txt").string()),
                     "Description: Two maps on an island.", "Picture: TITLEPIC of TROPDYN.WAD",
                     "Maps: 2", "Map: MAP01  Beach Head  (TROPDYN.WAD, Doom format)",
                     "Map: MAP02  (TROPDYN.WAD, UDMF)",
                     "Needs: Boom-compatible, as its text file says (Advanced engine needed)",
                     "Needs: TROPDYN.WAD has a DEHACKED lump: Chocolate Doom applies it only when "
                     "told, and is told; the other engines apply it by themselves.",
                     "Needs: TROPDYN.WAD is made for compatibility level \"boom\" (its "
                     "COMPLVL lump): Woof! or DSDA-Doom start at that level; the others "
                     "may not play it as made.",
                     "Needs: TROPDYN.WAD's MAP02 is in the UDMF format, which no engine "
                     "Bolt Rig knows plays: it is never warped to.",
                     "Played: not yet", ""}));

    // The title picture at its own size in the mod's colours, pixel for pixel.
    const QImage title(picture);
    QCOMPARE(title.size(), QSize(320, 200));
    // The sums wrap at 256: (319, 0) gives colour 63, (17, 123) gives 140 and (319, 199), 518 in
    // all, gives 6. The mask drops the alpha byte.
    for (const QPoint at : {QPoint(0, 0), QPoint(319, 0), QPoint(17, 123), QPoint(319, 199)})
        QCOMPARE(title.pixel(at) & 0xffffff, colour((at.x() + at.y()) % 256) & 0xffffff);
    // The map: its walls black on white, the step across it grey, its
    // inside white.
    const QImage drawn(map);
    QCOMPARE(drawn.size(), QSize(512, 512));
    // Looks at the row asked for and one on either side, so a line drawn a pixel off is still
    // found. y must stay at least 1 from the edges.
    auto darkest = [&](int x, int y) {
        int value = 255;
        for (int dy = -1; dy <= 1; ++dy)
            value = std::min(value, qGray(drawn.pixel(x, y + dy)));
        return value;
    };
    // Column 256 is the middle of the picture: row 2 meets the top wall, row 256 the step, and row
    // 128 the empty floor between them.
    QVERIFY2(darkest(256, 2) < 110, qPrintable(QString::number(darkest(256, 2))));
    QVERIFY(darkest(256, 256) > darkest(256, 2) && darkest(256, 256) < 235);
    QCOMPARE(darkest(256, 128), 255);
    // Nothing else was written.
    QStringList expected = before;
    expected << "map01.png"
             << "title.png";
    // Both lists are sorted, so the order in which folders are read does not matter.
    expected.sort();
    QStringList after = below(drives.root());
    after.sort();
    QCOMPARE(after, expected);
}

void ModCardTest::whatCannotBePrintedIsTold_data() {
    QTest::addColumn<QStringList>("arguments"); // FILE stands for the WAD
    QTest::addColumn<QString>("said");
    QTest::newRow("a PK3 package")
        << QStringList{"--game", "doom2", "PK3"} << "Refused: Cannot add ";
    QTest::newRow("a map it does not hold")
        << QStringList{"--game", "doom2", "--map", "MAP09", "out.png", "FILE"}
        << "Refused: The files hold no map MAP09.";
    QTest::newRow("a UDMF map's picture")
        << QStringList{"--game", "doom2", "--map", "MAP02", "out.png", "FILE"}
        << "Refused: MAP02 is in the UDMF format: Bolt Rig draws no picture of it.";
    // PLAIN.WAD holds nothing but a DEMO1 lump.
    QTest::newRow("no title picture to write")
        << QStringList{"--game", "doom2", "--picture", "out.png", "PLAIN"}
        << "Refused: The files have no title picture to write to ";
    QTest::newRow("no game named or told")
        << QStringList{"PLAIN"} << "Refused: --print-card needs --game";
}

void ModCardTest::whatCannotBePrintedIsTold() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, said);
    TestDrives drives;
    drives.put("MODS/TROPDYN.WAD", tropicalWad());
    drives.put("MODS/PLAIN.WAD", wads::pwadOf({"DEMO1"}));
    QVERIFY(
        archives::make(drives.driveC() / "MODS/tropdyn.pk3", {{"maps/MAP01.wad", tropicalWad()}}));
    const QString mods = QString::fromStdString((drives.driveC() / "MODS").string());
    // The rows are built before any test drive exists, so they name files by placeholder. The real
    // paths are put in here, by reference, before the run.
    for (QString& argument : arguments) {
        if (argument == "FILE")
            argument = mods + "/TROPDYN.WAD";
        else if (argument == "PLAIN")
            argument = mods + "/PLAIN.WAD";
        else if (argument == "PK3")
            argument = mods + "/tropdyn.pk3";
        else if (argument == "out.png")
            argument = QString::fromStdString((drives.root() / "out.png").string());
    }
    const Printed printed = printCard(drives, arguments);
    QCOMPARE(printed.status, 1);
    // Only the start is compared, as some refusals go on with a path that differs on each run. It
    // has to be the first line printed.
    QVERIFY2(printed.lines.first().startsWith(said), qPrintable(printed.lines.join('\n')));
    // Holds for the rows that name out.png too: a refusal leaves no picture behind.
    QVERIFY(!fs::exists(drives.root() / "out.png"));
}

QTEST_MAIN(ModCardTest)
#include "tst_modcard.moc"
