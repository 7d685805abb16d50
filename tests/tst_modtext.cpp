// The text file that comes with a mod: its template's fields, its code
// page, and where it is found (beside the WAD, in the archive it came in,
// in a WADINFO lump), with files the test makes.
#include "mods/ModText.h"
#include "platform/TextCodes.h"
#include "support/Wads.h"

#include <QtTest>

#include <fstream>
#include <sys/stat.h>

namespace fs = std::filesystem;

namespace {

// A text as the idgames archive asks for it, the lines given in its middle.
std::string templated(const std::string& middle) {
    // The middle lands between a closing rule and the "* Play Information *" heading, so a
    // Description given last in it has to stop at that heading. The fields around it are the same
    // in each text made here, and theTemplatesFieldsAreRead checks three of them.
    return "===========================================================================\r\n"
           "Advanced engine needed  : Boom-compatible\r\n"
           "Primary purpose         : Single play\r\n"
           "===========================================================================\r\n" +
           middle +
           "\r\n* Play Information *\r\n\r\n"
           "Game                    : Doom 2\r\n"
           "Map #                   : MAP01-MAP32\r\n";
}

void write(const fs::path& file, const std::string& bytes) {
    // Tests name files in folders that do not exist yet. A folder that is already there is no
    // error, so several files can share one.
    fs::create_directories(file.parent_path());
    // Binary mode keeps CR, LF and NUL bytes as given. The stream is a temporary, so it is flushed
    // and closed at the end of this statement and the file is whole before anything reads it.
    std::ofstream(file, std::ios::binary) << bytes;
}

} // namespace

// Qt Test pairs each slot ending in _data with the slot of the same name without it: the first
// fills a table, the second runs once for each row. A new row therefore needs no new slot, but a
// renamed test needs both names changed.
class ModTextTest : public QObject {
    Q_OBJECT
private slots:
    void theTemplatesFieldsAreRead_data();
    void theTemplatesFieldsAreRead();
    void dosTextBecomesUtf8_data();
    void dosTextBecomesUtf8();
    void theTextIsFoundWhereModsKeepIt_data();
    void theTextIsFoundWhereModsKeepIt();
    void aPipeInTheTextsPlaceIsNone();
    void aLongTextIsCut();
};

void ModTextTest::theTemplatesFieldsAreRead_data() {
    // Column names and types must match the QFETCH lines of the test. Plain string literals in the
    // rows are stored as QString, so a text column has to be a QString too.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("fields"); // title, author, date, description
    // An empty field (Email Address) and one that is not asked for (Filename) stand between the
    // wanted ones and must not leak into them.
    QTest::newRow("the usual template")
        << QString::fromStdString(templated("Title                   : Tropical Dynamite\r\n"
                                            "Filename                : tropdyn.wad\r\n"
                                            "Release date            : 12 March 2021\r\n"
                                            "Author                  : A. Mapper\r\n"
                                            "Email Address           : \r\n"
                                            "\r\n"
                                            "Description             : Thirty-two maps on an "
                                            "island.\r\n"))
        << QStringList{"Tropical Dynamite", "A. Mapper", "12 March 2021",
                       "Thirty-two maps on an island."};
    // An indented line carries on the value above it, joined by one space: "The Lost Episodes of"
    // and "Doom" become one title. The same holds for Authors, which is read as the author.
    QTest::newRow("a two-line Title is one title")
        << QString::fromStdString(templated("Title                   : The Lost Episodes of\r\n"
                                            "                          Doom\r\n"
                                            "Authors                 : One, and\r\n"
                                            "                          Two\r\n"))
        << QStringList{"The Lost Episodes of Doom", "One, and Two", "", ""};
    // The Description runs on to the next field, its paragraphs kept; a
    // line of it with a colon is still the Description.
    QTest::newRow("a Description of paragraphs")
        << QString::fromStdString(templated("Title                   : Isle\r\n"
                                            "Description             : First line,\r\n"
                                            "                          second line.\r\n"
                                            "\r\n"
                                            "Note: not a field of its own.\r\n"
                                            "\r\n"
                                            "Additional Credits to   : Everyone\r\n"))
        << QStringList{"Isle", "", "", "First line, second line.\nNote: not a field of its own."};
    // The indented "more words" still belongs to the Description, while the row of equals signs
    // closes it, so the free text below is dropped.
    QTest::newRow("a rule ends the Description")
        << "Title: Short\nDescription: Words\n  more words\n=====================\nFree text "
           "after the rule.\n"
        << QStringList{"Short", "", "", "Words more words"};
    // Spaces before the colon mark "Cheats used" as a field even though its name is unknown.
    // "Note:" in the row of paragraphs has none and stays part of the Description.
    QTest::newRow("an aligned field the template does not know ends it too")
        << "Title      : T\nDescription: D\nCheats used      : none\n"
        << QStringList{"T", "", "", "D"};
    // The second Title is dropped together with its indented line; the result is neither "Second"
    // nor "First runs on nothing".
    QTest::newRow("the first of a field counts")
        << "Title : First\nTitle : Second\n  runs on nothing\n"
        << QStringList{"First", "", "", ""};
    // A colon alone does not make a field: "By me" is no name from the template, so all four
    // values stay empty.
    QTest::newRow("no template: no fields") << "Just some words about the mod.\nBy me: in 1996.\n"
                                            << QStringList{"", "", "", ""};
    // If a lone CR did not end a line, the whole text would be one line and Author would be
    // swallowed by Title.
    QTest::newRow("lines ended by a CR alone")
        << "Title : Mac\rAuthor : Old\r  Timer\r" << QStringList{"Mac", "Old Timer", "", ""};
    // A Title runs on over indented lines but not over this one, unlike a Description, which takes
    // unindented lines as well.
    QTest::newRow("an unindented line ends a Title") << "Title : One\nTwo\n"
                                                     << QStringList{"One", "", "", ""};
}

void ModTextTest::theTemplatesFieldsAreRead() {
    QFETCH(QString, text);
    QFETCH(QStringList, fields);
    const ModTextFields read = idgamesFields(text.toStdString());
    QCOMPARE(QString::fromStdString(read.title), fields[0]);
    QCOMPARE(QString::fromStdString(read.author), fields[1]);
    QCOMPARE(QString::fromStdString(read.releaseDate), fields[2]);
    QCOMPARE(QString::fromStdString(read.description), fields[3]);
    // Only texts made by templated() carry these fields. The short handwritten rows lack them, so
    // the checks are skipped there.
    if (text.contains("Advanced engine needed")) {
        QCOMPARE(read.advancedEngine, std::string("Boom-compatible"));
        QCOMPARE(read.primaryPurpose, std::string("Single play"));
        QCOMPARE(read.game, std::string("Doom 2"));
    }
}

void ModTextTest::dosTextBecomesUtf8_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::newRow("ASCII") << QByteArray("plain\r\n") << "plain\r\n";
    // These bytes are well-formed UTF-8 and must pass unchanged; read as code page 437 they would
    // turn into other characters.
    QTest::newRow("UTF-8 stays") << QByteArray("caf\xc3\xa9 \xe2\x96\x88") << "café █";
    // 0x82 cannot begin a UTF-8 character, so the text is taken as code page 437, where 0x82 is é
    // and 0x9c is £.
    QTest::newRow("code page 437") << QByteArray("caf\x82 \xdb\xb0 \x9c") << "café █░ £";
    // 0xC0 0xAF would be a two-byte spelling of "/", which UTF-8 forbids. Both bytes are then read
    // by the code page, one character each.
    QTest::newRow("an overlong form is no UTF-8") << QByteArray("\xc0\xaf") << "└»";
    // The length is given because a QByteArray made from a bare literal ends at its first NUL. 15
    // is 4 letters, the end mark, 2 NULs, 7 letters and the literal's own closing NUL.
    QTest::newRow("the DOS end mark ends it")
        << QByteArray("text\x1a\x00\x00garbage", 15) << "text";
    QTest::newRow("NUL bytes are left out") << QByteArray("a\0b", 3) << "ab";
}

void ModTextTest::dosTextBecomesUtf8() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    // toStdString copies by size, so the NUL bytes of the last two rows reach the conversion.
    QCOMPARE(QString::fromStdString(platform::dosTextAsUtf8(bytes.toStdString())), text);
}

void ModTextTest::theTextIsFoundWhereModsKeepIt_data() {
    QTest::addColumn<QStringList>("files"); // "PATH=TEXT" below the folder; the mod is first
    QTest::addColumn<QString>("source");    // the file read, "WADINFO", or "" for none
    QTest::addColumn<QString>("title");
    const std::string titled = "Title : Beside\n";
    // The name matches in spite of its case, and the source expected is the file's own spelling,
    // not one built from the WAD's name.
    QTest::newRow("beside the WAD, another letter case")
        << QStringList{"mods/tropdyn.wad=PWAD", "mods/TROPDYN.TXT=Title : Beside"}
        << "mods/TROPDYN.TXT"
        << "Beside";
    QTest::newRow("beside a patch")
        << QStringList{"mods/fix.deh=Patch", "mods/Fix.txt=Title : Fix"} << "mods/Fix.txt"
        << "Fix";
    QTest::newRow("another WAD's text is not its own")
        << QStringList{"mods/a.wad=PWAD", "mods/b.txt=Title : B"} << ""
        << "";
    // "WADINFO:" at the start of a file's text is a sign to the test body, which then writes a
    // real WAD with the rest as that lump.
    QTest::newRow("a WADINFO lump where no text is beside")
        << QStringList{"mods/a.wad=WADINFO:Title : Inside"} << "WADINFO"
        << "Inside";
    QTest::newRow("the text beside before the WADINFO lump")
        << QStringList{"mods/a.wad=WADINFO:Title : Inside", "mods/a.txt=Title : Beside"}
        << "mods/a.txt"
        << "Beside";
    // In an archive's folder: the member named like the WAD, wherever the
    // archive kept it, else its only text.
    QTest::newRow("an archive's text named like its WAD")
        << QStringList{"unpacked/0123/maps/duskgate.wad=PWAD", "unpacked/0123/readme.txt=Title : R",
                       "unpacked/0123/docs/DUSKGATE.txt=Title : Dusk Gate"}
        << "unpacked/0123/docs/DUSKGATE.txt"
        << "Dusk Gate";
    QTest::newRow("an archive's only text")
        << QStringList{"unpacked/0123/duskgate.wad=PWAD", "unpacked/0123/readme.txt=Title : Only"}
        << "unpacked/0123/readme.txt"
        << "Only";
    // Being the only text is what lets an unrelated name count. With two candidates there is no
    // telling which is meant, so no text is the right answer.
    QTest::newRow("two texts, neither named like it: none of them")
        << QStringList{"unpacked/0123/duskgate.wad=PWAD", "unpacked/0123/a.txt=Title : A",
                       "unpacked/0123/b.txt=Title : B"}
        << ""
        << "";
    // The name matches, but the file lies in a sibling folder. The search must stay within the
    // WAD's own folder below "unpacked".
    QTest::newRow("another archive's text is not its own")
        << QStringList{"unpacked/0123/duskgate.wad=PWAD", "unpacked/4567/duskgate.txt=Title : X"}
        << ""
        << "";
}

void ModTextTest::theTextIsFoundWhereModsKeepIt() {
    QFETCH(QStringList, files);
    QFETCH(QString, source);
    QFETCH(QString, title);
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    for (const QString& file : files) {
        const std::string path = file.section('=', 0, 0).toStdString();
        // This takes everything after the first "=", so a text may hold further equals signs.
        std::string bytes = file.section('=', 1).toStdString();
        // rfind with position 0 tests only the start of the string, and substr(8) skips the 8
        // characters of "WADINFO:".
        if (bytes.rfind("WADINFO:", 0) == 0)
            bytes = wads::pwad({{"WADINFO", bytes.substr(8)}});
        write(root / path, bytes);
    }
    const fs::path mod = root / files.front().section('=', 0, 0).toStdString();
    const auto text = modTextOf(mod, root / "unpacked");
    if (source.isEmpty()) {
        // The message names the file that was wrongly found; the condition keeps an empty result
        // from being dereferenced.
        QVERIFY2(!text, text ? text->source.c_str() : "");
        return;
    }
    // QVERIFY returns from the test on failure, so the lines below may dereference the result.
    QVERIFY(text);
    QCOMPARE(QString::fromStdString(text->source),
             source == "WADINFO" ? source
                                 : QString::fromStdString((root / source.toStdString()).string()));
    QCOMPARE(QString::fromStdString(text->fields.title), title);
}

void ModTextTest::aPipeInTheTextsPlaceIsNone() {
    // A named pipe where the text would be is never opened to block on:
    // the WAD has no text, and the answer comes at once.
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    // The WAD is made with MAP01 alone, so no WADINFO lump can supply a text in the pipe's stead.
    write(root / "a.wad", wads::pwadOf({"MAP01"}));
    // Opening a pipe to read blocks until someone opens it to write, and nobody does here.
    QCOMPARE(::mkfifo((root / "a.txt").c_str(), 0600), 0);
    QElapsedTimer took;
    took.start();
    QVERIFY(!modTextOf(root / "a.wad", root / "unpacked"));
    // This catches a wait that ends late; an open that blocked for good would not get as far as
    // this line.
    QVERIFY(took.elapsed() < 5000);
}

void ModTextTest::aLongTextIsCut() {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    write(root / "a.wad", "PWAD");
    // The title line is 13 bytes and the filler twice the limit, so the cut falls well inside the
    // filler and the title survives it.
    write(root / "a.txt", "Title : Long\n" + std::string(maxModText * 2, 'x'));
    const auto text = modTextOf(root / "a.wad", root / "unpacked");
    QVERIFY(text);
    QCOMPARE(text->text.size(), maxModText);
    QCOMPARE(text->fields.title, std::string("Long"));
}

QTEST_MAIN(ModTextTest)
#include "tst_modtext.moc"
