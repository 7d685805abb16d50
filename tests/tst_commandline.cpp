#include "platform/CommandLine.h"
#include "platform/Failure.h"
#include "platform/ProgramKind.h"
#include "platform/ResponseCopy.h"

#include <QtTest>

#include <set>

class CommandLineTest : public QObject {
    Q_OBJECT
private slots:
    void findsTheProgram_data();
    void findsTheProgram();
    void splitsArgumentsAsWindowsDoes_data();
    void splitsArgumentsAsWindowsDoes();
    void tellsProgramKinds_data();
    void tellsProgramKinds();
    void translatesDosPathsInResponseFiles_data();
    void translatesDosPathsInResponseFiles();
    void refusesHostPathsWithQuotes();
};

void CommandLineTest::findsTheProgram_data() {
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("program"); // empty: no program found
    QTest::addColumn<QString>("tail");
    QTest::newRow("direct") << "C:\\DOOM\\DOOM.EXE @Bolt_Rig.cfg"
                            << "C:\\DOOM\\DOOM.EXE"
                            << " @Bolt_Rig.cfg";
    QTest::newRow("serial driver") << "C:\\DOOM\\sersetup.exe @Bolt_Rig.cfg"
                                   << "C:\\DOOM\\sersetup.exe"
                                   << " @Bolt_Rig.cfg";
    QTest::newRow("doubled backslash") << "C:\\\\sersetup.exe @Bolt_Rig.cfg"
                                       << "C:\\\\sersetup.exe"
                                       << " @Bolt_Rig.cfg";
    QTest::newRow("spaces in path") << "C:\\My Games\\run game\\engine -warp 1"
                                    << "C:\\My Games\\run game\\engine"
                                    << " -warp 1";
    QTest::newRow("shortest run wins") << "C:\\A B C"
                                       << "C:\\A"
                                       << " B C";
    QTest::newRow("quoted") << "\"C:\\My Games\\x.exe\" -a"
                            << "C:\\My Games\\x.exe"
                            << " -a";
    QTest::newRow("quoted, unclosed") << "\"C:\\My Games\\x.exe"
                                      << "C:\\My Games\\x.exe"
                                      << "";
    QTest::newRow("no tail") << "C:\\DOOM\\DOOM.EXE"
                             << "C:\\DOOM\\DOOM.EXE"
                             << "";
    QTest::newRow("names nothing") << " @Bolt_Rig.cfg"
                                   << ""
                                   << "";
    QTest::newRow("single space") << " "
                                  << ""
                                  << "";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void CommandLineTest::findsTheProgram() {
    QFETCH(QString, line);
    QFETCH(QString, program);
    QFETCH(QString, tail);
    const std::set<std::string> files = {"C:\\DOOM\\DOOM.EXE",
                                         "C:\\DOOM\\sersetup.exe",
                                         "C:\\\\sersetup.exe",
                                         "C:\\My Games\\run game\\engine",
                                         "C:\\A",
                                         "C:\\A B",
                                         "C:\\My Games\\x.exe"};
    const std::string text = line.toStdString();
    const auto split = platform::splitCommandLine(
        text, [&](const std::string& candidate) { return files.count(candidate) > 0; });
    if (program.isEmpty()) {
        QVERIFY(!split);
        return;
    }
    QVERIFY(split);
    QCOMPARE(QString::fromStdString(split->program), program);
    QCOMPARE(QString::fromStdString(split->tail), tail);
    QCOMPARE(QString::fromStdString(text.substr(split->tailStart)), tail);
}

void CommandLineTest::splitsArgumentsAsWindowsDoes_data() {
    QTest::addColumn<QString>("tail");
    QTest::addColumn<QStringList>("args");
    QTest::newRow("response") << " @Bolt_Rig.cfg" << QStringList{"@Bolt_Rig.cfg"};
    QTest::newRow("several") << "  -warp 1  3\t-fast" << QStringList{"-warp", "1", "3", "-fast"};
    QTest::newRow("quoted") << "-file \"C:\\My Wads\\a.wad\""
                            << QStringList{"-file", "C:\\My Wads\\a.wad"};
    QTest::newRow("backslashes kept") << "C:\\\\x\\" << QStringList{"C:\\\\x\\"};
    QTest::newRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
    QTest::newRow("doubled quote inside quotes") << "\"a\"\"b\"" << QStringList{"a\"b"};
    QTest::newRow("shell characters are plain")
        << "$(id) ;rm `x` |y" << QStringList{"$(id)", ";rm", "`x`", "|y"};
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
    QTest::newRow("ELF without execute permission")
        << QByteArray("\x7f"
                      "ELF")
        << QByteArray() << "engine" << false << int(platform::ProgramKind::NotAProgram);
    QTest::newRow("MZ") << QByteArray("MZ\x90\x00") << QByteArray() << "DOOM.EXE" << false
                        << int(platform::ProgramKind::Dos);
    QTest::newRow("ZM") << QByteArray("ZM") << QByteArray() << "OLD.EXE" << false
                        << int(platform::ProgramKind::Dos);
    QTest::newRow("MZ with extender")
        << QByteArray("MZ") << le << "DOOM.EXE" << true << int(platform::ProgramKind::Dos);
    QTest::newRow("MZ with PE header")
        << QByteArray("MZ") << pe << "setup.exe" << true << int(platform::ProgramKind::WindowsPe);
    QTest::newRow("COM image named EXE") << QByteArray("\xeb\x10") << QByteArray() << "TINY.EXE"
                                         << false << int(platform::ProgramKind::Dos);
    QTest::newRow("COM") << QByteArray("\xb4\x09") << QByteArray() << "hello.com" << false
                         << int(platform::ProgramKind::Dos);
    QTest::newRow("text, no permission") << QByteArray("hello") << QByteArray() << "readme" << false
                                         << int(platform::ProgramKind::NotAProgram);
    QTest::newRow("text with permission") << QByteArray("echo hi") << QByteArray() << "noshebang"
                                          << true << int(platform::ProgramKind::NotAProgram);
}

void CommandLineTest::tellsProgramKinds() {
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, signature);
    QFETCH(QString, name);
    QFETCH(bool, executable);
    QFETCH(int, kind);
    QCOMPARE(int(platform::classifyProgram(
                 std::string_view(head.constData(), size_t(head.size())),
                 std::string_view(signature.constData(), size_t(signature.size())),
                 name.toStdString(), executable)),
             kind);
}

void CommandLineTest::translatesDosPathsInResponseFiles_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("switches only") << "               -skill 3\r\n"
                                   << "               -skill 3\r\n";
    QTest::newRow("wad path") << "               -file C:\\WADS\\MY.WAD\r\n"
                              << "               -file /c/WADS/MY.WAD\r\n";
    QTest::newRow("host path with space is quoted") << " -file D:\\A.WAD\r\n"
                                                    << " -file \"/d d/A.WAD\"\r\n";
    QTest::newRow("already quoted") << " -file \"D:\\A.WAD\""
                                    << " -file \"/d d/A.WAD\"";
    QTest::newRow("not at a word start") << " -x=C:\\A"
                                         << " -x=C:\\A";
    QTest::newRow("two paths") << "C:\\A D:\\B"
                               << "/c/A \"/d d/B\"";
}

void CommandLineTest::translatesDosPathsInResponseFiles() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    auto toHost = [](const std::string& dos) {
        std::string rest = dos.substr(3);
        for (char& c : rest)
            if (c == '\\')
                c = '/';
        return (dos[0] == 'C' ? std::string("/c/") : std::string("/d d/")) + rest;
    };
    QCOMPARE(QString::fromStdString(platform::translateDosPaths(text.toStdString(), toHost)),
             expected);
}

void CommandLineTest::refusesHostPathsWithQuotes() {
    QVERIFY_THROWS_EXCEPTION(platform::Failure,
                             platform::translateDosPaths(" -file C:\\A", [](const std::string&) {
                                 return std::string("/a\"b");
                             }));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
