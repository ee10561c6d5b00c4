/*
 * Runs hand-built copy plans between two test volumes and checks what the engine refuses, what it
 * writes and what the catalog holds afterwards. The fixture keeps one plan that tests fill through
 * add and then alter field by field; go runs it against the working drive's catalog, and refusal
 * reduces the report to its sentence and kind. Drive roles live in that shared catalog, so a role
 * changed to provoke a refusal is put back before the next case. The end-to-end test passes its
 * report on to catalogueCopies and then compares the rows with the files themselves. The last
 * tests put a computer folder and a backup source through the same run.
 */
#include "CopyFixture.h"
#include "PlanFixture.h"
#include "VeskarCore/Copy/Private/Engine.h"
#include "Common/ByteCount.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Files/WorkLog.h"

namespace {

// A card plan from the card to the working drive's project folder "A7S".
struct CatalogRun : CardAndDrive {
    // Filled in directly, without the planner, so a run can be given problems, clashes and folders
    // in combinations of the test's choosing.
    VerifiedCopy::Plan plan;

    void SetUp() override {
        CardAndDrive::SetUp();
        // A skip in the base SetUp returns only from that function, so this one has to stop by
        // itself before it uses volumes that may not be there.
        if (IsSkipped()) return;
        plan.source = VerifiedCopy::CardSource{{"A7S", cardUUID, card}};
        plan.target = VerifiedCopy::Drive{"Work", drive.uuid, drive.mount};
    }

    // Keeps plan.bytes equal to the sum of the item sizes. The space check and the progress total
    // both read that figure, so an item pushed without it would leave them short.
    void add(const VerifiedCopy::Item& item) {
        plan.items.push_back(item);
        plan.bytes += item.size;
    }

    VerifiedCopy::Report go(bool confirmed = true, bool skipClashes = false) {
        return run(plan, confirmed, skipClashes, drive.catalog, WorkContext());
    }

    // The sentence and the kind of a refused run.
    std::pair<std::optional<QString>, std::optional<VerifiedCopy::CopyError::Kind>> refusal(bool confirmed = true) {
        // Checks on the way that the sentence and the typed cause agree: stopped must be exactly
        // stopCause's reason. A run that went through fails the expectation but still returns a
        // pair of empty values, so nothing empty is dereferenced. This holds for refusals before
        // the copy begins; later stops put "The copy stopped: " in front and are read from go
        // instead.
        const VerifiedCopy::Report r = go(confirmed);
        EXPECT_TRUE(r.stopCause) << r.stopped.value_or("went through").toStdString();
        EXPECT_EQ(r.stopped, r.stopCause ? std::optional(r.stopCause->reason) : std::nullopt);
        return {r.stopped, r.stopCause ? std::optional(r.stopCause->kind) : std::nullopt};
    }

    QStringList onDrive() const {
        // Hidden and system entries are listed too, so a temporary file left behind under a dot
        // name would fail the comparison.
        QStringList names = QDir(drive.mount + "/" + folder).entryList(QDir::Files | QDir::Hidden | QDir::System);
        names.sort();
        return names;
    }
};

}  // namespace

// The checks come in a fixed order, each with its own sentence, and a refused
// run touches nothing.
TEST_F(CatalogRun, RefusalsInOrderWithTheirTexts) {
    add(cardFile("DCIM/C0001.MP4", "clip"));
    VerifiedCopy::Item clash = plan.items[0];
    clash.name = "C0002.MP4";

    // Taken before problems and clashes are added, so each later case starts from a plan whose one
    // deliberate defect is the one it sets.
    VerifiedCopy::Plan base = plan;
    plan.problems = {{VerifiedCopy::PlanProblem::Kind::sourceNotThere, {}, "First problem."}, {VerifiedCopy::PlanProblem::Kind::notEnoughSpace, {}, "Second problem."}};
    plan.clashes = {clash};
    using K = VerifiedCopy::CopyError::Kind;
    // Problems and clashes are both set here, yet the missing confirmation is what gets reported,
    // which shows that it is checked first. With confirmation given, the problems win over the
    // clash, and their sentences are joined by a space.
    EXPECT_EQ(refusal(false), std::pair(std::optional<QString>("Not copied: you haven't clicked Copy."), std::optional(K::notConfirmed)));
    EXPECT_EQ(refusal(), std::pair(std::optional<QString>("First problem. Second problem."), std::optional(K::planProblems)));
    plan.problems.clear();
    EXPECT_EQ(refusal(), std::pair(std::optional<QString>("1 file has the same name as a file already in the folder. "
                                                          "Nothing was copied."),
                                   std::optional(K::clashes)));
    plan.clashes = {clash, clash};
    EXPECT_EQ(go().stopped, "2 files have the same name as a file already in the folder. Nothing was copied.");
    // A refused run still accounts for its clashes: the last outcome is the clash, marked as
    // skipped with its own sentence, though nothing was copied.
    const VerifiedCopy::Report skipped = go(true, false);
    EXPECT_EQ(skipped.outcomes.back().result,
              VerifiedCopy::Result::skipped("A file called C0002.MP4 is already in A7S. Veskar never overwrites."));

    // The card must be the catalog's card, mounted where the plan says.
    plan = base;
    // Three ways for the source to be wrong, one at a time: the right volume without the card
    // role, the card's UUID with another volume's mount, and the right mount with another UUID.
    // All give the same sentence.
    setRole(cardUUID, "A7S", DriveRole::working);
    EXPECT_EQ(refusal(), std::pair(std::optional<QString>("A7S isn't plugged in. Nothing was copied."), std::optional(K::sourceRefused)));
    setRole(cardUUID, "A7S", DriveRole::card);
    plan.source = VerifiedCopy::CardSource{{"A7S", cardUUID, drive.mount}};
    EXPECT_EQ(go().stopped, "A7S isn't plugged in. Nothing was copied.");
    plan.source = VerifiedCopy::CardSource{{"A7S", "0000", card}};
    EXPECT_EQ(go().stopped, "A7S isn't plugged in. Nothing was copied.");

    // The target must be the working drive, mounted where the plan says.
    plan = base;
    setRole(drive.uuid, "Work", DriveRole::backup);
    EXPECT_EQ(refusal(), std::pair(std::optional<QString>("Work isn't plugged in as your working drive. Nothing was copied."),
                                   std::optional(K::targetRefused)));
    setRole(drive.uuid, "Work", DriveRole::working);
    // The role is right again here; only the mount is wrong, as it points at the card's volume.
    plan.target.mount = card;
    EXPECT_EQ(go().stopped, "Work isn't plugged in as your working drive. Nothing was copied.");

    // Space: exactly the files plus the spare is enough.
    plan = base;
    // The space check goes by plan.bytes, so no file of that size is needed. One byte above free
    // minus spare is refused; exactly free minus spare passes, and with no items the run ends with
    // no outcomes.
    plan.items.clear();
    const int64_t free = drive.free();
    plan.bytes = free - VerifiedCopy::spare + 1;
    const VerifiedCopy::Report tooBig = go();
    // The sentence and the details give the size of the files alone; the spare is named separately
    // and not added to it.
    EXPECT_EQ(tooBig.stopped, "Not enough space on Work: these files need " + ByteCount::fileStyle(plan.bytes) +
                                  " plus 100 MB to spare, and it has " + ByteCount::fileStyle(free) + " free. Nothing was copied.");
    ASSERT_TRUE(tooBig.stopCause);
    EXPECT_EQ(tooBig.stopCause->kind, K::notEnoughSpace);
    EXPECT_EQ(tooBig.stopCause->details.bytes, plan.bytes);
    EXPECT_EQ(tooBig.stopCause->details.free, free);
    plan.bytes = free - VerifiedCopy::spare;
    const VerifiedCopy::Report empty = go();
    EXPECT_FALSE(empty.stopped) << *empty.stopped;
    EXPECT_TRUE(empty.outcomes.empty());

    // A destination folder removed after planning.
    plan = base;
    // This plan passes the opening checks and stops only when the folder is needed, hence the
    // different opening of the sentence. The item counts as not started rather than failed, and
    // the details carry the folder's full path on the drive.
    plan.items[0].folder = drive.project + "/B-Cam";
    const VerifiedCopy::Report missing = go();
    EXPECT_TRUE(missing.stopped && missing.stopped->startsWith("The copy stopped: ")) << missing.stopped.value_or("none");
    EXPECT_EQ(missing.stopCause->details.path, drive.mount + "/" + drive.project + "/B-Cam");
    EXPECT_EQ(missing.outcomes[0].result, VerifiedCopy::Result::notStarted());

    // Covers all the cases above at once: none of them left a file, hidden or not, in the project
    // folder.
    EXPECT_EQ(onDrive(), QStringList());
}

// The catalog's layout decides where a card's copy may land: never in a level folder.
TEST_F(CatalogRun, ACardCopyOnlyLandsInsideAProject) {
    VerifiedCopy::Item item = cardFile("DCIM/C0001.MP4", "clip");
    item.folder = "2025/Client work/Acme";
    add(item);
    const VerifiedCopy::Report r = go();
    EXPECT_EQ(r.stopped, "The copy stopped: refused: 2025/Client work/Acme/C0001.MP4 isn't inside a project folder");
    // Unlike a missing folder, which leaves the item not started, a forbidden destination makes
    // the item itself fail and stops the copy.
    EXPECT_EQ(r.outcomes[0].result.kind, VerifiedCopy::Result::Case::failed);
    EXPECT_FALSE(QFile::exists(drive.mount + "/2025/Client work/Acme/C0001.MP4"));
    EXPECT_TRUE(QDir(drive.mount + "/2025/Client work/Acme").entryList(QDir::Files | QDir::Hidden).isEmpty());
}

// A card file that changed since the check fails alone and loses its
// catalogued fingerprint; the others are copied, read back and recorded.
TEST_F(CatalogRun, CardCopyEndToEndRecordedInTheCatalog) {
    const QString stale = "0123456789abcdef0123456789abcdef";
    add(cardFile("DCIM/C0001.MP4", QByteArray(300000, 'a')));
    VerifiedCopy::Item changed = cardFile("DCIM/C0002.MP4", "second", stale);
    // Moves the planned time back five seconds, so the file on the card looks modified since it
    // was planned although its bytes are the same.
    changed.mtimeNs -= 5'000'000'000;
    add(changed);
    add(cardFile("DCIM/C0003.MP4", QByteArray(5 << 20, 'c')));

    const VerifiedCopy::Report r = go();
    EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
    ASSERT_EQ(r.outcomes.size(), 3u);
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(r.outcomes[1].result.kind, VerifiedCopy::Result::Case::failed);
    ASSERT_TRUE(r.outcomes[1].result.error);
    EXPECT_EQ(r.outcomes[1].result.error->kind, VerifiedCopy::CopyError::Kind::cardChanged);  // passed over, and still typed
    EXPECT_EQ(r.outcomes[2].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(onDrive(), (QStringList{"C0001.MP4", "C0003.MP4"}));
    EXPECT_EQ(CopyBench::sameBytes(card + "/DCIM/C0003.MP4", drive.mount + "/" + folder + "/C0003.MP4"), "");
    // Looked at before catalogueCopies is called, so it is the run itself that dropped the stale
    // fingerprint.
    EXPECT_EQ(drive.catalog.file(cardUUID, "DCIM/C0002.MP4")->hash, std::nullopt);

    catalogueCopies(r, drive.uuid, drive.mount, drive.catalog, cardUUID);
    // Outcomes 0 and 2 are the copied files. Three sources must agree on each fingerprint: the
    // outcome's item, the new row on the working drive and a fresh reading of the card file; the
    // card's own row must then hold it too.
    for (const int i : {0, 2}) {
        const VerifiedCopy::Outcome& o = r.outcomes[i];
        const auto row = drive.catalog.file(drive.uuid, folder + "/" + o.item.name);
        ASSERT_TRUE(row) << o.item.name.toStdString();
        EXPECT_EQ(row->hash, o.item.hash);
        EXPECT_EQ(row->hash, Fingerprint::ofFile(card + "/" + o.item.source, std::nullopt));
        EXPECT_EQ(row->ctimeNs, ReadOnlyFile::info(drive.mount + "/" + row->path)->ctimeNs)
            << "the change time of what was written is kept with its fingerprint";
        EXPECT_EQ(drive.catalog.file(cardUUID, o.item.source)->hash, o.item.hash);
    }
    EXPECT_FALSE(drive.catalog.file(drive.uuid, folder + "/C0002.MP4"));
}

// Told by a work context, the copy counts its files and bytes, naming each;
// a stop ends it before the next file and the files already copied stay.
TEST_F(CatalogRun, AWorkContextStopsTheCopyAndHearsItsProgressInOrder) {
    // Index 9 of each path is the last digit of the clip number, so the files are filled with '1',
    // '2' and '3' and no two have the same bytes.
    for (const char* name : {"DCIM/C0001.MP4", "DCIM/C0002.MP4", "DCIM/C0003.MP4"})
        add(cardFile(name, QByteArray(100000, name[9])));

    WorkLog stopped;
    stopped.stopAfter(1);
    const VerifiedCopy::Report r = run(plan, true, false, drive.catalog, stopped.work);
    EXPECT_EQ(r.stopped, "You stopped the copy.");
    EXPECT_EQ(r.outcomes[0].result, VerifiedCopy::Result::copied());
    EXPECT_EQ(onDrive(), QStringList{"C0001.MP4"});
    EXPECT_TRUE(stopped.inOrder());
    EXPECT_EQ(stopped.work.progress().done, 1);
    // The second name is heard although only one file is done: a file is announced before the stop
    // takes effect, and its copy never appears on the drive.
    EXPECT_EQ(stopped.names(), (QStringList{"C0001.MP4", "C0002.MP4"}));

    // Frees the name, since the same plan is run again and a copy never overwrites a file already
    // there.
    ASSERT_TRUE(QFile::remove(drive.mount + "/" + folder + "/C0001.MP4"));
    WorkLog log;
    const VerifiedCopy::Report all = run(plan, true, false, drive.catalog, log.work);
    EXPECT_TRUE(all.complete()) << all.stopped.value_or("").toStdString();
    EXPECT_TRUE(log.inOrder());
    // The first report comes before any file is named: 0 of 3 files and 0 of 300000 bytes, which
    // is 3 times 100000.
    EXPECT_EQ(log.reports.front(), (WorkContext::Progress{0, 3, 0, 300000, QString()}));
    EXPECT_EQ(log.work.progress().done, 3);
    EXPECT_EQ(log.work.progress().bytesDone, 300000);
    EXPECT_EQ(log.names(), (QStringList{"C0001.MP4", "C0002.MP4", "C0003.MP4"}));
}

// A copy from a computer folder depends on both ends staying as planned. Each changed plan is
// refused before the unchanged one is run, so the successful copy also shows that the refusals
// left the destination name free.
TEST_F(CatalogRun, CopyFromAFolderOnThisComputer) {
    QTemporaryDir home;
    const QString downloads = home.path() + "/Downloads";
    writePlanFile(downloads + "/brief.pdf", "the brief", 1'600'000'000);
    const QString assets = drive.project + "/Assets";
    VerifiedCopy::Plan computer = VerifiedCopy::planFromComputer({downloads + "/brief.pdf"}, downloads, {downloads}, assets, drive.uuid, drive.mount,
                           drive.catalog, Date::now());
    ASSERT_TRUE(computer.canCopy()) << computer.problemTexts().join('|');
    const WorkContext work;

    // The source folder must still be the one planned: no plan reads its files
    // from anywhere else, not even one read back from its stored form.
    Json moved = computer;
    // The stored form keeps the source folder under this key. Pointing it at the parent of
    // Downloads makes reading the plan back throw instead of giving a plan with a wider source.
    moved["cardMount"] = home.path();
    EXPECT_THROW((void)moved.get<VerifiedCopy::Plan>(), nlohmann::json::exception);
    VerifiedCopy::Plan elsewhere = computer;
    // A folder of the same project that is not its Assets folder is refused as well.
    elsewhere.items[0].folder = drive.project + "/Footage";
    EXPECT_EQ(run(elsewhere, true, false, drive.catalog, work).stopped,
              "Downloads or the Assets folder isn't where it was. Nothing was copied.");
    VerifiedCopy::Plan onADrive = computer;
    onADrive.source = VerifiedCopy::FolderSource{"A7S", card};
    onADrive.items[0].source = "DCIM/C0001.MP4";
    // The file really exists at the new source, so the refusal comes from the folder lying on a
    // drive and not from a missing file.
    writePlanFile(card + "/DCIM/C0001.MP4", "clip");
    EXPECT_EQ(run(onADrive, true, false, drive.catalog, work).stopped,
              "A7S or the Assets folder isn't where it was. Nothing was copied.");

    const VerifiedCopy::Report r = run(computer, true, false, drive.catalog, work);
    EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
    EXPECT_EQ(r.outcomes.at(0).result, VerifiedCopy::Result::copied());
    EXPECT_EQ(CopyBench::sameBytes(downloads + "/brief.pdf", drive.mount + "/" + assets + "/brief.pdf"), "");

    // The copy from the run above still holds the name in Assets, yet the sentence is about the
    // missing folder: the places are checked before the files.
    QDir(downloads).removeRecursively();
    EXPECT_EQ(run(computer, true, false, drive.catalog, work).stopped,
              "Downloads or the Assets folder isn't where it was. Nothing was copied.");
}

// A backup reads the working drive (here the first volume) and writes to a backup drive.
TEST_F(CatalogRun, BackupChecksBothDrives) {
    setRole(cardUUID, "Studio", DriveRole::working);
    setRole(drive.uuid, "Vault", DriveRole::backup);
    writePlanFile(card + "/2025/Acme/clip.mov", "footage");
    const auto facts = ReadOnlyFile::info(card + "/2025/Acme/clip.mov");
    QDir().mkpath(drive.mount + "/Backups/2025/Acme");
    VerifiedCopy::Plan backup = plan;
    backup.source = VerifiedCopy::BackupSource{{"Studio", cardUUID, card}, "Backups", {}};
    backup.target.name = "Vault";
    // Size and time are read from the file itself, because an item that differs from what is on
    // the drive counts as changed and is not copied.
    backup.items = {VerifiedCopy::Item{.source = "2025/Acme/clip.mov", .name = "clip.mov", .size = facts->size, .mtimeNs = facts->mtimeNs,
                         .folder = "Backups/2025/Acme"}};
    backup.bytes = facts->size;
    const WorkContext work;

    VerifiedCopy::Plan outside = backup;
    // The destination has to lie under the plan's backup folder, here Backups. Leaving it gives
    // the same sentence as a working drive that is not there.
    outside.items[0].folder = "Elsewhere";
    EXPECT_EQ(run(outside, true, false, drive.catalog, work).stopped,
              "Studio isn't plugged in as a working drive. Nothing was backed up.");
    // One role is wrong at a time and then restored, so each sentence can be traced to the drive
    // it names.
    setRole(drive.uuid, "Vault", DriveRole::working);
    EXPECT_EQ(run(backup, true, false, drive.catalog, work).stopped,
              "Vault isn't plugged in as a backup drive. Nothing was backed up.");
    setRole(drive.uuid, "Vault", DriveRole::backup);
    setRole(cardUUID, "Studio", DriveRole::card);
    EXPECT_EQ(run(backup, true, false, drive.catalog, work).stopped,
              "Studio isn't plugged in as a working drive. Nothing was backed up.");
    setRole(cardUUID, "Studio", DriveRole::working);

    const VerifiedCopy::Report r = run(backup, true, false, drive.catalog, work);
    EXPECT_FALSE(r.stopped) << r.stopped->toStdString();
    EXPECT_EQ(CopyBench::sameBytes(card + "/2025/Acme/clip.mov", drive.mount + "/Backups/2025/Acme/clip.mov"), "");
}
