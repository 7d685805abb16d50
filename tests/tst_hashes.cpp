// SHA-256, as archives, demo records and the unpacked folders' records are
// hashed: the standard's own examples, and bytes given in parts hashed as
// bytes given whole.

#include "platform/files/Sha256.h"

#include <QtTest>

class HashesTest : public QObject {
    Q_OBJECT
private slots:
    void theStandardsExamples_data();
    void theStandardsExamples();
    void partsAreHashedAsTheWhole();
};

void HashesTest::theStandardsExamples_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("sha256");
    QTest::newRow("nothing") << QByteArray()
                             << "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
    QTest::newRow("abc") << QByteArray("abc")
                         << "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad";
    // These 56 bytes fill less than one 64-byte block, but the padding's marker byte and 8-byte
    // length bring them to 65, so a second block is needed.
    QTest::newRow("two blocks")
        << QByteArray("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
        << "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1";
    // 1000000 bytes are exactly 15625 blocks of 64, so the padding gets a block to itself.
    QTest::newRow("a million a")
        << QByteArray(1000000, 'a')
        << "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0";
}

void HashesTest::theStandardsExamples() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, sha256);
    platform::Sha256 hash;
    hash.add(bytes.constData(), size_t(bytes.size()));
    QCOMPARE(QString::fromStdString(hash.hex()), sha256);
}

void HashesTest::partsAreHashedAsTheWhole() {
    const QByteArray bytes(200003, 'x');
    platform::Sha256 whole;
    whole.add(bytes.constData(), size_t(bytes.size()));
    platform::Sha256 parts;
    // 4097 is 64 blocks and one byte, so each part starts one byte further into a block than the
    // one before. 200003 bytes make 48 such parts and a last one of 3347, which std::min cuts to
    // what is left.
    for (qsizetype at = 0; at < bytes.size(); at += 4097)
        parts.add(bytes.constData() + at, size_t(std::min<qsizetype>(4097, bytes.size() - at)));
    QCOMPARE(parts.hex(), whole.hex());
}

QTEST_MAIN(HashesTest)
#include "tst_hashes.moc"
