/*
 * Checks, row by row, what is worked out before a game is started: what kind of program a file is,
 * how a command tail splits into arguments, and how the text of a response file turns into
 * arguments for an engine on this machine. Each slot ending in _data lists the rows, and its
 * partner fetches one row, makes the platform call and compares the answer. Only examineProgram
 * gets real files, made afresh in a temporary folder for each row; the other calls work on strings
 * alone. Rows share no state, and program kinds travel through the tables as plain numbers.
 */
#include "platform/Failure.h"
#include "platform/dos/CommandLine.h"
#include "platform/dos/ProgramKind.h"
#include "platform/engines/NetworkGame.h"
#include "platform/engines/ResponseArguments.h"

#include <QtTest>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void examinesAProgramOnce_data();
    void examinesAProgramOnce();
    void splitsArgumentsAsWindowsDoes_data();
    void splitsArgumentsAsWindowsDoes();
    void tellsProgramKinds_data();
    void tellsProgramKinds();
    void responseFileBecomesArguments_data();
    void responseFileBecomesArguments();
};

void CommandLineTest::examinesAProgramOnce_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("result"); // "missing", "refused: <words>", or the kind's number
    QTest::newRow("an engine") << "engine" << QString::number(int(platform::ProgramKind::Native));
    QTest::newRow("a script") << "freedoom1" << QString::number(int(platform::ProgramKind::Native));
    QTest::newRow("a DOS program")
        << "DOOM.EXE" << QString::number(int(platform::ProgramKind::Dos));
    QTest::newRow("a Windows program")
        << "WIN.EXE" << QString::number(int(platform::ProgramKind::WindowsPe));
    // Links are followed, so this row gets the kind of the engine behind the link, and the
    // dangling one below counts as missing and not as a refusal.
    QTest::newRow("a link to an engine")
        << "link" << QString::number(int(platform::ProgramKind::Native));
    QTest::newRow("nothing") << "gone"
                             << "missing";
    QTest::newRow("a link that leads nowhere") << "dangling"
                                               << "missing";
    QTest::newRow("a named pipe") << "fifo"
                                  << "refused: a named pipe (FIFO)";
    QTest::newRow("a link to a named pipe") << "fifolink"
                                            << "refused: a named pipe (FIFO)";
    QTest::newRow("a folder") << "folder"
                              << "refused: a folder";
}

// Makes every file for each row and examines just the one the row names. The three outcomes are an
// empty result for a missing file, a Refusal for something that cannot be a program, and otherwise
// a kind.
void CommandLineTest::examinesAProgramOnce() {
    QFETCH(QString, what);
    QFETCH(QString, result);
    QTemporaryDir dir;
    const std::filesystem::path root = dir.path().toStdString();
    // Sets the mode only for files meant to be executable; the others keep the default, so
    // DOOM.EXE and WIN.EXE must be recognised without execute permission.
    auto put = [&](const char* name, const std::string& bytes, bool executable) {
        std::ofstream(root / name, std::ios::binary) << bytes;
        if (executable)
            std::filesystem::permissions(root / name, std::filesystem::perms::owner_all);
    };
    // The literal is split after \x7f because a hex escape takes in every hex digit that follows,
    // and the E of ELF is one.
    put("engine",
        "\x7f"
        "ELF\x02\x01",
        true);
    put("freedoom1", "#!/bin/sh\nexec /usr/games/doom -iwad freedoom1.wad \"$@\"\n", true);
    put("DOOM.EXE", "MZ\x90", false);
    // The smallest file that shows a PE header: 0x44 bytes, where the field at 0x3C holds the
    // header's offset, 0x40, and the four signature bytes fill 0x40 to 0x43.
    std::string pe(0x44, '\0');
    pe[0] = 'M';
    pe[1] = 'Z';
    pe[0x3C] = 0x40;
    // The length is given because the text would otherwise end at its first NUL, two bytes short.
    pe.replace(0x40, 4, std::string("PE\0\0", 4));
    put("WIN.EXE", pe, false);
    // Relative targets are looked up from the link's own folder, so "engine" means the file beside
    // it and "nothing" leads nowhere.
    std::filesystem::create_symlink("engine", root / "link");
    std::filesystem::create_symlink("nothing", root / "dangling");
    QCOMPARE(::mkfifo((root / "fifo").c_str(), 0600), 0);
    std::filesystem::create_symlink("fifo", root / "fifolink");
    std::filesystem::create_directory(root / "folder");

    // A FIFO that blocked would hang here, so the answer is timed.
    QElapsedTimer timer;
    timer.start();
    try {
        // The second argument is the name a refusal uses for the program; the real path in the
        // temporary folder is not what the player is told.
        const auto program = platform::examineProgram(root / what.toStdString(), "C:\\X");
        if (result == "missing") {
            QVERIFY(!program);
        } else {
            QVERIFY(program);
            // Also fails a row that expected a refusal, since no number equals its "refused: ..."
            // text.
            QCOMPARE(QString::number(int(program->kind)), result);
        }
    } catch (const platform::Refusal& refusal) {
        QVERIFY2(result.startsWith("refused: "), refusal.what());
        // Drops the nine characters of "refused: ". For the folder row the message must start with
        // "C:\X is " and contain "a folder".
        QVERIFY2(QString(refusal.what()).contains(result.mid(9)), refusal.what());
        QVERIFY2(QString(refusal.what()).startsWith("C:\\X is "), refusal.what());
    }
    QVERIFY(timer.elapsed() < 2000);
}

void CommandLineTest::splitsArgumentsAsWindowsDoes_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("response") << " @Bolt_Rig.cfg" << QStringList{"@Bolt_Rig.cfg"};
    // Runs of spaces and tabs, at the start too, separate arguments without making empty ones.
    QTest::newRow("several") << "  -warp 1  3\t-fast" << QStringList{"-warp", "1", "3", "-fast"};
    QTest::newRow("quoted") << "-file \"C:\\My Wads\\a.wad\""
                            << QStringList{"-file", "C:\\My Wads\\a.wad"};
    QTest::newRow("backslashes kept") << "C:\\\\x\\" << QStringList{"C:\\\\x\\"};
    // Here the backslash is used up by the quote after it: a\"b becomes a"b. The next row gets the
    // same result from two quotes in a row inside a quoted part.
    QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
    QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\"" << QStringList{"a\"b"};
    QTest::newRow("shell characters are plain")
        << "$(id) ;rm `x` |y" << QStringList{"$(id)", ";rm", "`x`", "|y"};
    // No text gives an empty list, not a list with one empty argument.
    QTest::newRow("empty") << "" << QStringList{};
}

void CommandLineTest::splitsArgumentsAsWindowsDoes() {
    QFETCH(QString, tail);
    QFETCH(QStringList, args);
    QStringList got;
    for (const auto& a : platform::splitArguments(tail.toStdString()))
        got << QString::fromStdString(a);
    QCOMPARE(got, args);
}

void CommandLineTest::tellsProgramKinds_data() {
    QTest::addColumn<QByteArray>("head");
    // The bytes of the newer header that an MZ file may point to; empty where a file has none.
    QTest::addColumn<QByteArray>("signature");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("executable");
    QTest::addColumn<int>("kind");
    const QByteArray pe("PE\0\0", 4);
    const QByteArray le("LE\0\0", 4);
    QTest::newRow("ELF") << QByteArray("\x7f"
                                       "ELF\x02")
                         << QByteArray() << "chocolate-doom" << true
                         << int(platform::ProgramKind::Native);
    QTest::newRow("script") << QByteArray("#!/bin/sh\n") << QByteArray() << "run" << true
                            << int(platform::ProgramKind::Native);
    // The same start as a real engine, but without execute permission it is no program. DOS
    // programs below need no such permission.
    QTest::newRow("ELF without execute permission")
        << QByteArray("\x7f"
                      "ELF")
        << QByteArray() << "engine" << false << int(platform::ProgramKind::NotAProgram);
    QTest::newRow("MZ") << QByteArray("MZ\x90\x00") << QByteArray() << "DOOM.EXE" << false
                        << int(platform::ProgramKind::Dos);
    QTest::newRow("ZM") << QByteArray("ZM") << QByteArray() << "OLD.EXE" << false
                        << int(platform::ProgramKind::Dos);
    // The signature decides between the MZ rows: LE stays a DOS program, while PE in the next row
    // makes it a Windows one.
    QTest::newRow("MZ with extender")
        << QByteArray("MZ") << le << "DOOM.EXE" << true << int(platform::ProgramKind::Dos);
    QTest::newRow("MZ with PE header")
        << QByteArray("MZ") << pe << "setup.exe" << true << int(platform::ProgramKind::WindowsPe);
    // Nothing at the start of this file or the next says DOS; their names do, in capitals or small
    // letters.
    QTest::newRow("COM image named EXE") << QByteArray("\xeb\x10") << QByteArray() << "TINY.EXE"
                                         << false << int(platform::ProgramKind::Dos);
    QTest::newRow("COM") << QByteArray("\xb4\x09") << QByteArray() << "hello.com" << false
                         << int(platform::ProgramKind::Dos);
    QTest::newRow("text, no permission") << QByteArray("hello") << QByteArray() << "readme" << false
                                         << int(platform::ProgramKind::NotAProgram);
    // Permission alone is not enough either: without "#!" at its start, text is no script to run.
    QTest::newRow("text with permission") << QByteArray("echo hi") << QByteArray() << "noshebang"
                                          << true << int(platform::ProgramKind::NotAProgram);
}

void CommandLineTest::tellsProgramKinds() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, signature);
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QFETCH(int, kind);
    // Both views carry their size, so the NULs in a signature are passed on as part of it.
    QCOMPARE(int(platform::classifyProgram(
                 std::string_view(head.constData(), size_t(head.size())),
                 std::string_view(signature.constData(), size_t(signature.size())),
                 name.toStdString(), executable)),
             kind);
}

void CommandLineTest::responseFileBecomesArguments_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("withoutSerialDriver");
    QTest::addColumn<QStringList>("arguments");
    // The blanks that lines of a response file may start with; they must not turn into arguments,
    // even on a line that holds nothing else.
    const QString z14(14, ' ');
    QTest::newRow("switches only") << z14 + " -skill 3\r\n" << false << QStringList{"-skill", "3"};
    QTest::newRow("empty lines give nothing")
        << z14 + "\r\n" + z14 + "\r\n" + z14 + " -warp 1 3\r\n"
        << false << QStringList{"-warp", "1", "3"};
    // A word that starts with a drive is handed to toHost, and its result is used in its place.
    QTest::newRow("wad path") << z14 + " -file C:\\WADS\\MY.WAD\r\n"
                              << false << QStringList{"-file", "/c/WADS/MY.WAD"};
    // The drive's folder here is "/d d/". Its space must not split the argument, so a path may be
    // converted only once its words are told apart.
    QTest::newRow("host path with a space stays one argument")
        << " -file D:\\A.WAD\r\n"
        << false << QStringList{"-file", "/d d/A.WAD"};
    QTest::newRow("quoted path") << " -file \"D:\\A.WAD\"" << false
                                 << QStringList{"-file", "/d d/A.WAD"};
    // Without quotes, everything up to the line end belongs to the path, less the trailing blanks:
    // "C:\My Wads\a b.wad" stays whole, and -warp on the next line is an argument of its own.
    QTest::newRow("a DOS path with a space runs to the end of its line")
        << z14 + " -file C:\\My Wads\\a b.wad  \r\n" + z14 + " -warp 1\r\n"
        << false << QStringList{"-file", "/c/My Wads/a b.wad", "-warp", "1"};
    QTest::newRow("host path with a quote passes as it is")
        << " -file E:\\A.WAD" << false << QStringList{"-file", "/e\"e/A.WAD"};
    // A drive in the middle of a word is left alone, backslashes and all.
    QTest::newRow("not at a word start") << " -x=C:\\A" << false << QStringList{"-x=C:\\A"};
    QTest::newRow("LF only, no final line end")
        << " -skill 2\n -Fast" << false << QStringList{"-skill", "2", "-Fast"};
    const QString modem = z14 + " -dial 555 1234\r\n" + z14 + " -COM2\r\n" + z14 + " -16550\r\n" +
                          z14 + " -57600\r\n" + z14 + "\r\n" + z14 + " -warp 1\r\n";
    QTest::newRow("modem switches kept")
        << modem << false
        << QStringList{"-dial", "555", "1234", "-COM2", "-16550", "-57600", "-warp", "1"};
    // The whole line goes with its switch. Dropping only "-dial" would leave 555 and 1234 behind
    // as stray arguments.
    QTest::newRow("modem switches left out, whole lines")
        << modem << true << QStringList{"-warp", "1"};
    QTest::newRow("serial-link switch left out, any case")
        << z14 + " -com3\r\n" + z14 + " -Answer\r\n" + z14 + " -8250\r\n" + z14 + " -skill 4\r\n"
        << true << QStringList{"-skill", "4"};
    // Each of these starts like one of the driver's switches, so matching by prefix would wrongly
    // drop them.
    QTest::newRow("only whole switches are the serial driver's")
        << " -dialog\r\n -com5\r\n -9600x\r\n"
        << true << QStringList{"-dialog", "-com5", "-9600x"};
}

void CommandLineTest::responseFileBecomesArguments() {
    QFETCH(QString, text);
    QFETCH(bool, withoutSerialDriver);
    QFETCH(QStringList, arguments);
    // The drive map of this test: C is "/c/", D has a space in it and any other drive a quote. The
    // first three characters are cut off, so D:\A.WAD leaves A.WAD and gives "/d d/A.WAD"; a text
    // shorter than three would make substr throw.
    auto toHost = [](const std::string& dos) {
        std::string rest = dos.substr(3);
        for (char& c : rest)
            if (c == '\\')
                c = '/';
        const char drive = dos[0];
        return (drive == 'C'   ? std::string("/c/")
                : drive == 'D' ? std::string("/d d/")
                               : std::string("/e\"e/")) +
               rest;
    };
    // Stays empty for rows that keep every switch, so responseArguments is tried without a filter
    // as well.
    std::function<bool(std::string_view)> dropped;
    if (withoutSerialDriver)
        dropped = platform::isSerialDriverSwitch;
    QStringList got;
    for (const std::string& arg : platform::responseArguments(text.toStdString(), dropped, toHost))
        got << QString::fromStdString(arg);
    QCOMPARE(got, arguments);
}

// Starts without a window system, as the code under test uses no widgets; a test with one would
// need QTEST_MAIN.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
