#include "Harness.h"
#include "VeskarModel/CardSummary.h"

#include <QFile>

namespace {

class Colours : public ModelFixture {};

Check1Result cardResult(const QString& kind) {
    Check1Result r;
    r.cardUUID = "C";
    Check1Result::File f;
    f.path = "DCIM/A.MOV";
    f.status = Status::green;
    r.targetPluggedIn = true;
    if (kind == "empty") return r;
    r.files.push_back(f);
    if (kind == "red") r.files.back().status = Status::red;
    if (kind == "waiting") r.waiting = Check1Result::Waiting::workingDrive;
    if (kind == "only on this computer") r.onlyOnComputer = true;
    if (kind == "from memory") r.fromMemory = Date::fromReference(1);
    if (kind == "target unplugged") r.targetPluggedIn = false;
    return r;
}

Check2Result backupResult(const QString& kind) {
    Check2Result r;
    if (kind == "no backup drives") return r;
    r.backups.push_back({});
    Check2Result::Project p;
    p.status = kind == "all backed up" ? Status::green : Status::red;
    if (kind == "unconfirmed only") p.notBackedUp = p.notConfirmed = QStringList{"a"};
    if (kind == "missing") p.notBackedUp = QStringList{"a"};
    r.projects.push_back(p);
    return r;
}

// The colour of each kind of drive by its latest results and the switch.
TEST_F(Colours, ColoursByRoleAndResult) {
    AppModel& m = start();
    const std::optional<Status> none;
    const struct {
        DriveRole role;
        QString result;  // "" for none
        bool switchOn;
        std::optional<Status> colour;
    } cases[] = {
        {DriveRole::working, "missing", false, none},
        {DriveRole::working, "", true, none},
        {DriveRole::working, "no backup drives", true, none},
        {DriveRole::working, "unconfirmed only", true, none},
        {DriveRole::working, "missing", true, Status::red},
        {DriveRole::working, "all backed up", true, Status::green},
        {DriveRole::card, "", true, none},
        {DriveRole::card, "empty", true, none},
        {DriveRole::card, "waiting", true, none},
        {DriveRole::card, "green", true, Status::green},
        {DriveRole::card, "red", true, Status::red},
        {DriveRole::card, "only on this computer", true, Status::red},
        {DriveRole::card, "from memory", true, Status::green},
        {DriveRole::card, "target unplugged", true, none},
        {DriveRole::backup, "green", true, none},
        {DriveRole::ignore, "green", true, none},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE((DriveRoles::text(c.role) + " " + c.result).toStdString());
        const DriveRecord d = CatalogRows::drive("C", {}, c.role);
        m.sidebar().setShowBackups(c.switchOn);
        clearCardValues(m, &CardSession::dropCheck1);
        StandInDrives::check2(m).clear();
        if (!c.result.isEmpty()) {
            if (c.role == DriveRole::working)
                StandInDrives::check2(m)["C"] = backupResult(c.result);
            else
                setCheck(m, "C", cardResult(c.result));
        }
        EXPECT_EQ(m.summary().status(d), c.colour);
    }
}

// Cards on a working drive's page by name, each with its row; the menu bar is
// red when one of them is.
TEST_F(Colours, CardsOnAPageAndTheMenuBar) {
    AppModel& m = start();
    auto card = [](const QString& id, const QString& name) { return CatalogRows::drive(id, name, DriveRole::card); };
    StandInDrives::records(m) = {card("B", "B"), card("A", "A"), card("U", "Unplugged")};
    StandInDrives::mounts(m) = {{"A", "/media/A"}, {"B", "/media/B"}};
    DriveRecord work;
    work.name = "Work";
    work.role = DriveRole::working;
    EXPECT_FALSE(m.summary().menuBarRed());  // no results yet

    Check1Result red = cardResult("red");
    red.cardUUID = "B";
    setCheck(m, "B", red);
    m.openCard("A").setReading({3, 9});
    const std::vector<CardOnPage> page = m.summary().cardsOnPage(work);
    ASSERT_EQ(page.size(), 2u);
    EXPECT_EQ(page[0].id, "A");
    EXPECT_EQ(page[0].row, Summary::cardRow(std::nullopt, std::nullopt, Summary::Reading{3, 9}, "Work"));
    EXPECT_EQ(page[1].id, "B");
    EXPECT_EQ(page[1].row, Summary::cardRow(CardVerdicts::of(red), red, std::nullopt, "Work"));
    EXPECT_EQ(page[1].cameras, Summary::cardCameras(red));
    EXPECT_TRUE(m.summary().menuBarRed());

    StandInDrives::mounts(m).erase("B");
    EXPECT_FALSE(m.summary().menuBarRed());
}

// The folds and the backup switch are kept in the catalog and read back by the
// next model: folded keys in plain order, nothing folded deletes the row.
TEST_F(Colours, FoldsAndTheBackupSwitchSurviveARestart) {
    {
        AppModel& m = start();
        EXPECT_FALSE(m.sidebar().showBackups());
        EXPECT_FALSE(m.catalog().setting("backups.checks"));
        m.sidebar().setShowBackups(true);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(m.catalog().setting("backups.checks"), QString("on"));
        m.sidebar().setSectionOpen("recent", false);
        m.sidebar().setSectionOpen("backups", false);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(m.catalog().setting("sidebar.folded"), QString("backups,recent"));
        int announced = 0;
        QObject::connect(&m, &AppModel::modelChanged, [&] { ++announced; });
        m.sidebar().setSectionOpen("recent", false);
        EXPECT_EQ(announced, 0);
        release();
    }
    {
        AppModel& m = start();
        EXPECT_TRUE(m.sidebar().showBackups());
        EXPECT_EQ(m.sidebar().foldedSections(), (QSet<QString>{"backups", "recent"}));
        EXPECT_TRUE(m.sidebar().sectionOpen("working"));
        m.sidebar().setSectionOpen("recent", true);
        m.sidebar().setSectionOpen("backups", true);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_FALSE(m.catalog().setting("sidebar.folded"));
        m.sidebar().setShowBackups(false);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_FALSE(m.catalog().setting("backups.checks"));
        release();
    }
    // Folds stored by hand, read leniently at the next start.
    Catalog(space.catalogPath()).setSetting("sidebar.folded", ",,recent,");
    AppModel& m = start();
    EXPECT_EQ(m.sidebar().foldedSections(), QSet<QString>{"recent"});
}

// The second-copy note asks the backup lookup once per key: a cached answer
// stands while nothing changed, and plugging in a backup drive asks again.
TEST_F(Colours, TheSecondCopyNoteAsksAgainWhenABackupDriveComes) {
    MountedVolume backup(space.volumeRoot(), "FAKE-BACKUP");
    REQUIRE_VOLUME(backup);
    QString backupId;
    {
        Catalog c(space.catalogPath());
        backupId = catalogueVolume(c, backup.mountPoint(), DriveRole::backup).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(mountedAt(m, backupId));
    StandInDrives::mounts(m).erase(backupId);  // as if not plugged in yet
    const Check1Result result = cardResult("green");
    EXPECT_TRUE(m.secondCopyAnswers().shows(result));  // nothing of the card is on the backup drive
    EXPECT_TRUE(m.secondCopyAnswers().keyPart(*m.drive(backupId)).endsWith(":"));

    {
        // The answer cached under the same key.
        CardSession& session = m.openCard("C");
        AppModel::SecondCopy known = session.secondCopyKnown().value_or(AppModel::SecondCopy{});
        known.onBackup = true;
        session.setSecondCopyKnown(known);
    }
    EXPECT_FALSE(m.secondCopyAnswers().shows(result));

    StandInDrives::mounts(m)[backupId] = backup.mountPoint();  // plugged in
    EXPECT_TRUE(m.secondCopyAnswers().keyPart(*m.drive(backupId)).endsWith(":" + backup.mountPoint()));
    EXPECT_TRUE(m.secondCopyAnswers().shows(result));  // asked again
}

// The end of a drive's fingerprinting clears its progress alone, refreshes and
// asks for the backup check.
// The end of a backup drive's fingerprinting takes only its own progress
// away, reads the drives again and asks for the backup check.
TEST_F(Colours, FingerprintingEnded) {
    MountedVolume backup(space.volumeRoot(), "FAKE-BACKUP");
    REQUIRE_VOLUME(backup);
    {
        QFile clip(backup.mountPoint() + "/clip.mov");
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        ASSERT_EQ(clip.write(QByteArray(4096, 'x')), 4096);
    }
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, backup.mountPoint(), DriveRole::backup).uuid;
    }
    AppModel& m = start();
    // The job waits at the gate until the check after the drive's read has ended.
    m.gateKeeper().standInCardWork(true);
    m.openDrive("B").showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{});
    ASSERT_TRUE(runUntil([&] {
        return pluggedSays(m, id, &DriveSession::fingerprintJob).has_value() && !m.backupCheck().running();
    }, 30000));
    HeldJob check2;
    m.backupCheck().standInRunning(check2.future());
    m.gateKeeper().standInCardWork(false);
    ASSERT_TRUE(runUntil([&] {
        const std::optional<DriveRecord> d = m.drive(id);
        return d && d->filesTotal > 0 && d->filesHashed == d->filesTotal;  // read again after the job
    }, 30000));
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::fingerprintJob));
    EXPECT_EQ(StandInDrives::drivesWith(m, &DriveSession::fingerprinting), QStringList{"B"});
    EXPECT_TRUE(pluggedValue(m.plugged("B"), &DriveSession::fingerprinting));
    EXPECT_TRUE(m.backupCheck().again());
    check2.release();
}

}  // namespace
