// A map's picture: its lumps found in a WAD (the map the engines play, its
// format), its lines read and fitted to a square, and drawn, with WADs and
// lumps the test makes, broken ones among them.

#include "launch/GamePicture.h"
#include "mods/MapDrawing.h"
#include "platform/engines/WadDirectory.h"
#include "support/Wads.h"

#include <QtTest>

#include <fstream>

namespace fs = std::filesystem;

namespace {

// A square room of 128 with a step across its middle (two-sided).
const std::vector<std::pair<int, int>> room = {{0, 0},   {128, 0}, {128, 128},
                                               {0, 128}, {0, 64},  {128, 64}};
// The numbers are indices into room: four walls from corner to corner, then the step from vertex 4
// at (0, 64) to vertex 5 at (128, 64). The true marks that line as two-sided.
const std::vector<wads::MapLineOf> roomLines = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 5, true}};

// Turns the lines into one string, so that a row can state them as text and a mismatch prints
// readably. The step, for one, becomes "0,0.5-1,0.5 faint".
QString linesText(const std::vector<MapLine>& lines) {
    QStringList out;
    for (const MapLine& line : lines)
        out << QStringLiteral("%1,%2-%3,%4%5")
                   .arg(line.x1)
                   .arg(line.y1)
                   .arg(line.x2)
                   .arg(line.y2)
                   .arg(line.oneSided ? "" : " faint");
    return out.join(' ');
}

} // namespace

// A slot ending in _data fills the table for the slot it is named after, which Qt Test then runs
// once per row.
class MapPictureTest : public QObject {
    Q_OBJECT
private slots:
    void linesAreFittedToTheSquare_data();
    void linesAreFittedToTheSquare();
    void theMapsLumpsAreFound_data();
    void theMapsLumpsAreFound();
    void aMapIsDrawnStrongAndFaint();
};

void MapPictureTest::linesAreFittedToTheSquare_data() {
    QTest::addColumn<bool>("hexen");
    // The column also takes "as doom", which damages nothing but has Hexen's lumps read in the
    // other format.
    QTest::addColumn<QString>("broken"); // "", "cut vertexes", "cut lines", "far vertex", "all far"
    QTest::addColumn<QString>("lines");  // "" for none
    // North up: the map's y grows upwards, the picture's downwards.
    const QString square = "0,1-1,1 1,1-1,0 1,0-0,0 0,0-0,1 0,0.5-1,0.5 faint";
    // The room is 128 each way, so x becomes x / 128 and y becomes 1 - y / 128: vertex (0, 0)
    // lands at 0,1 and the step at y 64 lands at 0.5.
    QTest::newRow("the Doom format") << false << "" << square;
    QTest::newRow("Hexen's format") << true << "" << square;
    // The room has vertices 0 to 5, so 99 names none. That line alone is dropped and the rest come
    // out as for a whole map.
    QTest::newRow("a line to a vertex the map lacks is left out")
        << false << "far vertex" << square;
    // Neither line has two known ends; 0 in the second is a real vertex, but one good end is not
    // enough. With no line left the result is empty, not a list of none.
    QTest::newRow("no line can be drawn") << false << "all far"
                                          << "";
    QTest::newRow("VERTEXES cut mid-vertex") << false << "cut vertexes"
                                             << "";
    QTest::newRow("LINEDEFS cut mid-line") << false << "cut lines"
                                           << "";
    QTest::newRow("Hexen's lines read as Doom's") << true << "as doom"
                                                  << "";
}

void MapPictureTest::linesAreFittedToTheSquare() {
    QFETCH(bool, hexen);
    QFETCH(QString, broken);
    QFETCH(QString, lines);
    // A copy, as a row may add to the lines or replace them while roomLines serves the other rows.
    std::vector<wads::MapLineOf> drawn = roomLines;
    if (broken == "far vertex")
        drawn.push_back({0, 99});
    if (broken == "all far")
        drawn = {{7, 8}, {99, 0}};
    auto [vertexes, linedefs] = wads::mapLumpsOf(room, drawn, hexen);
    // Six vertices of 4 bytes are 24, so one byte less leaves 23; five Doom lines of 14 bytes are
    // 70, and one less leaves 69. Neither is a whole number of records, and the lump is refused
    // instead of read up to the cut.
    if (broken == "cut vertexes")
        vertexes.pop_back();
    if (broken == "cut lines")
        linedefs.pop_back();
    // 5 lines of 16 bytes are 80, no whole number of 14-byte lines.
    const bool readAsHexen = broken == "as doom" ? false : hexen;
    const auto read = mapLines(vertexes, linedefs, readAsHexen);
    if (lines.isEmpty()) {
        QVERIFY(!read);
        return;
    }
    QVERIFY(read);
    QCOMPARE(linesText(*read), lines);
}

void MapPictureTest::theMapsLumpsAreFound_data() {
    QTest::addColumn<QString>("map");
    QTest::addColumn<QString>("format"); // "Doom", "Hexen", "UDMF", or "" for none
    QTest::addColumn<int>("vertices");
    QTest::newRow("a Doom map") << "MAP01"
                                << "Doom" << 6;
    // The first MAP02 has the room's 6 vertices. The second has two VERTEXES lumps, of 3 and then
    // 6, so the answer 3 shows both that the later map wins and that the first such lump inside it
    // is taken.
    QTest::newRow("the last of two of a name, as the engines play it") << "MAP02"
                                                                       << "Doom" << 3;
    QTest::newRow("a map with BEHAVIOR is Hexen's") << "MAP03"
                                                    << "Hexen" << 6;
    QTest::newRow("a TEXTMAP map is UDMF") << "MAP04"
                                           << "UDMF" << 0;
    // MAP05 has no VERTEXES of its own. Reading on into the MAP02 after it would give 3 vertices
    // here instead of 0.
    QTest::newRow("its lumps end at the next map") << "MAP05"
                                                   << "Doom" << 0;
    QTest::newRow("a lump that lies past the file's end") << "MAP06"
                                                          << "" << 0;
    QTest::newRow("a map it does not hold") << "MAP07"
                                            << "" << 0;
    QTest::newRow("no map's name") << "TITLEPIC"
                                   << "" << 0;
}

void MapPictureTest::theMapsLumpsAreFound() {
    QFETCH(QString, map);
    QFETCH(QString, format);
    QFETCH(int, vertices);
    const auto [vertexes, linedefs] = wads::mapLumpsOf(room, roomLines);
    const auto [three, threeLines] = wads::mapLumpsOf({{0, 0}, {1, 0}, {0, 1}}, {{0, 1}, {1, 2}});
    std::string wad =
        wads::pwad({{"MAP01", ""},          {"THINGS", ""},         {"LINEDEFS", linedefs},
                    {"VERTEXES", vertexes}, {"MAP02", ""},          {"THINGS", ""},
                    {"VERTEXES", vertexes}, {"MAP03", ""},          {"THINGS", ""},
                    {"LINEDEFS", linedefs}, {"VERTEXES", vertexes}, {"BEHAVIOR", "ACS"},
                    {"MAP04", ""},          {"TEXTMAP", "x"},       {"ENDMAP", ""},
                    {"MAP05", ""},          {"THINGS", ""},         {"MAP02", ""},
                    {"THINGS", ""},         {"VERTEXES", three},    {"VERTEXES", vertexes},
                    {"MAP06", ""},          {"VERTEXES", "lies"}});
    // MAP06's VERTEXES says it is 4 bytes at an offset past the end.
    const size_t directory = wad.size() - 16;
    // Little-endian, these bytes are the offset 16777215, far beyond this small file. The length 4
    // is given because the literal holds a zero byte: without it the string would stop at 3 bytes
    // and the entry would shrink.
    wad.replace(directory, 4, std::string("\xff\xff\xff\x00", 4));
    QTemporaryDir dir;
    const fs::path file = fs::path(dir.path().toStdString()) / "maps.wad";
    // The stream is a temporary, so the file is flushed and closed by the end of this statement,
    // before it is read.
    std::ofstream(file, std::ios::binary) << wad;
    const auto lumps = platform::readMapLumps(file, map.toStdString());
    if (format.isEmpty()) {
        QVERIFY(!lumps);
        return;
    }
    QVERIFY(lumps);
    const char* formats[] = {"Doom", "Hexen", "UDMF"};
    // The format's enum value is used as an index, so the names above must stand in the enum's
    // order.
    QCOMPARE(formats[int(lumps->format)], format);
    QCOMPARE(int(lumps->vertexes.size() / 4), vertices);
}

void MapPictureTest::aMapIsDrawnStrongAndFaint() {
    const auto [vertexes, linedefs] = wads::mapLumpsOf(room, roomLines);
    const auto lines = mapDrawing(vertexes, linedefs, false);
    QVERIFY(lines);
    // The strength of a line is read from the alpha channel, as the picture's background is
    // transparent.
    const QImage image = mapImage(*lines, 100, Qt::white);
    QCOMPARE(image.size(), QSize(100, 100));
    // A wall, the step across the middle fainter, nothing inside the room.
    // (Drawn smooth: a line's strength is the most of the rows it covers.)
    auto across = [&](int y) {
        // Column 50 is midway between the side walls, so neither of them is measured. It reads the
        // rows above and below too, so y must be 1 to 98.
        return std::max({qAlpha(image.pixel(50, y - 1)), qAlpha(image.pixel(50, y)),
                         qAlpha(image.pixel(50, y + 1))});
    };
    // In a picture of 100 rows the top wall is near row 2 and the step at row 50; row 25 is
    // halfway between them, where nothing is drawn.
    const int wall = across(2), step = across(50), inside = across(25);
    QVERIFY2(wall > 120, qPrintable(QString::number(wall)));
    // The step must be visible yet under half the wall's strength: with a wall of 200, anything
    // from 21 to 99 passes.
    QVERIFY2(step > 20 && step < wall / 2, qPrintable(QString::number(step)));
    QCOMPARE(inside, 0);
}

QTEST_MAIN(MapPictureTest)
#include "tst_mappicture.moc"
