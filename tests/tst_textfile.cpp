/*
 * Checks platform::TextFile against real files in a TestDrives folder that each test creates for
 * itself. Writing tests compare the raw bytes on disk, and reading tests compare the lines handed
 * back. Each open call takes two names, the host path to work on and a DOS-style name, which
 * failure messages must contain. A replaced file must keep its old content until close() is
 * called.
 */
#include "platform/Failure.h"
#include "platform/files/TextFile.h"
#include "support/TestDrives.h"

#include <QtTest>

namespace fs = std::filesystem;

class TextFileTest : public QObject {
    Q_OBJECT
private slots:
    void writesCrLfLines();
    void readsEveryLineEnding_data();
    void readsEveryLineEnding();
    void readingPastTheEndFails();
    void failuresNameTheFile();
    void replacingKeepsTheOldFileUntilClosed();
};

void TextFileTest::writesCrLfLines() {
    TestDrives drives;
    const fs::path file = drives.driveC() / "out.txt";
    auto out = platform::TextFile::openReplacing(file, "C:\\OUT.TXT");
    out.writeLine("plain");
    out.writeLine("");
    out.writeLine(" ");
    out.close();
    QCOMPARE(readAll(file), std::string("plain\r\n"
                                        "\r\n"
                                        " \r\n"));
}

// Qt Test runs this first, then calls readsEveryLineEnding() once per row. The column names and
// types must match its QFETCH lines.
void TextFileTest::readsEveryLineEnding_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
    QTest::newRow("LF only") << QByteArray("a\nb\n") << QStringList{"a", "b"};
    QTest::newRow("CR only") << QByteArray("a\rb\r") << QStringList{"a", "b"};
    QTest::newRow("no final line end") << QByteArray("a\r\nb") << QStringList{"a", "b"};
    // CR LF counts as one line end: two empty lines here, not four.
    QTest::newRow("empty lines") << QByteArray("\r\n\r\n") << QStringList{"", ""};
    QTest::newRow("single space") << QByteArray(" \r\n") << QStringList{" "};
}

void TextFileTest::readsEveryLineEnding() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, lines);
    TestDrives drives;
    const fs::path file = drives.put("in.txt", content.toStdString());
    auto in = platform::TextFile::openInput(file, "C:\\IN.TXT");
    QStringList read;
    // atEnd() has to be asked before each read, because readLine() throws once no line is left.
    while (!in.atEnd())
        read << QString::fromStdString(in.readLine());
    QCOMPARE(read, lines);
}

void TextFileTest::readingPastTheEndFails() {
    TestDrives drives;
    auto in = platform::TextFile::openInput(drives.put("in.txt", "one\r\n"), "C:\\IN.TXT");
    QCOMPARE(in.readLine(), std::string("one"));
    QVERIFY(in.atEnd());
    QVERIFY_THROWS_EXCEPTION(platform::Failure, in.readLine());
}

void TextFileTest::failuresNameTheFile() {
    TestDrives drives;
    // Returns an empty string when nothing is thrown, so a missing failure fails the contains()
    // checks below. Exceptions of other types pass through and fail the test.
    auto messageOf = [](const std::function<void()>& f) -> QString {
        try {
            f();
        } catch (const platform::Failure& failure) {
            return QString::fromUtf8(failure.what());
        }
        return {};
    };
    QString m =
        messageOf([&] { platform::TextFile::openInput(drives.driveC() / "none", "C:\\NONE"); });
    QVERIFY2(m.contains("C:\\NONE") && m.contains("No such file"), qPrintable(m));
    m = messageOf([&] { platform::TextFile::openInput(drives.driveC(), "C:\\"); });
    QVERIFY2(m.contains("C:\\") && m.contains("folder"), qPrintable(m));
    // Opening, writing and closing all sit inside the lambda, so the test accepts the failure from
    // whichever step reports it.
    m = messageOf([&] {
        auto out =
            platform::TextFile::openReplacing(drives.driveC() / "no/such/dir/f", "C:\\NO\\F");
        out.writeLine("x");
        out.close();
    });
    QVERIFY2(m.contains("C:\\NO\\F"), qPrintable(m));
}

void TextFileTest::replacingKeepsTheOldFileUntilClosed() {
    TestDrives drives;
    const fs::path file = drives.put("keep.cfg", "old\r\n");
    {
        // The inner block destroys the unclosed writer before the directory is checked.
        auto out = platform::TextFile::openReplacing(file, "C:\\KEEP.CFG");
        out.writeLine("new");
        QCOMPARE(readAll(file), std::string("old\r\n"));
        // dropped without close: the old file stays, no stray file is left
    }
    QCOMPARE(readAll(file), std::string("old\r\n"));
    // Only keep.cfg may remain; a leftover temporary file beside it would make the count 2.
    QCOMPARE(std::distance(fs::directory_iterator(drives.driveC()), fs::directory_iterator()), 1);

    auto out = platform::TextFile::openReplacing(file, "C:\\KEEP.CFG");
    out.writeLine("new");
    out.close();
    QCOMPARE(readAll(file), std::string("new\r\n"));
    QCOMPARE(std::distance(fs::directory_iterator(drives.driveC()), fs::directory_iterator()), 1);
}

QTEST_GUILESS_MAIN(TextFileTest)
#include "tst_textfile.moc"
