// Scans of Sony cards whose clip catalogue (MEDIAPRO.XML) is read with them.
#include "Scanning.h"

namespace {

using namespace ScanHelpers;

void putCatalogue(const QString& root, const QByteArray& contents) {
    QDir().mkpath(root);
    QFile f(root + "/MEDIAPRO.XML");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(contents);
}

}  // namespace

// A catalogue names files. One whose entry, damaged, names the clip folder
// that cannot be read does not make the folder's row stop counting: what
// is in it was never read, so the card must not read as copied.
TEST(CardCatalogue, AnEntryNamingAFolderThatCannotBeReadLeavesItCounting) {
    TestVolumes::Volume card(Type::ext4);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    putCatalogue(mp + "/PRIVATE/M4ROOT", R"(<?xml version="1.0" encoding="UTF-8"?>
<MediaProfile><Contents>
 <Material uri="./Clip/C0001.MP4"><Proxy uri="./Clip"/><RelevantInfo uri="./Sub"/></Material>
</Contents></MediaProfile>)");
    put(mp, "PRIVATE/M4ROOT/CLIP/C0001.MP4", 300'000, 1);
    put(mp, "PRIVATE/M4ROOT/SUB/C0001S03.MP4", 30'000, 2);

    // Each folder in turn cannot be read: another volume is mounted over it.
    for (const char* folder : {"PRIVATE/M4ROOT/CLIP", "PRIVATE/M4ROOT/SUB"}) {
        SCOPED_TRACE(folder);
        TestVolumes::Volume::Options at;
        at.at = mp + "/" + folder;
        TestVolumes::Volume over(Type::tmpfs, at);
        ASSERT_TRUE(over.ok()) << over.skipReason().toStdString();

        Scanning s;
        const auto report = s.scan(mp, as(DriveRole::card));
        const auto rows = s.catalog->files(report.drive.uuid);
        const FileRecord* unread = row(rows, folder);
        ASSERT_NE(unread, nullptr) << paths(rows).join(", ").toStdString();
        EXPECT_TRUE(unread->counts);
        EXPECT_EQ(unread->reason.value_or(QString()).toStdString(), MediaRules::unreadableFolderReason.toStdString());
    }
}
