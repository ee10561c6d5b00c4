// Scans of real volumes: cards and drives, second scans, files changed in
// place, volumes that go away, a new volume's role, and the small files a card
// does not count.
#include "Scanning.h"

namespace {

using namespace ScanHelpers;

}  // namespace

TEST(DriveScanner, CardScanJudgesFilesAndASecondScanWritesNothing) {
    for (const Type type : {Type::ext4, Type::exfat}) {
        SCOPED_TRACE(type == Type::ext4 ? "ext4 card" : "exFAT card");
        TestVolumes::Volume card(type);
        if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
        const QString mp = card.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 300'000, 1);
        put(mp, "DCIM/100TEST/IMG_0001.CR3", 400'000, 2);
        put(mp, "DCIM/100TEST/IMG_0002.JPG", 300'000, 3);
        put(mp, "DCIM/100TEST/MVI_0003.MP4", 500'000, 4);
        put(mp, "DCIM/100TEST/EMPTY.JPG", 0);
        put(mp, "MISC/notes.xyz", 10);
        put(mp, ".Spotlight-V100/store", 20);
        put(mp, "System Volume Information/IndexerVolumeGuid", 30);

        Scanning s;
        int listed = -1;
        auto options = as(DriveRole::card);
        options.listed = [&](int n) { listed = n; };
        const auto first = s.scan(mp, options);
        const QString name = first.drive.name;
        EXPECT_EQ(s.texts, QStringList({"Indexing " + name + QString::fromUtf8("\u2026"),
                                        QString::fromUtf8("Sorting originals from proxies and sidecars\u2026"),
                                        QString::fromUtf8("Reading 4 files on the card\u2026")}));
        EXPECT_EQ(listed, 6);
        EXPECT_EQ(first.added, 6);
        EXPECT_EQ(first.folders, 3);  // DCIM, DCIM/100TEST, MISC; not lost+found nor the system folder
        EXPECT_EQ(first.originals, 4);
        EXPECT_EQ(first.notCounted, 2);
        EXPECT_EQ(first.skipped, 0);
        EXPECT_EQ(first.hashed, 0);
        EXPECT_EQ(first.drive.role, DriveRole::card);
        EXPECT_EQ(first.drive.filesTotal, 4);  // the files that count

        const auto rows = s.catalog->files(first.drive.uuid);
        ASSERT_EQ(rows.size(), 6u) << paths(rows).join(", ").toStdString();
        const FileRecord* empty = row(rows, "DCIM/100TEST/EMPTY.JPG");
        ASSERT_NE(empty, nullptr);
        EXPECT_FALSE(empty->counts);
        EXPECT_EQ(empty->reason, "Empty file (0 bytes): nothing in it to back up");
        EXPECT_FALSE(row(rows, "MISC/notes.xyz")->counts);
        const FileRecord* jpg = row(rows, "DCIM/100TEST/IMG_0001.JPG");
        const FileRecord* raw = row(rows, "DCIM/100TEST/IMG_0001.CR3");
        ASSERT_TRUE(jpg && raw && jpg->capture && jpg->camera);
        EXPECT_EQ(raw->capture, jpg->capture);  // the raw twin is described from its JPEG
        EXPECT_EQ(raw->camera, jpg->camera);
        EXPECT_EQ(s.catalog->folders(first.drive.uuid), QStringList({"DCIM", "DCIM/100TEST", "MISC"}));

        const int64_t changes = s.catalog->changes(first.drive.uuid);
        const auto second = s.scan(mp, options);
        EXPECT_EQ(s.catalog->changes(first.drive.uuid), changes) << "a second scan wrote a file row or folder";
        EXPECT_EQ(second.unchanged, 6);
        EXPECT_EQ(second.added + second.changed + second.removed, 0);
        EXPECT_EQ(second.originals, 4);
        EXPECT_EQ(s.texts.size(), 2) << "capture times kept from the catalog are not read again";
        EXPECT_EQ(s.catalog->files(first.drive.uuid), rows);
    }
}

TEST(DriveScanner, WorkingDriveCountsEverythingAndFingerprints) {
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    const QByteArray clip = put(mp, "Jobs/Day 1/clip.mov", 200'000, 5);
    put(mp, "Jobs/empty.txt", 0);
    put(mp, ".hidden", 10);
    put(mp, "Lost.Dir/kept.bin", 10);
    ASSERT_EQ(::symlink("Jobs", QFile::encodeName(mp + "/link to jobs").constData()), 0);

    Scanning s;
    auto options = as(DriveRole::working);
    options.fingerprintAll = true;
    const auto first = s.scan(mp, options);
    const QString uuid = first.drive.uuid;
    EXPECT_EQ(s.texts.last(), QString::fromUtf8("Fingerprinting 1 of 2\u2026"));
    EXPECT_EQ(first.added, 2);
    EXPECT_EQ(first.originals, 2);  // a zero-byte file counts on a drive
    EXPECT_EQ(first.hashed, 2);
    EXPECT_EQ(first.folders, 2);
    EXPECT_EQ(first.drive.filesHashed, 2);
    EXPECT_EQ(s.catalog->folders(uuid), QStringList({"Jobs", "Jobs/Day 1"}));
    auto rows = s.catalog->files(uuid);
    EXPECT_EQ(paths(rows), QStringList({"Jobs/Day 1/clip.mov", "Jobs/empty.txt"}));
    EXPECT_EQ(row(rows, "Jobs/Day 1/clip.mov")->hash, Fingerprint::of(clip));

    // A birth time that differs from the stored one is a different file; a row
    // without one takes it and stays unchanged.
    FileRecord moved = *row(rows, "Jobs/Day 1/clip.mov");
    FileRecord noBirth = *row(rows, "Jobs/empty.txt");
    if (!moved.born) GTEST_SKIP() << "this kernel gives no birth times on ext4";
    moved.born = moved.born->addingSeconds(100);
    noBirth.born.reset();
    s.catalog->upsertFile(moved);
    s.catalog->upsertFile(noBirth);
    // While the scan runs, a copy catalogues a folder and the user changes the role.
    options = as(DriveRole::working);
    options.walked = [&] {
        s.catalog->replaceFolders(uuid, s.catalog->folders(uuid) << "Copied");
        s.catalog->setRole(uuid, DriveRole::backup);
    };
    const auto second = s.scan(mp, options);
    EXPECT_EQ(second.changed, 1);
    EXPECT_EQ(second.unchanged, 1);
    EXPECT_EQ(second.drive.role, DriveRole::backup);
    rows = s.catalog->files(uuid);
    EXPECT_EQ(row(rows, "Jobs/Day 1/clip.mov")->hash, std::nullopt);  // a changed file loses its fingerprint
    EXPECT_TRUE(row(rows, "Jobs/empty.txt")->born.has_value());
    EXPECT_EQ(s.catalog->folders(uuid), QStringList({"Copied", "Jobs", "Jobs/Day 1"}));

    // Removed files go; removing the drive during a scan cancels it.
    ASSERT_TRUE(QFile::remove(mp + "/Jobs/empty.txt"));
    EXPECT_EQ(s.scan(mp, as(DriveRole::working)).removed, 1);
    options.walked = [&] { s.catalog->removeDrive(uuid); };
    try {
        s.scan(mp, options);
        ADD_FAILURE() << "removing the drive must cancel the scan";
    } catch (const DriveScanner::Cancelled& e) {
        // A scan error of its own kind, which callers tell from a drive that went away.
        EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::removed);
        EXPECT_EQ(e.description(), "The drive was removed from Veskar while it was being scanned; nothing was written.");
    }
    EXPECT_EQ(s.catalog->drive(uuid), std::nullopt);

    // A read of a drive the catalog must record, started after it was forgotten, writes nothing back.
    DriveScanner::Options recorded = as(DriveRole::working);
    recorded.onlyRecorded = true;
    EXPECT_THROW(s.scan(mp, recorded), DriveScanner::Cancelled);
    EXPECT_EQ(s.catalog->drive(uuid), std::nullopt);
    EXPECT_TRUE(s.catalog->files(uuid).empty());
}

// Bytes changed in place with the times put back keep a file's size, times and
// birth time, but not its change time: a rescan counts it as changed and takes
// its fingerprint away. A row without a change time (from an older catalog)
// takes the one found and keeps its fingerprint.
TEST(DriveScanner, AFileChangedInPlaceWithItsTimesPutBackLosesItsFingerprint) {
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    const QString mp = drive.mountPoint();
    put(mp, "Clips/A.MP4", 100'000, 1);
    put(mp, "Clips/B.MP4", 100'000, 2);
    Scanning s;
    auto options = as(DriveRole::working);
    options.fingerprintAll = true;
    const auto first = s.scan(mp, options);
    ASSERT_EQ(first.hashed, 2);
    const QString uuid = first.drive.uuid;
    const FileRecord a = *s.catalog->file(uuid, "Clips/A.MP4");
    ASSERT_TRUE(a.hash && a.ctimeNs);
    FileRecord older = *s.catalog->file(uuid, "Clips/B.MP4");
    older.ctimeNs.reset();
    s.catalog->upsertFile(older);

    ASSERT_TRUE(changeInPlace(mp + "/Clips/A.MP4", 500));
    const auto facts = ReadOnlyFile::info(mp + "/Clips/A.MP4");
    ASSERT_TRUE(facts);
    ASSERT_EQ(facts->size, a.size);
    ASSERT_EQ(facts->mtimeNs, a.mtimeNs);
    ASSERT_NE(facts->ctimeNs, *a.ctimeNs);

    const auto second = s.scan(mp, as(DriveRole::working));
    EXPECT_EQ(second.changed, 1);
    EXPECT_EQ(second.unchanged, 1);
    const auto changed = s.catalog->file(uuid, "Clips/A.MP4");
    EXPECT_EQ(changed->hash, std::nullopt);
    EXPECT_EQ(changed->ctimeNs, facts->ctimeNs);
    const auto adopted = s.catalog->file(uuid, "Clips/B.MP4");
    EXPECT_EQ(adopted->hash, older.hash);
    EXPECT_EQ(adopted->ctimeNs, ReadOnlyFile::info(mp + "/Clips/B.MP4")->ctimeNs);

    const auto again = s.scanner.fingerprint(*changed, mp);
    ASSERT_TRUE(again);
    EXPECT_NE(again, a.hash);
    EXPECT_EQ(again, Fingerprint::ofFile(mp + "/Clips/A.MP4", std::nullopt));
}

TEST(DriveScanner, CardGoingAwayMidScanWritesNoFileRow) {
    for (const bool another : {false, true}) {
        SCOPED_TRACE(another ? "another card mounted in its place" : "card unmounted");
        TestVolumes::Volume card(Type::ext4);
        if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
        const QString mp = card.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000);
        std::unique_ptr<TestVolumes::Volume> other;

        Scanning s;
        auto options = as(DriveRole::card);
        options.walked = [&] {
            ASSERT_TRUE(card.unmount());
            if (another) {
                TestVolumes::Volume::Options at;
                at.at = mp;
                other = std::make_unique<TestVolumes::Volume>(Type::ext4, at);
                ASSERT_TRUE(other->ok()) << other->skipReason().toStdString();
            }
        };
        try {
            s.scan(mp, options);
            ADD_FAILURE() << "the scan went on without its card";
        } catch (const DriveScanner::ScanError& e) {
            EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::driveGone);
            EXPECT_EQ(e.description(), e.drive() + " went away while Veskar was reading it. Nothing was changed in "
                                                   "what Veskar remembers about it.");
        }
        for (const DriveRecord& d : s.catalog->drives()) EXPECT_TRUE(s.catalog->files(d.uuid).empty());
    }
}

// The user moves or deletes a folder while the scan is on its way to it. A
// working or backup drive reads it as gone: the scan ends well, the files that
// were there are no longer listed and the fingerprint of a file still in its
// place is kept. A card keeps the folder as one it cannot read, so it never
// reads as copied while its files may still be on it under another name.
TEST(DriveScanner, AFolderMovedOrDeletedDuringTheWalkIsGoneFromAWorkingDriveAndUnsafeOnACard) {
    enum class Change { moved, deleted, madeAFile };
    const struct {
        const char* name;
        DriveRole role;
        Change change;
    } cases[] = {
        {"working drive, folder moved", DriveRole::working, Change::moved},
        {"working drive, folder deleted", DriveRole::working, Change::deleted},
        {"working drive, folder deleted and a file made in its place", DriveRole::working, Change::madeAFile},
        {"backup drive, folder moved", DriveRole::backup, Change::moved},
        {"card, folder moved", DriveRole::card, Change::moved},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestVolumes::Volume volume(Type::ext4);
        if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
        const QString mp = volume.mountPoint();
        const QByteArray kept = put(mp, "DCIM/100TEST/A001.MP4", 60'000, 1);
        put(mp, "DCIM/101TEST/A002.MP4", 60'000, 2);

        Scanning s;
        DriveScanner::Options options = as(c.role);
        options.fingerprintAll = true;
        const QString uuid = s.scan(mp, options).drive.uuid;
        ASSERT_EQ(s.catalog->files(uuid).size(), 2u);

        WorkContext work;
        bool changed = false;
        work.onProgress([&](const WorkContext::Progress& p) {
            if (changed || p.current != "DCIM/101TEST") return;
            changed = c.change == Change::moved ? QDir().rename(mp + "/DCIM/101TEST", mp + "/Aside")
                                                : QDir(mp + "/DCIM/101TEST").removeRecursively();
            if (changed && c.change == Change::madeAFile) changed = !put(mp, "DCIM/101TEST", 10).isEmpty();
        });
        DriveScanner::Report second;
        try {
            second = s.scanner.scan(mp, options, work);
        } catch (const DriveScanner::ScanError& e) {
            ADD_FAILURE() << "the scan failed: " << e.description().toStdString();
        }
        ASSERT_TRUE(changed);
        const auto rows = s.catalog->files(uuid);
        ASSERT_NE(row(rows, "DCIM/100TEST/A001.MP4"), nullptr);
        EXPECT_EQ(row(rows, "DCIM/100TEST/A001.MP4")->hash, Fingerprint::of(kept));
        if (c.role == DriveRole::card) {
            const FileRecord* folder = row(rows, "DCIM/101TEST");
            EXPECT_EQ(folder ? folder->reason : std::nullopt, MediaRules::unreadableFolderReason);
            EXPECT_TRUE(folder && folder->counts);
            continue;
        }
        EXPECT_EQ(paths(rows), QStringList({"DCIM/100TEST/A001.MP4"}));
        EXPECT_EQ(second.removed, 1);
        EXPECT_EQ(second.skipped, 0);
        EXPECT_EQ(s.catalog->folders(uuid), QStringList({"DCIM", "DCIM/100TEST"}));
    }
}

// A card seen for the first time gets its row as soon as its files are
// found, and is judged after: the user may give it another role, or remove
// it from Veskar, while that runs. As for a drive Veskar knew, the role the
// user gave wins, and a card removed is not written back.
TEST(DriveScanner, ANewCardsRoleChangedOrTheCardRemovedDuringItsFirstScanIsKept) {
    for (const bool removed : {false, true}) {
        SCOPED_TRACE(removed ? "removed from Veskar" : "given the working role");
        TestVolumes::Volume card(Type::ext4);
        if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
        const QString mp = card.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000);
        const QString uuid = ReadOnlyFile::volumeInfo(mp).uuid;

        Scanning s;
        DriveScanner::Options options = as(DriveRole::card);
        bool told = false;
        options.listed = [&](int) {
            told = true;
            ASSERT_TRUE(s.catalog->drive(uuid)) << "the new card has its row while it is judged";
            if (removed) s.catalog->removeDrive(uuid);
            else s.catalog->setRole(uuid, DriveRole::working);
        };
        std::optional<DriveScanner::Report> report;
        try {
            report = s.scan(mp, options);
        } catch (const DriveScanner::Cancelled&) {
        }
        ASSERT_TRUE(told);
        if (removed) {
            EXPECT_FALSE(report) << "the scan went on as if nothing had happened";
            EXPECT_EQ(s.catalog->drive(uuid), std::nullopt);
            EXPECT_TRUE(s.catalog->files(uuid).empty());
            continue;
        }
        ASSERT_TRUE(report);
        EXPECT_EQ(report->drive.role, DriveRole::working);
        EXPECT_EQ(s.catalog->drive(uuid)->role, DriveRole::working);
        EXPECT_EQ(paths(s.catalog->files(uuid)), QStringList({"DCIM/100TEST/IMG_0001.JPG"}));
    }
}

// Another volume mounted inside the one scanned is no part of it: a drive
// catalogues none of its files, and a card keeps what the catalog had under
// that folder and counts the folder as one it cannot read.
TEST(DriveScanner, AVolumeMountedInsideIsNotWalked) {
    for (const DriveRole role : {DriveRole::working, DriveRole::card}) {
        SCOPED_TRACE(role == DriveRole::card ? "card" : "working drive");
        TestVolumes::Volume outer(Type::ext4);
        if (!outer.ok()) GTEST_SKIP() << outer.skipReason().toStdString();
        const QString mp = outer.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000, 1);
        put(mp, "DCIM/101TEST/IMG_0002.JPG", 50'000, 2);  // hidden once the other volume is mounted over it

        Scanning s;
        auto options = as(role);
        const QString uuid = s.scan(mp, options).drive.uuid;
        ASSERT_EQ(paths(s.catalog->files(uuid)),
                  QStringList({"DCIM/100TEST/IMG_0001.JPG", "DCIM/101TEST/IMG_0002.JPG"}));

        TestVolumes::Volume::Options at;
        at.at = mp + "/DCIM/101TEST";
        TestVolumes::Volume inner(Type::tmpfs, at);
        ASSERT_TRUE(inner.ok()) << inner.skipReason().toStdString();
        put(inner.mountPoint(), "IMG_9999.JPG", 50'000, 3);
        put(inner.mountPoint(), "Deeper/IMG_9998.JPG", 50'000, 4);

        const auto report = s.scan(mp, options);
        const auto rows = s.catalog->files(uuid);
        EXPECT_EQ(row(rows, "DCIM/101TEST/IMG_9999.JPG"), nullptr);
        EXPECT_EQ(row(rows, "DCIM/101TEST/Deeper/IMG_9998.JPG"), nullptr);
        EXPECT_FALSE(s.catalog->folders(uuid).contains("DCIM/101TEST/Deeper"));
        if (role == DriveRole::card) {
            EXPECT_NE(row(rows, "DCIM/101TEST/IMG_0002.JPG"), nullptr);
            const FileRecord* folder = row(rows, "DCIM/101TEST");
            ASSERT_NE(folder, nullptr);
            EXPECT_TRUE(folder->counts);
            EXPECT_EQ(folder->reason, MediaRules::unreadableFolderReason);
            EXPECT_EQ(report.removed, 0);
        } else {
            EXPECT_EQ(paths(rows), QStringList({"DCIM/100TEST/IMG_0001.JPG"}));
        }
    }
}

// A read meant for one drive that finds another volume at its mount point (the
// drive swapped for another since it was looked at) reads nothing into the
// other: a working drive is not made a card, nor a card a working drive.
TEST(DriveScanner, AReadMeantForOneDriveLeavesAnotherAtItsMountPointAlone) {
    TestVolumes::Volume card(Type::ext4);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    TestVolumes::Volume drive(Type::ext4);
    if (!drive.ok()) GTEST_SKIP() << drive.skipReason().toStdString();
    put(card.mountPoint(), "DCIM/100TEST/IMG_0001.JPG", 50'000);
    put(drive.mountPoint(), "Jobs/Day 1/notes.txt", 1'000);
    Scanning s;
    const DriveRecord c = s.scan(card.mountPoint(), as(DriveRole::card)).drive;
    const DriveRecord w = s.scan(drive.mountPoint(), as(DriveRole::working)).drive;
    const std::vector<FileRecord> cardRows = s.catalog->files(c.uuid);
    const std::vector<FileRecord> driveRows = s.catalog->files(w.uuid);

    const struct {
        const char* what;
        const DriveRecord& meant;
        DriveRole role;
        const QString& mountPoint;
        const DriveRecord& there;
    } cases[] = {
        {"a card's read finds the working drive", c, DriveRole::card, drive.mountPoint(), w},
        {"a working drive's read finds the card", w, DriveRole::working, card.mountPoint(), c},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        auto options = as(k.role);
        options.drive = k.meant.uuid;
        options.onlyRecorded = true;
        const int64_t changes = s.catalog->allChanges();
        try {
            s.scan(k.mountPoint, options);
            ADD_FAILURE() << "the scan read another drive than the one meant";
        } catch (const DriveScanner::ScanError& e) {
            EXPECT_EQ(e.kind(), DriveScanner::ScanError::Kind::driveGone);
            EXPECT_EQ(e.drive(), k.meant.name);
        }
        EXPECT_EQ(s.catalog->allChanges(), changes);
        EXPECT_EQ(s.catalog->drive(k.there.uuid)->role, k.there.role);
    }
    EXPECT_EQ(s.catalog->files(c.uuid), cardRows);
    EXPECT_EQ(s.catalog->files(w.uuid), driveRows);
}

// A new volume's role is guessed from what sits at its top, whatever the
// removable flag says, and a scan without a role takes that guess.
TEST(DriveScanner, RoleGuessAndCameraMediaLookOfAVolume) {
    const struct {
        const char* what;
        QStringList folders;
        DriveRole role;
    } cases[] = {
        {"camera folders only", {"DCIM/100TEST"}, DriveRole::card},
        {"a Sony card", {"PRIVATE/M4ROOT/CLIP"}, DriveRole::card},
        {"camera folders beside folders of its own", {"DCIM/100TEST", "Edits"}, DriveRole::unassigned},
        {"the classic layout", {"2024/Client work/Acme"}, DriveRole::unassigned},
        {"nothing at all", {}, DriveRole::unassigned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TestVolumes::Volume volume(Type::ext4);
        if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
        const QString mp = volume.mountPoint();
        for (const QString& folder : c.folders) ASSERT_TRUE(QDir(mp).mkpath(folder));
        const bool card = c.role == DriveRole::card;
        for (const bool removable : {false, true}) {
            EXPECT_EQ(DriveScanner::guessRole(mp, removable), c.role) << "removable " << removable;
            EXPECT_EQ(DriveScanner::looksLikeCameraMedia(mp, removable), card) << "removable " << removable;
        }
        Scanning s;
        DriveScanner::Options guessed;
        guessed.fingerprintCard = false;
        EXPECT_EQ(s.scan(mp, guessed).drive.role, c.role);
    }
}

// On a card, files of an unknown kind below 256 KiB and empty files do not
// count; from the limit on, an unknown file counts to be safe.
TEST(DriveScanner, SmallAndEmptyFilesOnACard) {
    TestVolumes::Volume card(Type::ext4);
    if (!card.ok()) GTEST_SKIP() << card.skipReason().toStdString();
    const QString mp = card.mountPoint();
    put(mp, "DCIM/100TEST/IMG_0001.JPG", 300'000, 1);
    put(mp, "DCIM/100TEST/EMPTY.MP4", 0);
    put(mp, "MISC/below.xyz", 262'143, 2);
    put(mp, "MISC/limit.xyz", 262'144, 3);
    put(mp, "MISC/tiny.xyz", 1, 4);

    Scanning s;
    const auto report = s.scan(mp, as(DriveRole::card));
    const auto rows = s.catalog->files(report.drive.uuid);
    const QString smallReason = "A small file of a type Veskar doesn't know: not a photo, video or audio file";
    const struct {
        const char* path;
        bool counts;
        std::optional<QString> reason;
    } expected[] = {
        {"DCIM/100TEST/EMPTY.MP4", false, QString("Empty file (0 bytes): nothing in it to back up")},
        {"MISC/below.xyz", false, smallReason},
        {"MISC/tiny.xyz", false, smallReason},
    };
    for (const auto& e : expected) {
        const FileRecord* r = row(rows, e.path);
        ASSERT_NE(r, nullptr) << e.path;
        EXPECT_EQ(r->counts, e.counts) << e.path;
        EXPECT_EQ(r->reason, e.reason) << e.path;
    }
    const FileRecord* limit = row(rows, "MISC/limit.xyz");
    ASSERT_NE(limit, nullptr);
    EXPECT_TRUE(limit->counts);
    EXPECT_EQ(limit->reason, QString("Veskar doesn't know this type of file, so it counts it to be safe"));
    EXPECT_TRUE(row(rows, "DCIM/100TEST/IMG_0001.JPG")->counts);
}

// A stop asked for once the walk has ended (as an eject asks) ends the scan
// before it touches anything of the volume: a card's count is never told, as
// no listing of it is written, and a working drive's hidden copy leftovers stay.
TEST(DriveScanner, AStopOnceTheWalkHasEndedTellsNoCountAndTouchesNothing) {
    for (const DriveRole role : {DriveRole::card, DriveRole::working}) {
        SCOPED_TRACE(role == DriveRole::card ? "card" : "working drive");
        TestVolumes::Volume volume(Type::ext4);
        if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
        const QString mp = volume.mountPoint();
        put(mp, "DCIM/100TEST/IMG_0001.JPG", 50'000, 1);
        put(mp, "DCIM/100TEST/.IMG_0002.JPG.veskar-copy", 1'000, 2);

        Scanning s;
        WorkContext work;
        auto options = as(role);
        int told = 0;
        options.listed = [&](int) { ++told; };
        options.walked = [&] { work.requestStop(); };
        EXPECT_THROW(s.scanner.scan(mp, options, work), WorkContext::Stopped);
        EXPECT_EQ(told, 0) << "a stopped scan told its count";
        for (const DriveRecord& d : s.catalog->drives()) {
            EXPECT_TRUE(s.catalog->files(d.uuid).empty());
            EXPECT_FALSE(d.readAt);
        }
        EXPECT_TRUE(QFile::exists(mp + "/DCIM/100TEST/.IMG_0002.JPG.veskar-copy")) << "swept once stopped";
    }
}
