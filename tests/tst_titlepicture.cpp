// A mod's title picture: the Doom picture format and Heretic's raw screen
// decoded pixel for pixel against a palette, broken pictures that are none,
// and which of the loaded files' lumps and palettes a launch shows.

#include "mods/TitlePicture.h"
#include "plan/ModPicture.h"
#include "support/FakeFacts.h"
#include "support/Wads.h"

#include <QtTest>

#include <string>

namespace {

using wads::doomPictureOf;
using wads::Post;
using wads::put16;
using wads::put32;

// A PLAYPAL whose colour i is (i, 255 - i, shade).
std::string playpal(int shade) {
    std::string out;
    for (int i = 0; i < 256; ++i) {
        out.push_back(char(i));
        out.push_back(char(255 - i));
        out.push_back(char(shade));
    }
    return out + std::string(768 * 13, '\0');
}

uint32_t colour(int i, int shade) {
    return uint32_t(i) << 16 | uint32_t(255 - i) << 8 | uint32_t(shade);
}

// The picture's pixels as "x,y=colour" for the ones any post covers.
QStringList covered(const TitlePicture& picture) {
    QStringList out;
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x)
            if (const uint32_t c = picture.pixels[size_t(y * picture.width + x)])
                out << QStringLiteral("%1,%2=%3").arg(x).arg(y).arg(c, 6, 16, QChar('0'));
    return out;
}

QString hex(uint32_t c) {
    return QStringLiteral("%1").arg(c, 6, 16, QChar('0'));
}

} // namespace

class TitlePictureTest : public QObject {
    Q_OBJECT
private slots:
    void aDoomPictureIsDecodedPixelForPixel();
    void aBrokenPictureIsNone_data();
    void aBrokenPictureIsNone();
    void hereticsTitleIsARawScreen();
    void theLastLoadedPictureAndPaletteAreShown();
};

void TitlePictureTest::aDoomPictureIsDecodedPixelForPixel() {
    const auto palette = firstPalette(playpal(7));
    QVERIFY(palette);
    QVERIFY(!firstPalette(std::string(767, '\0')));
    // Three columns of four rows: two posts, none, and one; then a tall
    // picture whose second post starts below its first (DeePsea's rule).
    const std::string lump = doomPictureOf(
        3, 4, {{{0, "\x01\x02"}, {3, "\x03"}}, {}, {{1, std::string("\x04\x05\x00", 3)}}});
    const auto picture = doomPicture(lump, *palette);
    QVERIFY(picture);
    QCOMPARE(picture->width, 3);
    QCOMPARE(picture->height, 4);
    QCOMPARE(covered(*picture),
             (QStringList{"0,0=" + hex(colour(1, 7)), "0,1=" + hex(colour(2, 7)),
                          "2,1=" + hex(colour(4, 7)), "2,2=" + hex(colour(5, 7)),
                          "0,3=" + hex(colour(3, 7)), "2,3=" + hex(colour(0, 7))}));
    const auto tall =
        doomPicture(doomPictureOf(1, 300, {{{250, "\x09"}, {20, "\x0a\x0b"}}}), *palette);
    QVERIFY(tall);
    QCOMPARE(covered(*tall),
             (QStringList{"0,250=" + hex(colour(9, 7)), "0,270=" + hex(colour(10, 7)),
                          "0,271=" + hex(colour(11, 7))}));
    QVERIFY(isPng("\x89PNG\r\n\x1a\n...."));
    QVERIFY(!isPng(lump));
}

void TitlePictureTest::aBrokenPictureIsNone_data() {
    QTest::addColumn<QByteArray>("lump");
    const std::string good = doomPictureOf(2, 4, {{{0, "\x01\x02"}}, {{2, "\x03\x04"}}});
    auto broken = [&](const char* name, std::string lump) {
        QTest::newRow(name) << QByteArray::fromStdString(lump);
    };
    broken("shorter than its header", good.substr(0, 6));
    broken("no columns", doomPictureOf(0, 4, {}));
    broken("wider than any screen", doomPictureOf(1025, 1, std::vector<std::vector<Post>>(1025)));
    broken("its column offsets cut off", good.substr(0, 12));
    std::string past = good;
    past[12] = char(0xf0); // the second column starts past the lump
    broken("a column past the lump", past);
    broken("a post past the height", doomPictureOf(1, 4, {{{3, "\x01\x02"}}}));
    broken("a post past the lump", good.substr(0, good.size() - 4));
    std::string endless = doomPictureOf(1, 4, {{{0, "\x01"}}});
    endless.pop_back(); // no 255 to end the column
    broken("a column with no end", endless);
    // Posts that each step one row: more posts than the column has rows.
    std::vector<Post> steps(6, Post{1, ""});
    broken("more posts than rows", doomPictureOf(1, 4, {steps}));
}

void TitlePictureTest::aBrokenPictureIsNone() {
    QFETCH(QByteArray, lump);
    QVERIFY(!doomPicture(lump.toStdString(), *firstPalette(playpal(0))));
}

void TitlePictureTest::hereticsTitleIsARawScreen() {
    std::string screen(64000, '\0');
    screen[0] = char(200);
    screen[319 * 1 + 320 * 199] = char(17);
    const auto picture = rawScreen(screen, *firstPalette(playpal(3)));
    QVERIFY(picture);
    QCOMPARE(picture->width, 320);
    QCOMPARE(picture->height, 200);
    QCOMPARE(hex(picture->pixels.front()), hex(colour(200, 3)));
    QCOMPARE(hex(picture->pixels.back()), hex(colour(17, 3)));
    QVERIFY(!rawScreen(screen.substr(1), *firstPalette(playpal(3))));
}

void TitlePictureTest::theLastLoadedPictureAndPaletteAreShown() {
    fake::FakeFacts facts;
    const std::string iwad = "/usr/share/games/doom/DOOM2.WAD";
    const std::string one = doomPictureOf(1, 1, {{{0, "\x05"}}});
    const std::string two = doomPictureOf(1, 1, {{{0, "\x06"}}});
    facts.lumps[iwad + ":PLAYPAL"] = playpal(1);
    facts.lumps["/c/MODS/A.WAD:TITLEPIC"] = one;
    facts.lumps["/c/MODS/B.WAD:TITLEPIC"] = two;
    facts.lumps["/c/MODS/C.WAD:PLAYPAL"] = playpal(2);
    auto shown = [&](const std::string& browsed, const std::vector<std::string>& files) {
        const auto picture = modPicture(GameId::Doom2, browsed, files, "C:\\GAME", facts);
        if (!picture)
            return QString("none");
        if (!picture->picture)
            return QString::fromStdString(picture->file + " png");
        return QString::fromStdString(picture->file + " ") + hex(picture->picture->pixels[0]);
    };
    // No mod, or none with a picture: the game's own.
    QCOMPARE(shown("", {}), "none");
    QCOMPARE(shown("", {"C:\\MODS\\NONE.WAD"}), "none");
    // The IWAD's colours; the last picture loaded; a later palette.
    QCOMPARE(shown("", {"C:\\MODS\\A.WAD"}), "A.WAD " + hex(colour(5, 1)));
    QCOMPARE(shown("C:\\MODS\\A.WAD", {"C:\\MODS\\B.WAD"}), "B.WAD " + hex(colour(6, 1)));
    QCOMPARE(shown("", {"C:\\MODS\\B.WAD", "C:\\MODS\\A.WAD", "C:\\MODS\\NONE.WAD"}),
             "A.WAD " + hex(colour(5, 1)));
    QCOMPARE(shown("", {"C:\\MODS\\C.WAD", "C:\\MODS\\A.WAD"}), "A.WAD " + hex(colour(5, 2)));
    // A patch has no picture; a PNG is shown as it is; a broken one is none.
    QCOMPARE(shown("", {"C:\\MODS\\A.WAD", "C:\\MODS\\A.DEH"}), "A.WAD " + hex(colour(5, 1)));
    facts.lumps["/c/MODS/P.WAD:TITLEPIC"] = "\x89PNG\r\n\x1a\nrest";
    QCOMPARE(shown("", {"C:\\MODS\\A.WAD", "C:\\MODS\\P.WAD"}), "P.WAD png");
    facts.lumps["/c/MODS/X.WAD:TITLEPIC"] = one.substr(0, 9);
    QCOMPARE(shown("", {"C:\\MODS\\A.WAD", "C:\\MODS\\X.WAD"}), "none");
    // No colours at all: no picture.
    facts.lumps.erase(iwad + ":PLAYPAL");
    QCOMPARE(shown("", {"C:\\MODS\\A.WAD"}), "none");
    // Heretic's TITLE is a raw screen.
    facts.lumps["/usr/share/games/doom/HERETIC.WAD:PLAYPAL"] = playpal(4);
    facts.lumps["/c/MODS/H.WAD:TITLE"] = std::string(64000, char(9));
    const auto heretic = modPicture(GameId::Heretic, "", {"C:\\MODS\\H.WAD"}, "C:\\GAME", facts);
    QVERIFY(heretic && heretic->picture);
    QCOMPARE(heretic->lump, std::string("TITLE"));
    QCOMPARE(hex(heretic->picture->pixels[31999]), hex(colour(9, 4)));
}

QTEST_GUILESS_MAIN(TitlePictureTest)
#include "tst_titlepicture.moc"
