#include "Check1Fixture.h"
#include "VeskarCore/Checks/Check1Preview.h"
#include "VeskarCore/Checks/Check1Quick.h"
#include "VeskarCore/Checks/Check2.h"
#include "VeskarCore/Checks/CheckError.h"
#include "VeskarCore/Media/MediaRules.h"
#include "VeskarCore/Status/CardStatus.h"

#include <algorithm>
#include <map>
#include <utility>

TEST(Check1Preview, EveryOriginalRedFromTheCatalogAlone) {
    CheckCatalog c;
    c.drive("C", "CARD", DriveRole::card);
    const DriveRecord work = c.drive("W", "Work", DriveRole::working);
    const int64_t evening = nanos(localTime("2024-05-01", "23:30"));
    const int64_t night = nanos(localTime("2024-05-02", "01:00"));
    c.file("C", "CLIP/2.MP4", 10, night, "0123456789abcdef0123456789abcdef");
    c.file("C", "CLIP/1.MP4", 10, evening);
    c.file("C", "CLIP/skip.tmp", 10, evening, {}, MediaKind::other, false);
    // Even a fingerprint copy on the working drive is not looked at.
    c.file("W", "2024/2.MP4", 10, night, "0123456789abcdef0123456789abcdef");

    for (const auto& target : {std::optional<DriveRecord>(work), std::optional<DriveRecord>()}) {
        const Check1Result r = Check1::preview(*c.catalog, "C", target, Check1Result::Waiting::reading);
        EXPECT_EQ(r.card, "CARD");
        EXPECT_EQ(r.cardUUID, "C");
        EXPECT_EQ(r.target, target ? "Work" : "");
        EXPECT_EQ(r.targetUUID, target ? "W" : "");
        EXPECT_FALSE(r.targetPluggedIn);
        EXPECT_EQ(r.workingNames, QStringList{"Work"});
        EXPECT_EQ(r.waiting, Check1Result::Waiting::reading);
        EXPECT_EQ(r.fromMemory, std::nullopt);
        ASSERT_EQ(r.files.size(), 2u);
        EXPECT_EQ(r.files[0].path, "CLIP/1.MP4");
        EXPECT_EQ(r.files[1].day, "2024-05-01") << "the small-hours rule applies";
        for (const auto& f : r.files) {
            EXPECT_EQ(f.status, Status::red);
            EXPECT_EQ(f.note, std::nullopt);
            EXPECT_TRUE(f.matches.isEmpty());
            EXPECT_EQ(f.camera, "Unknown camera");
        }
        ASSERT_EQ(r.groups.size(), 1u);
        EXPECT_EQ(r.groups[0].status, Status::red);
        EXPECT_EQ(r.groups[0].red, 2);
        EXPECT_EQ(r.groups[0].suggest, std::nullopt);
        EXPECT_FALSE(r.checked());
        EXPECT_FALSE(r.allGreen());
        EXPECT_FALSE(r.copiedAndChecked());
    }
}

TEST(Check1Preview, EmptyCardAndUnknownCard) {
    CheckCatalog c;
    c.drive("C", "CARD", DriveRole::card);
    const Check1Result r = Check1::preview(*c.catalog, "C", std::nullopt, Check1Result::Waiting::noWorkingDrive);
    EXPECT_TRUE(r.files.empty());
    EXPECT_TRUE(r.groups.empty());
    EXPECT_TRUE(r.workingNames.isEmpty());
    EXPECT_THROW(Check1::preview(*c.catalog, "X", std::nullopt, Check1Result::Waiting::reading), Check1::CheckError);
}

// A result never names a drive with an empty text: a drive catalogued without
// a name is named after the folder it was last mounted at, else as the working
// drive; the sentences then read whole.
TEST(Check1Preview, ADriveWithoutANameIsNeverNamedEmpty) {
    const struct {
        QString name, lastMount, shown;
    } cases[] = {
        {"Work", "/media/me/FAKE_STU", "Work"},
        {"", "/media/me/FAKE_STU", "FAKE_STU"},
        {"  ", "/media/me/FAKE_STU/", "FAKE_STU"},
        {"", "", "your working drive"},
    };
    for (const auto& c : cases) {
        CheckCatalog catalog;
        catalog.drive("C", "CARD", DriveRole::card);
        DriveRecord work = catalog.drive("W", "Work", DriveRole::working);
        work.name = c.name;
        work.lastMount = c.lastMount;
        EXPECT_EQ(Check1::placeName(work, DriveRole::working), c.shown);
        const Check1Result r = Check1::preview(*catalog.catalog, "C", work, Check1Result::Waiting::reading);
        EXPECT_EQ(r.target, c.shown);
        EXPECT_EQ(r.onWhat(), c.shown);
    }
}

// Without a name or a folder, a drive is named by what it is, with a capital
// where the name opens a sentence; a drive set to Ignore or not set up yet is
// no working drive.
TEST(Check1Preview, TheWordsForADriveWithNeitherNameNorFolder) {
    const struct {
        DriveRole playing;
        QString name, opening;
    } cases[] = {
        {DriveRole::card, "the card", "The card"},
        {DriveRole::backup, "the backup drive", "The backup drive"},
        {DriveRole::working, "your working drive", "Your working drive"},
        {DriveRole::ignore, "the drive", "The drive"},
        {DriveRole::unassigned, "the drive", "The drive"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Check1::placeName(DriveRecord{}, c.playing), c.name);
        EXPECT_EQ(Check1::placeNameOpening(DriveRecord{}, c.playing), c.opening);
        const DriveRecord mounted{.lastMount = "/media/me/NO NAME"};
        EXPECT_EQ(Check1::placeNameOpening(mounted, c.playing), "NO NAME") << "a folder's name stays as it is";
    }
}

// A card without a name of its own is named in the check's result, the quick
// check's and the preview's alike, by the folder it was last mounted at, else
// as "the card", with a capital where the name opens a sentence or a label;
// the sentences made from the result read whole, and the name where it opens
// is kept with the result as it is stored.
TEST(Check1Preview, ANamelessCardIsNamedInsideAndOpeningTheCardsSentences) {
    const struct {
        QString lastMount, inside, opening;
    } cases[] = {
        {"/media/me/NO NAME", "NO NAME", "NO NAME"},
        {"", "the card", "The card"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.inside.toStdString());
        CheckCatalog catalog;
        DriveRecord card = catalog.drive("C", "", DriveRole::card);
        card.lastMount = c.lastMount;
        catalog.catalog->upsertDrive(card);
        catalog.drive("W", "Work", DriveRole::working);
        const int64_t t = nanos(localTime("2024-05-01", "10:00"));
        catalog.file("C", "DCIM/100TEST/CLIP1.MOV", 10, t);
        catalog.file("W", "Launch/CLIP1.MOV", 10, t);
        const Check1Result quick = Check1::quick(*catalog.catalog, "C", {{"W", "/media/me/Work"}});
        const Check1Result preview = Check1::preview(*catalog.catalog, "C", std::nullopt, Check1Result::Waiting::reading);
        for (const Check1Result* r : {&quick, &preview}) {
            EXPECT_EQ(r->card, c.inside);
            EXPECT_EQ(r->cardOpens(), c.opening);
            const Check1Result stored = Json::parse(Json(*r).dump()).get<Check1Result>();
            EXPECT_EQ(stored.cardOpens(), c.opening);
        }
        EXPECT_EQ(Summary::cardHeadline(CardVerdict::checking, quick), "Checking " + c.inside + u'\u2026');
        const Summary::Notification safe = Summary::cardNotification(CardVerdict::safe, quick);
        EXPECT_EQ(safe.title, c.opening);
        EXPECT_EQ(safe.body, c.opening + " is all on Work \u00B7 Safe to format");
        EXPECT_EQ(Summary::cardNotification(CardVerdict::onlyHere, quick).body,
                  c.opening + " is all on your computer, but only there. Don't format yet.");
        EXPECT_EQ(Summary::cardHeadline(CardVerdict::reading, preview), "Reading " + c.inside + u'\u2026');
    }
}

// A card or backup drive without a name or a folder it was mounted at is
// named for the part it plays, never as the working drive: the card's notes
// speak of the card, the backup check's of the backup drive.
TEST(Check1Preview, ANamelessCardOrBackupDriveIsNamedForItsPart) {
    CheckCatalog c;
    const auto nameless = [&](const QString& uuid, DriveRole role, int64_t files) {
        DriveRecord d = c.drive(uuid, "", role);
        d.lastMount.clear();
        d.filesTotal = files;
        c.catalog->upsertDrive(d);
    };
    nameless("C", DriveRole::card, 2);
    c.drive("W", "Work", DriveRole::working);
    const int64_t t = nanos(localTime("2024-05-01", "10:00"));
    for (const auto& [path, reason] : {std::pair{"CLIP/1.MP4", MediaRules::unreadableReason},
                                       std::pair{"CLIP/LOCKED", MediaRules::unreadableFolderReason}}) {
        FileRecord f = c.file("C", path, 10, t);
        f.reason = reason;
        c.catalog->upsertFile(f);
    }
    const Check1Result card = Check1::quick(*c.catalog, "C", {{"W", std::nullopt}});
    ASSERT_EQ(card.files.size(), 2u);
    EXPECT_EQ(card.files[0].note, "Couldn't read this file on the card");
    EXPECT_EQ(card.files[1].note, "Couldn't read this folder on the card: what's in it can't be checked or copied");

    nameless("B", DriveRole::backup, 1);  // read, nothing fingerprinted
    nameless("U", DriveRole::backup, 0);  // never read
    c.file("W", "a.MP4", 10, t);
    c.file("B", "copy.MP4", 10, t);
    const Check2Result backup = Check2::run(*c.catalog, "W");
    ASSERT_EQ(backup.backups.size(), 1u);
    EXPECT_EQ(backup.backups[0].name, "the backup drive");
    EXPECT_EQ(backup.unread, QStringList{"the backup drive"});
    ASSERT_EQ(backup.projects.size(), 1u);
    EXPECT_EQ(backup.projects[0].why, "1 file not confirmed yet (the backup drive: 0% fingerprinted)");
}

// A nameless backup drive holding a project in full: the projects name it as
// the check's backups do, so a caller matching the drive by the name the
// check gives it finds the project on it.
TEST(Check1Preview, ANamelessBackupDriveIsNamedAlikeInTheBackupsAndTheProjects) {
    CheckCatalog c;
    c.drive("W", "Work", DriveRole::working);
    DriveRecord backup = c.drive("B", "", DriveRole::backup);
    backup.lastMount = "/media/me/BACKUP";
    backup.filesTotal = 1;  // read
    c.catalog->upsertDrive(backup);
    const QString shoot = "2024/2024-05-01 Shoot";
    const int64_t t = nanos(localTime("2024-05-01", "10:00"));
    for (const char* drive : {"W", "B"}) {
        c.catalog->replaceFolders(drive, {"2024", shoot});
        c.file(drive, shoot + "/A.MP4", 10, t, "h1");
    }
    const Check2Result r = Check2::run(*c.catalog, "W");
    ASSERT_EQ(r.backups.size(), 1u);
    EXPECT_EQ(r.backups[0].name, "BACKUP");
    EXPECT_EQ(Check1::placeName(backup, DriveRole::backup), "BACKUP");
    const auto project = std::find_if(r.projects.begin(), r.projects.end(),
                                      [&](const Check2Result::Project& p) { return p.path == shoot; });
    ASSERT_NE(project, r.projects.end());
    EXPECT_EQ(project->backedUpTo, QStringList{"BACKUP"});
    EXPECT_EQ(project->partlyOn, QStringList{"BACKUP"});
    EXPECT_EQ(project->sameFolderOn, (std::map<QString, QString>{{"BACKUP", shoot}}));
    EXPECT_TRUE(r.allOn("", r.backups[0].name));
    EXPECT_TRUE(r.allOn(shoot, Check1::placeName(backup, DriveRole::backup)));
}
