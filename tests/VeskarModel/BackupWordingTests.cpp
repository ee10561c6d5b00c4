#include "Harness.h"
#include "BackupRunnerProbe.h"

#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/Backups/BackupRunner.h"

// What the backup runner says and decides from its state alone: the summary
// line, the progress rows, a card's follow-on state, the card's follow-on jobs
// and the backup drive chosen. The runner's fields are set through its probe;
// the drives are catalog rows, "plugged in" through the model's mounts.

namespace {

using Card = BackupRunner::CardState;

class BackupWording : public ModelFixture {
protected:
    // The drives here are catalog rows with plain names, outside the test drives' scope.
    EnvironmentValue allDrives_{"VeskarDriveScope", QString("all")};
    AppModel& startWithDrives() {
        {
            Catalog c(space.catalogPath());
            catalogueDrive(c, "B1", "Vault", DriveRole::backup);
            catalogueDrive(c, "B2", "Archive", DriveRole::backup);
        }
        AppModel& m = start();
        StandInDrives::mounts(m)["B1"] = "/nowhere/B1";
        return m;
    }
    // Card C1's finished check, one file (all green, on the working drive) of
    // each fingerprint given.
    static Check1Result checkedCard(const std::vector<std::optional<QString>>& prints) {
        Check1Result check;
        check.cardUUID = "C1";
        for (const std::optional<QString>& print : prints) {
            const QString path = QStringLiteral("DCIM/A%1.MOV").arg(check.files.size());
            check.files.push_back({.path = path, .status = Status::green, .matches = {"2025/" + path}, .hash = print});
        }
        return check;
    }
    static BackupJob job(const QString& backup, const QString& label, std::optional<QString> card = std::nullopt) {
        return BackupJob{.id = QUuid::createUuid(), .working = "W", .backup = backup, .label = label, .card = card};
    }
};

}  // namespace

TEST_F(BackupWording, TheSummaryLineOfABackupDrive) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    EXPECT_FALSE(r.line("B1")) << "no progress, no line";

    const struct {
        const char* what;
        BackupRunner::Progress progress;
        int queued;
        bool paused;
        QString detail;
    } cases[] = {
        {"planning", {.label = "Wedding", .waiting = BackupRunner::gettingReady}, 1, false, "Wedding · Getting ready…"},
        {"bytes known, no time yet", {.label = "Wedding", .file = 3, .files = 12, .bytesDone = 1500000, .bytesTotal = 3000000},
         1, false, "Wedding · 3 of 12 · 1.5 MB of 3 MB"},
        {"two more queued", {.label = "Wedding", .file = 1, .files = 2}, 3, false, "Wedding · 1 of 2 · 2 more waiting"},
        {"a file number past the total", {.label = "Wedding", .file = 5, .files = 4}, 1, false, "Wedding · 4 of 4"},
        {"paused", {.label = "Wedding", .file = 1, .files = 2, .bytesTotal = 10}, 1, true, "Wedding · 1 of 2 · Paused"},
        {"paused while waiting for the card", {.label = "Wedding", .waiting = BackupRunner::waitingForCard}, 1, true,
         "Wedding · waiting for the card"},
    };
    for (const auto& c : cases) {
        BackupRunnerProbe::progress(r)["B1"] = c.progress;
        BackupRunnerProbe::jobs(r).clear();
        for (int i = 0; i < c.queued; ++i) BackupRunnerProbe::jobs(r).push_back(job("B1", "Wedding"));
        if (r.paused() != c.paused) r.togglePause();
        const auto line = r.line("B1");
        ASSERT_TRUE(line) << c.what;
        EXPECT_EQ(line->first, "Backing up to Vault") << c.what;
        EXPECT_EQ(line->second, c.detail) << c.what;
    }
    BackupRunnerProbe::progress(r)["UNKNOWN"] = {.label = "Launch"};
    EXPECT_EQ(r.line("UNKNOWN")->first, "Backing up to the backup drive");
}

// Rows sort by drive name (an unknown drive by its uuid), name an unknown
// drive "the backup drive", and count the jobs queued behind.
TEST_F(BackupWording, ProgressRowsInNameOrder) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::progress(r)["B1"] = {.label = "Wedding", .file = 1, .files = 2, .bytesDone = 5, .bytesTotal = 10};
    BackupRunnerProbe::progress(r)["B2"] = {.label = "Launch", .waiting = BackupRunner::gettingReady};
    BackupRunnerProbe::progress(r)["0-UNKNOWN"] = {.label = "Card"};
    BackupRunnerProbe::jobs(r) = {job("B1", "Wedding"), job("B1", "Later"), job("B2", "Launch")};
    const auto rows = r.rows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].first, "0-UNKNOWN");
    EXPECT_EQ(rows[0].second.title, "Backing up to the backup drive");
    EXPECT_EQ(rows[1].first, "B2");  // Archive
    EXPECT_EQ(rows[1].second.amount, "Getting ready…");
    EXPECT_FALSE(rows[1].second.more);
    EXPECT_EQ(rows[2].first, "B1");  // Vault
    EXPECT_EQ(rows[2].second.fraction, 0.5);
    EXPECT_EQ(rows[2].second.more, QString("1 more waiting"));
}

// A backup drive without a name is named by the folder it was mounted at in
// its summary line, its progress row and a card's follow-on state.
TEST_F(BackupWording, ANamelessDriveByItsFolder) {
    AppModel& m = startWithDrives();
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (d.uuid != "B1") continue;
        d.name.clear();
        d.lastMount = "/media/someone/NO NAME";
    }
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::progress(r)["B1"] = {.label = "CARD 1", .waiting = BackupRunner::gettingReady};
    BackupRunnerProbe::jobs(r) = {job("B1", "Later", "C1")};
    EXPECT_EQ(r.line("B1")->first, "Backing up to NO NAME");
    ASSERT_EQ(r.rows().size(), 1u);
    EXPECT_EQ(r.rows()[0].second.title, "Backing up to NO NAME");
    EXPECT_EQ(r.cardState("C1")->backup, "NO NAME");
}

// A drive with neither a name nor a folder it was mounted at is "the backup
// drive", with a capital where a sentence begins with it.
TEST_F(BackupWording, ADriveWithoutNameOrFolderOpensASentenceWithACapital) {
    AppModel& m = startWithDrives();
    for (DriveRecord& d : StandInDrives::records(m)) {
        if (d.uuid != "B2") continue;
        d.name.clear();
        d.lastMount.clear();
    }
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::jobs(r) = {job("B2", "CARD 1", "C1")};
    const std::optional<BackupRunner::CardState> state = r.cardState("C1");
    ASSERT_TRUE(state);
    EXPECT_EQ(state->kind, BackupRunner::CardState::Case::unplugged);
    EXPECT_EQ(state->backup, "the backup drive");
    EXPECT_EQ(state->backupOpening, "The backup drive");
}

// Only the card's first queued job speaks for it.
TEST_F(BackupWording, ACardsFollowOnState) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    EXPECT_FALSE(r.cardState("C1"));

    const BackupJob onUnplugged = job("B2", "CARD 1", "C1");
    const BackupJob onPlugged = job("B1", "CARD 1", "C1");
    BackupRunnerProbe::jobs(r) = {onUnplugged, onPlugged};
    BackupRunnerProbe::progress(r)["B1"] = {.job = onPlugged.id, .label = "CARD 1", .file = 2, .files = 4, .bytesDone = 1, .bytesTotal = 4};
    BackupRunnerProbe::running(r)["B1"];
    EXPECT_EQ(r.cardState("C1"), (Card{.kind = Card::Case::unplugged, .backup = "Archive", .backupOpening = "Archive"}));

    BackupRunnerProbe::jobs(r) = {onPlugged};
    EXPECT_EQ(r.cardState("C1"),
              (Card{.kind = Card::Case::running, .backup = "Vault", .backupOpening = "Vault", .file = 2, .files = 4, .fraction = 0.25}));

    BackupRunnerProbe::progress(r)["B1"] = {.job = QUuid::createUuid(), .label = "Another job"};
    EXPECT_EQ(r.cardState("C1"), (Card{.kind = Card::Case::running, .backup = "Vault", .backupOpening = "Vault", .detail = "Waiting its turn"}));

    BackupRunnerProbe::needsFolders(r)[onPlugged.id] = {"2025", "2025/Client work"};
    EXPECT_EQ(r.cardState("C1"), (Card{.kind = Card::Case::needsFolders, .backup = "Vault", .backupOpening = "Vault",
                                       .folders = {"2025", "2025/Client work"}, .job = onPlugged.id}));

    // Two cards of one name (cameras name their cards alike) queued for one
    // drive: the progress is the running job's, never the other card's.
    const BackupJob twin = job("B1", "CARD 1", "C2");
    BackupRunnerProbe::needsFolders(r).clear();
    BackupRunnerProbe::jobs(r) = {onPlugged, twin};
    BackupRunnerProbe::progress(r)["B1"] = {.job = onPlugged.id, .label = "CARD 1", .file = 140, .files = 300};
    EXPECT_EQ(r.cardState("C1"),
              (Card{.kind = Card::Case::running, .backup = "Vault", .backupOpening = "Vault", .file = 140, .files = 300}));
    EXPECT_EQ(r.cardState("C2"), (Card{.kind = Card::Case::running, .backup = "Vault", .backupOpening = "Vault", .detail = "Waiting its turn"}));

    BackupRunnerProbe::jobs(r).clear();
    BackupRunnerProbe::cardDone(r)["C1"] = {{.backup = "B1", .name = "Vault", .prints = {"P1"}},
                                            {.backup = "B2", .name = "Archive", .prints = {"P1"}}};
    m.openCard("C1").setCheck1(checkedCard({"P1"}));
    EXPECT_EQ(r.cardState("C1"), (Card{.kind = Card::Case::done, .backups = {"Vault", "Archive"}}));
    BackupRunnerProbe::running(r).clear();
}

// A card reads backed up on a drive only while every file its latest check
// lists is one the drive's finished backups took, by fingerprint, and while
// that drive is still a backup drive. A card checked again as it was, or with
// a clip deleted in the camera, reads as before.
TEST_F(BackupWording, ACardReadsBackedUpOnlyWhereEveryFileItsCheckListsWasBackedUp) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    BackupRunnerProbe::cardDone(r)["C1"] = {{.backup = "B1", .name = "Vault", .prints = {"P1", "P2"}},
                                            {.backup = "B2", .name = "Archive", .prints = {"P1", "P2"}}};
    EXPECT_FALSE(r.cardState("C1")) << "no check of the card to go by";
    const std::vector<DriveRecord> drives = m.driveList().all();
    const auto preview = [](Check1Result check) {
        check.waiting = Check1Result::Waiting::reading;
        return check;
    };
    const auto archive = [&](const std::function<void(std::vector<DriveRecord>&)>& edit) {
        std::vector<DriveRecord> all = drives;
        edit(all);
        return all;
    };
    const struct {
        const char* what;
        Check1Result check;
        std::vector<DriveRecord> drives;
        std::vector<QString> backups;  // none: no state
    } cases[] = {
        {"checked again as it was", checkedCard({"P2", "P1"}), drives, {"Vault", "Archive"}},
        {"a clip deleted in the camera", checkedCard({"P2"}), drives, {"Vault", "Archive"}},
        {"a clip shot since", checkedCard({"P1", "P2", "P3"}), drives, {}},
        {"a clip shot over with other bytes", checkedCard({"P1", "P3"}), drives, {}},
        {"a file whose fingerprint the check does not give", checkedCard({"P1", std::nullopt}), drives, {}},
        {"emptied", checkedCard({}), drives, {}},
        {"still being read", preview(checkedCard({"P1", "P2"})), drives, {}},
        {"Archive forgotten", checkedCard({"P1", "P2"}),
         archive([](auto& all) { std::erase_if(all, [](const DriveRecord& d) { return d.uuid == "B2"; }); }), {"Vault"}},
        {"Archive made a working drive", checkedCard({"P1", "P2"}), archive([](auto& all) {
             for (DriveRecord& d : all)
                 if (d.uuid == "B2") d.role = DriveRole::working;
         }),
         {"Vault"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        StandInDrives::records(m) = c.drives;
        m.openCard("C1").setCheck1(c.check);
        if (c.backups.empty()) EXPECT_FALSE(r.cardState("C1"));
        else EXPECT_EQ(r.cardState("C1"), (Card{.kind = Card::Case::done, .backups = c.backups}));
    }
}

TEST(BackupFoldersText, TheLongestFolderInParts) {
    EXPECT_EQ(BackupRunner::foldersText({}), "");
    EXPECT_EQ(BackupRunner::foldersText({"2025", "2025/Client work", "2026/Other x"}), "2025 › Client work");
    // Counted in letters as the user reads them, as the back-up sheet counts
    // them: a name written with a combining accent (as drives from other
    // systems keep them) is no longer for it, nor is one in emoji.
    const QString zoe = QStringLiteral("2025/Zoe\u0308");  // "Zoë": 8 letters, 9 units
    EXPECT_EQ(BackupRunner::foldersText({zoe, "2025/Zoey"}), "2025 › Zoey");
    EXPECT_EQ(BackupRunner::foldersText({QStringLiteral("A/\U0001F3A5"), "A/bc"}), "A › bc");
}

// A card copy queues one job per plugged-in target drive, with the copied files,
// only while the card is ticked (the card's own tick wins over the setting).
TEST_F(BackupWording, ACardCopyQueuesItsFollowOnBackups) {
    AppModel& m = startWithDrives();
    StandInDrives::mounts(m)["B2"] = "/nowhere/B2";
    for (const char* id : {"B1", "B2"}) {
        m.backupChoicesKeeping().setOn(id, true);
        m.backupChoicesKeeping().setPlace(id, BackupTo::Place::inside("Backups"));
    }
    BackupRunner& r = m.backupRunner();
    VerifiedCopy::Plan plan;
    plan.source = VerifiedCopy::CardSource{{.name = "CARD 1", .uuid = "C1", .mount = "/nowhere/C1"}};
    plan.target = {.name = "Work", .uuid = "W", .mount = "/nowhere/W"};
    VerifiedCopy::Report report;
    VerifiedCopy::Item copied{.source = "DCIM/A.MOV", .name = "A.MOV", .folder = "2025/Wedding"};
    report.outcomes.push_back({.item = copied, .result = VerifiedCopy::Result::copied()});
    VerifiedCopy::Item failed{.source = "DCIM/B.MOV", .name = "B.MOV", .folder = "2025/Wedding"};
    report.outcomes.push_back({.item = failed, .result = VerifiedCopy::Result::notStarted()});
    Check1Result check;
    check.files = {{.path = "DCIM/A.MOV"}, {.path = "DCIM/B.MOV"}};

    r.cardCopied("C1", check, plan, report);
    EXPECT_TRUE(r.jobs().empty()) << "the setting is off";
    r.setCardTick("C1", true);
    r.cardCopied("C1", check, plan, {});
    EXPECT_TRUE(r.jobs().empty()) << "nothing was copied";

    r.cardCopied("C1", check, plan, report);
    ASSERT_EQ(r.jobs().size(), 2u);
    std::vector<QString> backups;
    for (const BackupJob& j : r.jobs()) {
        backups.push_back(j.backup);
        EXPECT_EQ(j.paths, std::vector<QString>{"2025/Wedding/A.MOV"});
        EXPECT_EQ(j.working, "W");
        EXPECT_EQ(j.label, "CARD 1");
        EXPECT_EQ(j.card, QString("C1"));
    }
    EXPECT_EQ(backups, (std::vector<QString>{"B2", "B1"})) << "the targets in name order";
    EXPECT_FALSE(r.window().shown);

    m.backupChoicesKeeping().setAfterCard(true);
    r.setCardTick("C2", false);
    EXPECT_FALSE(r.ticked("C2"));
    EXPECT_TRUE(r.ticked("C3"));
}

// The backup drive backups go to: the first plugged-in one set up, else the first plugged in.
TEST_F(BackupWording, TheTargetDrive) {
    AppModel& m = startWithDrives();
    BackupRunner& r = m.backupRunner();
    StandInDrives::mounts(m)["B2"] = "/nowhere/B2";
    EXPECT_EQ(r.target("W")->uuid, m.driveList().backups().front().uuid) << "neither set up: the first";
    const QString second = m.driveList().backups().back().uuid;
    m.backupChoicesKeeping().setOn(second, true);
    m.backupChoicesKeeping().setPlace(second, BackupTo::Place::sameFolders());
    EXPECT_EQ(r.target("W")->uuid, second);
    StandInDrives::mounts(m).clear();
    EXPECT_FALSE(r.target("W"));
}
