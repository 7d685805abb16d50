// What an archive's listing may hold before anything of it is unpacked:
// each member's path within its folder, no link, nothing encrypted, a
// total of 1 GiB at most and no large member packed beyond 100:1. A pure
// function of the listing, as libzip reads it.

#include "platform/files/ZipArchive.h"

#include <QtTest>

namespace {

using platform::ArchiveMember;

// Typed 64-bit so that the byte counts built from it match the size and packed parameters of
// member().
constexpr std::uint64_t MiB = 1024 * 1024;

// The defaults pack 10 bytes to 10, a 1:1 ratio and a negligible total, so a row about a name or a
// flag can't trip the size rules.
ArchiveMember member(const char* name, std::uint64_t size = 10, std::uint64_t packed = 10) {
    ArchiveMember made;
    made.name = name;
    made.size = size;
    made.packed = packed;
    return made;
}

} // namespace

class ZipListingTest : public QObject {
    Q_OBJECT
private slots:
    void whatIsNotUnpackedIsSaid_data();
    void whatIsNotUnpackedIsSaid();
};

void ZipListingTest::whatIsNotUnpackedIsSaid_data() {
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("said"); // empty: unpacked
    // A row's position becomes its kind, so the order here must match the case numbers below; a
    // row inserted midway shifts all after it. Row 0 has no case and tests the good member alone.
    const auto rows = std::vector<std::pair<const char*, const char*>>{
        {"a WAD in a folder", ""},
        {"\"..\" in the middle", "outside the folder"},
        {"an absolute path", "outside the folder"},
        {"a drive letter", "outside the folder"},
        {"a drive letter after a backslash path", "outside the folder"},
        {"a control character", "a name no file can have"},
        {"a link", "is a link"},
        {"an encrypted member", "is encrypted"},
        {"1 GiB in all, in two halves", ""},
        {"more than 1 GiB in all, no member over it", "more than 1 GiB"},
        {"a large member packed beyond 100:1", "100 times"},
        {"a large member packed at 100:1", ""},
        {"a small member packed beyond 100:1", ""},
        {"a large member that says it packs to nothing", "100 times"},
    };
    for (size_t i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].first) << int(i) << rows[i].second;
}

void ZipListingTest::whatIsNotUnpackedIsSaid() {
    QFETCH(int, kind);
    QFETCH(QString, said);
    // The good member comes first, so a bad one added below is found only if the check goes past
    // the first entry.
    std::vector<ArchiveMember> members = {member("maps/GOOD.WAD")};
    switch (kind) {
    case 1:
        // "maps" cancels the first "..", and the second climbs out of the folder.
        members.push_back(member("maps/../../evil.wad"));
        break;
    case 2:
        members.push_back(member("/tmp/evil.wad"));
        break;
    case 3:
        // No separator follows the colon, so looking for a leading slash would not catch this one.
        members.push_back(member("C:x.wad"));
        break;
    case 4:
        members.push_back(member("D:\\evil.wad"));
        break;
    case 5:
        members.push_back(member("bad\x01name.wad"));
        break;
    case 6:
        members.push_back(member("LINK.WAD")), members.back().link = true;
        break;
    case 7:
        members.push_back(member("SECRET.WAD")), members.back().encrypted = true;
        break;
    case 8:
        // Replaces the list, since GOOD.WAD's 10 bytes would push 512 + 512 MiB, exactly 1 GiB,
        // over the limit.
        members = {member("A.WAD", 512 * MiB, 512 * MiB), member("B.WAD", 512 * MiB, 512 * MiB)};
        break;
    case 9:
        members = {member("A.WAD", 600 * MiB, 600 * MiB), member("B.WAD", 600 * MiB, 600 * MiB)};
        break;
    case 10:
        members.push_back(member("BOMB.WAD", 101 * MiB, MiB));
        break;
    case 11:
        members.push_back(member("DENSE.WAD", 100 * MiB, MiB));
        break;
    case 12:
        // A ratio of 1048575:1 passes because the size is one byte short of 1 MiB.
        members.push_back(member("ZEROS.WAD", MiB - 1, 1));
        break;
    case 13:
        // A packed size of 0 leaves no ratio to divide out, yet must be refused like 101:1.
        members.push_back(member("NOTHING.WAD", 2 * MiB, 0));
        break;
    default:
        break;
    }
    // An empty reason means the listing is accepted; otherwise only a fragment of it is matched.
    const QString why = QString::fromStdString(platform::whyNotUnpacked(members));
    if (said.isEmpty())
        QVERIFY2(why.isEmpty(), qPrintable(why));
    else
        QVERIFY2(why.contains(said), qPrintable(why));
}

QTEST_MAIN(ZipListingTest)
#include "tst_ziplisting.moc"
