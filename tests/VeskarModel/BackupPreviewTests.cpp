#include "BackupScene.h"

#include "Common/Tasks.h"
#include "VeskarModel/Backups/BackupAsks.h"
#include "VeskarModel/Backups/BackupPreview.h"
#include "VeskarModel/Backups/BackupSheetWords.h"
#include "VeskarModel/ModelFailure.h"

// The backup preview over real volumes and the model's real catalog, with a
// clock the tests move; and the sheet's words worked out from plain values.

namespace {

using namespace BackupScene;

class BackupPreviews : public ::BackupDrives {
protected:
    AppModel& ready() {
        placeInside("Backups");
        return checked([this] { return clock; });
    }
    BackupPreview::Ask ask(const QStringList& folders, bool keepBoth = true) const {
        return {workId, vaultId, BackupTo::Place::inside("Backups"), folders, keepBoth, {wedding, launch, portrait}};
    }
    // Waits for the future on the event loop; the plan it gave.
    static BackupTo::Plan wait(const QFuture<BackupTo::Plan>& f) {
        EXPECT_TRUE(runUntil([&] { return f.isFinished(); }, 30000));
        return f.isFinished() && f.resultCount() > 0 ? f.result() : BackupTo::Plan{};
    }
    // The computations started since the last look.
    int started(BackupPreview& p) {
        const int now = p.computations();
        const int out = now - seen;
        seen = now;
        return out;
    }
    Date clock = Date::now();
    int seen = 0;
};

}  // namespace

// Two askers of one key share one computation and get one plan; it is handed
// out again until two minutes have passed, and worked out anew after them.
TEST_F(BackupPreviews, AskersShareOneComputationAndThePlanIsKeptForTwoMinutes) {
    AppModel& m = ready();
    BackupPreview& p = BackupAsks::of(m).preview();
    const QString key = p.keyFor(ask({wedding}));
    const QFuture<BackupTo::Plan> first = p.plan(ask({wedding}));
    const QFuture<BackupTo::Plan> second = p.plan(ask({wedding}));
    EXPECT_TRUE(p.isWorking(key));
    const BackupTo::Plan plan = wait(first);
    EXPECT_EQ(wait(second), plan);
    EXPECT_EQ(started(p), 1);
    ASSERT_EQ(plan.copy.items.size(), 3u) << "the wedding's three files; problems: "
                                          << plan.copy.problemTexts().join(" | ").toStdString() << "; unsure "
                                          << plan.unsure.size() << ", not now " << plan.notNow.size() << ", at top "
                                          << plan.atTop.size() << ", already " << plan.already;
    EXPECT_FALSE(p.isWorking(key)) << "an asker hears of the plan only once it is kept";
    EXPECT_TRUE(p.progress().empty()) << "no progress left once the plan is done";

    clock = clock.addingSeconds(119);
    EXPECT_EQ(p.ready(key), plan);
    EXPECT_EQ(wait(p.plan(ask({wedding}))), plan);
    EXPECT_EQ(started(p), 0);
    clock = clock.addingSeconds(1);
    EXPECT_FALSE(p.ready(key));
    wait(p.plan(ask({wedding})));
    EXPECT_EQ(started(p), 1);
    // A clock set back since: the plan, made "later" than now, is not handed
    // out again until the clock catches up; it is worked out anew.
    clock = clock.addingSeconds(-3600);
    EXPECT_FALSE(p.ready(key));
}

// The key: the order of folders and projects does not count; the other
// inputs and both drives' catalogues do. Only the last plan is kept.
TEST_F(BackupPreviews, AChangeInEitherCatalogueOrAnotherKeyIsWorkedOutAnew) {
    AppModel& m = ready();
    BackupPreview& p = BackupAsks::of(m).preview();
    BackupPreview::Ask reordered = ask({launch, wedding});
    std::reverse(reordered.projects.begin(), reordered.projects.end());
    EXPECT_EQ(p.keyFor(reordered), p.keyFor(ask({wedding, launch})));
    for (const BackupPreview::Ask& other : {ask({wedding}, false), ask({launch, wedding, portrait})}) {
        EXPECT_NE(p.keyFor(other), p.keyFor(ask({wedding, launch})));
    }
    BackupPreview::Ask sameFolders = ask({wedding, launch});
    sameFolders.place = BackupTo::Place::sameFolders();
    EXPECT_NE(p.keyFor(sameFolders), p.keyFor(ask({wedding, launch})));

    wait(p.plan(ask({wedding, launch})));
    wait(p.plan(reordered));
    EXPECT_EQ(started(p), 1) << "the same key in another order";

    // A, B, A: three computations, only the last plan is kept.
    wait(p.plan(ask({portrait})));
    wait(p.plan(ask({wedding, launch})));
    EXPECT_EQ(started(p), 2);

    for (const QString& drive : {workId, vaultId}) {
        const QString before = p.keyFor(ask({wedding, launch}));
        const FileRecord moved = m.catalog().files(drive).front();
        m.catalog().setHash(drive, moved.path, QStringLiteral("0123456789abcdef0123456789abcdef"), clock);
        EXPECT_NE(p.keyFor(ask({wedding, launch})), before) << drive.toStdString();
        wait(p.plan(ask({wedding, launch})));
        EXPECT_EQ(started(p), 1) << "after a change on " << drive.toStdString();
    }
}

// An asker that went away leaves the computation running: its plan is kept
// for the next asker. A progress report that lands after the end leaves nothing.
TEST_F(BackupPreviews, AnAskerThatLeftStillLeavesThePlanAndLateProgressLeavesNothing) {
    AppModel& m = ready();
    BackupPreview& p = BackupAsks::of(m).preview();
    const QString key = p.keyFor(ask({wedding, portrait}));
    std::vector<BackupTo::Progress> seenProgress;
    QObject::connect(&p, &BackupPreview::changed, [&] {
        if (const auto e = p.progress().find(key); e != p.progress().end()) seenProgress.push_back(e->second);
    });
    bool landed = false;
    {
        QObject asker;
        Tasks::whenFinished<BackupTo::Plan>(&asker, p.plan(ask({wedding, portrait})),
                                            [&](const QFuture<BackupTo::Plan>&) { landed = true; });
    }
    ASSERT_TRUE(runUntil([&] { return !p.isWorking(key); }, 30000));
    EXPECT_FALSE(landed) << "the asker that left hears nothing";
    ASSERT_TRUE(p.ready(key));
    EXPECT_EQ(p.ready(key)->copy.items.size(), 5u) << "the wedding's three, the portrait's new and changed file";
    EXPECT_FALSE(seenProgress.empty()) << "progress was published while it worked";
    p.reported(key, BackupTo::Progress(BackupTo::Progress::Step::placing, 3, 4));
    EXPECT_TRUE(p.progress().empty());
    wait(p.plan(ask({wedding, portrait})));
    EXPECT_EQ(started(p), 1);
}

// A working drive's catalogue that cannot be read gives no plan of nothing to
// back up: every asker gets the catalogue's error, nothing is kept, and the
// next ask works it out again.
TEST_F(BackupPreviews, ACatalogueThatCannotBeReadFailsThePlan) {
    AppModel& m = ready();
    BackupPreview& p = BackupAsks::of(m).preview();
    const QString key = p.keyFor(ask({wedding}));
    execOnCatalog(space.catalogPath(), "ALTER TABLE files RENAME TO files_away;");
    const QFuture<BackupTo::Plan> failed = p.plan(ask({wedding}));
    ASSERT_TRUE(runUntil([&] { return failed.isFinished(); }, 30000));
    execOnCatalog(space.catalogPath(), "ALTER TABLE files_away RENAME TO files;");
    EXPECT_EQ(failed.resultCount(), 0) << "a plan of "
                                       << (failed.resultCount() > 0 ? failed.result().copy.items.size() : 0)
                                       << " files was handed out";
    EXPECT_EQ(ModelFailure::of(ModelFailure::carried(QFuture<void>(failed))), FailureKind::catalog);
    EXPECT_FALSE(p.ready(key));
    EXPECT_FALSE(p.isWorking(key));
    EXPECT_EQ(wait(p.plan(ask({wedding}))).copy.items.size(), 3u) << "worked out again once it reads";
}

// The time estimate: rounding, the one-minute floor, hours, the hard drive.
TEST(BackupSheetWords, TimeEstimates) {
    const struct {
        int64_t bytes;
        bool hdd;
        std::optional<QString> text;
    } cases[] = {
        {0, false, std::nullopt},
        {1, false, "About 1 min"},
        {90'000'000'000, true, "About 13 min: it's a hard drive"},  // 12.5 minutes round up
        {89'000'000'000, true, "About 12 min: it's a hard drive"},
        {1'260'000'000'000, false, "About 1 h 0 min"},
        {25'920'000'000'000, true, "About 60 h 0 min: it's a hard drive"},
        {1'365'000'000'000, false, "About 1 h 5 min"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(BackupSheetWords::backupTimeText(c.bytes, c.hdd), c.text) << c.bytes;
    }
}

// Files go to the offered project with the longest path that holds them; a
// project of changed files only says so.
TEST(BackupSheetWords, FiguresPerProject) {
    BackupTo::Plan plan;
    auto item = [](const QString& source, int64_t size) {
        VerifiedCopy::Item i;
        i.source = source;
        i.name = source.section(u'/', -1);
        i.size = size;
        return i;
    };
    plan.copy.items = {item("A/x.mov", 1000), item("A/B/y.mov", 2000), item("A/B/z.mov", 500), item("AB/w.mov", 7),
                       item("C/c.mov", 3000)};
    plan.changed = {item("A/B/y.mov", 2000), item("A/B/z.mov", 500), item("C/c.mov", 3000)};
    plan.copy.items.push_back(item("C/d.mov", 1));
    const auto f = BackupSheetWords::figures(plan, {"A", "A/B", "C"});
    EXPECT_EQ(f.at("A"), (BackupSheetWords::Figures{1, 1000, 0})) << "AB/w.mov is not inside A";
    EXPECT_EQ(f.at("A/B"), (BackupSheetWords::Figures{2, 2500, 2}));
    EXPECT_EQ(BackupSheetWords::figureText(f.at("A/B")), "2 changed · 3 kB");
    EXPECT_EQ(BackupSheetWords::figureText(f.at("C")), "2 files · 3 kB") << "mixed: one changed, one new";
    EXPECT_EQ(BackupSheetWords::figureText(f.at("A")), "1 file · 1 kB");
    EXPECT_EQ(BackupSheetWords::parentLine("2024/Portraits/Studio"), "2024 › Portraits");
    EXPECT_EQ(BackupSheetWords::parentLine("Studio"), "");
    EXPECT_EQ(BackupSheetWords::exampleLine("/2025//Acme/"), "2025 › Acme › …");
    EXPECT_EQ(BackupSheetWords::exampleLine(""), "");
}

// Each request is a new one, asking where only while no place is stored;
// storing a place switches backups on and has every view read settings again.
TEST_F(BackupPreviews, RequestsAndWhereBackupsGo) {
    AppModel& m = checked();
    BackupAsks& asks = BackupAsks::of(m);
    EXPECT_EQ(&BackupAsks::of(m), &asks) << "one per model";
    int published = 0, notices = 0;
    QObject::connect(&asks, &BackupAsks::changed, [&] { ++published; });
    QObject::connect(&m, &AppModel::modelChanged, [&] { ++notices; });
    asks.askBackUp(workId, vaultId, wedding);
    ASSERT_TRUE(asks.backupAsk());
    const BackupAsk first = *asks.backupAsk();
    EXPECT_EQ(first.working, workId);
    EXPECT_EQ(first.backup, vaultId);
    EXPECT_EQ(first.folder, wedding);
    EXPECT_TRUE(first.askWhere);
    EXPECT_EQ(published, 1);

    asks.useBackupPlace(vaultId, BackupTo::Place::inside("Backups"));
    EXPECT_EQ(m.backupChoicesKeeping().choices().place(vaultId), BackupTo::Place::inside("Backups"));
    EXPECT_TRUE(m.backupChoicesKeeping().choices().isOn(vaultId));
    ASSERT_TRUE(finished(m.idle())) << "the settings are written off the GUI thread";
    EXPECT_EQ(m.catalog().setting("backup.where." + vaultId), "in:Backups");
    EXPECT_EQ(m.catalog().setting("backup.to." + vaultId), "on");
    EXPECT_GE(notices, 1);
    asks.askBackUp(workId, vaultId, wedding);
    EXPECT_FALSE(asks.backupAsk()->askWhere);
    EXPECT_NE(asks.backupAsk()->id, first.id) << "the same drives twice are two requests";
    asks.setBackupAsk(std::nullopt);
    EXPECT_EQ(published, 3);
}
