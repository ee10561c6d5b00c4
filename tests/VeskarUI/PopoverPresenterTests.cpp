// What the tray popover shows, decided from the model: the one action block
// by its order of precedence, the header's mood and lines, the sentences of
// the blocks, the other drives' short lines and status slots, and the other
// volumes' order.
#include "Application.h"
#include "VeskarUI/StdText.h"
#include "Harness.h"

#include "Common/StatusWords.h"
#include "VeskarCore/Status/CardStates.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarUI/Kit/Texts.h"
#include "VeskarUI/MenuBar/PopoverPresenter.h"

#include <gtest/gtest.h>

namespace {
namespace popover_presenter_tests {

// Inside a namespace of its own, so the presenter's names reach no other test file
// compiled in the same batch.
using namespace PopoverPresenter;
using PopoverPresenter::Slot;  // not the kit's Slot, which another file may bring in

Check1Result::File file(const QString& path, Status status, bool checking = false) {
    Check1Result::File f;
    f.path = path;
    f.size = 1000;
    f.status = status;
    f.checking = checking;
    f.day = "2024-05-03";
    return f;
}

TEST(PopoverBlock, PrecedenceOverTheModelsState) {
    // The facts of a checked card with files to copy and a plan: the copy block.
    BlockFacts copyable;
    copyable.workingDrive = true;
    copyable.redCount = 3;
    copyable.plan = true;
    const struct {
        const char* name;
        std::function<void(BlockFacts&)> set;
        Block want;
    } cases[] = {
        {"plan", [](BlockFacts&) {}, Block::copy},
        {"waiting, project waits",
         [](BlockFacts& f) { f.verdict = CardVerdict::waitingForDrive; f.waitingShoot = true; }, Block::waitingProject},
        {"waiting, files without a home",
         [](BlockFacts& f) { f.verdict = CardVerdict::waitingForDrive; f.homeless = true; }, Block::newProject},
        {"waiting, no working drive",
         [](BlockFacts& f) { f.verdict = CardVerdict::waitingForDrive; f.homeless = true; f.workingDrive = false; },
         Block::nothing},
        {"waiting, nothing to do", [](BlockFacts& f) { f.verdict = CardVerdict::waitingForDrive; }, Block::nothing},
        {"reading, files without a home", [](BlockFacts& f) { f.verdict = CardVerdict::reading; f.homeless = true; },
         Block::newProject},
        {"folder missing, project waits",
         [](BlockFacts& f) { f.verdict = CardVerdict::folderMissing; f.waitingShoot = true; }, Block::waitingProject},
        // A card without photos or videos offers nothing, whatever else is known of it.
        {"empty", [](BlockFacts& f) { f.verdict = CardVerdict::empty; f.redCount = 0; }, Block::nothing},
        {"empty, from memory", [](BlockFacts& f) { f.verdict = CardVerdict::empty; f.fromMemory = true; },
         Block::nothing},
        {"empty, files without a home", [](BlockFacts& f) { f.verdict = CardVerdict::empty; f.homeless = true; },
         Block::nothing},
        {"remembered", [](BlockFacts& f) { f.verdict = CardVerdict::remembered; f.fromMemory = true; f.redCount = 0; },
         Block::plugIn},
        {"from memory", [](BlockFacts& f) { f.fromMemory = true; }, Block::plugIn},
        {"from memory, project waits", [](BlockFacts& f) { f.fromMemory = f.waitingShoot = true; }, Block::waitingProject},
        // A running copy wins over the remembered check.
        {"from memory while copying", [](BlockFacts& f) { f.fromMemory = f.copying = true; }, Block::copyProgress},
        {"copying beats a result", [](BlockFacts& f) { f.copying = f.copyResult = true; }, Block::copyProgress},
        {"every missing file checked, reading", [](BlockFacts& f) { f.allMissingChecking = f.reading = true; },
         Block::readingProgress},
        {"every missing file checked, not reading", [](BlockFacts& f) { f.allMissingChecking = true; }, Block::nothing},
        {"from memory, all checking", [](BlockFacts& f) { f.fromMemory = f.allMissingChecking = f.reading = true; },
         Block::readingProgress},
        // A safe card whose result was not dismissed still shows the result.
        {"result before safe", [](BlockFacts& f) { f.copyResult = true; f.verdict = CardVerdict::safe; },
         Block::copyResult},
        {"clashes before safe", [](BlockFacts& f) { f.clashes = true; f.verdict = CardVerdict::safe; }, Block::clashes},
        {"safe", [](BlockFacts& f) { f.verdict = CardVerdict::safe; f.redCount = 0; }, Block::safe},
        {"only on this computer", [](BlockFacts& f) { f.verdict = CardVerdict::onlyHere; f.redCount = 0; },
         Block::onlyOnComputer},
        // Nothing missing, yet not every copy is checked: the copy block stays.
        {"unconfirmed", [](BlockFacts& f) { f.verdict = CardVerdict::unconfirmed; f.redCount = 0; }, Block::copy},
        {"target asked", [](BlockFacts& f) { f.askingTarget = true; }, Block::targetQuestion},
        {"target asked, nothing red", [](BlockFacts& f) { f.askingTarget = true; f.redCount = 0; }, Block::copy},
        {"missing folders before the plan", [](BlockFacts& f) { f.missingFolders = true; }, Block::missingFolders},
        {"no plan, every file has a home", [](BlockFacts& f) { f.plan = false; }, Block::openBoth},
        {"no plan, files without a home", [](BlockFacts& f) { f.plan = false; f.homeless = true; }, Block::target},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BlockFacts f = copyable;
        c.set(f);
        EXPECT_EQ(int(chooseBlock(f)), int(c.want));
    }
}

TEST(PopoverBlock, SentencesOfTheBlocks) {
    VerifiedCopy::Progress before;
    VerifiedCopy::Progress copying;
    copying.file = 2;
    copying.files = 7;
    copying.bytesDone = 1500000;
    copying.bytesTotal = 6000000;
    AppModel::WaitingShoot shoot;
    shoot.client = "Acme";
    shoot.shootName = "Launch";
    AppModel::WaitingShoot dayOnly;
    dayOnly.day = "2024-03-07";
    const struct {
        QString got, want;
    } cases[] = {
        {progressLine(before, std::nullopt), "Getting ready to copy…"},
        {progressLine(before, QString("Card B")), "Waiting for the copy to Card B to finish…"},
        {progressLine(copying, std::nullopt), "Copying 2 of 7 · 1.5 MB of 6 MB"},
        {clashSentence(1), "1 file is already in the folder with the same name. Veskar never overwrites."},
        {clashSentence(2), "2 files are already in the folder with the same name. Veskar never overwrites."},
        {clashNames({"A", "B", "C", "D"}), "A, B, C, D"},
        {clashNames({"A", "B", "C", "D", "E"}), "A, B, C, D, …"},
        {clashNames({"A"}), "A"},
        {copyOthersTitle(0), "Copy the other 0"},
        {plugInText("Work", 0), "Plug in Work to confirm before formatting."},
        {plugInText("Work", 2), "Plug in Work to copy."},
        {waitingProjectText(shoot, "Work"),
         "New project Acme › Launch is ready. Veskar makes it and offers Copy as soon as Work is plugged in."},
        // No name: the day; no client: no chevron.
        {waitingProjectText(dayOnly, "Work"),
         "New project " + Texts::shortDayText("2024-03-07") +
             " is ready. Veskar makes it and offers Copy as soon as Work is plugged in."},
        // Names in button titles keep their ampersands.
        {addToTitle("Tom & Jerry"), "Add to Tom && Jerry…"},
        {setUpTitle("R&D"), "Set up R&&D's folders…"},
        {onlyOnComputerText(), "Don't format yet · only on your computer"},
        {ringLabel(false, 42), "42 percent on the working drive"},
        {ringLabel(true, 42), "Not checked yet"},
        {orbLabel(true, true, 42), "Checking"},
        {orbLabel(false, true, 42), "Not checked yet"},
    };
    for (const auto& c : cases) EXPECT_EQ(s(c.got), s(c.want));

    // Bars: no total is an empty bar, never a failure.
    VerifiedCopy::Progress empty;
    empty.file = 1;
    EXPECT_EQ(progressValue(empty), 0.0);
    EXPECT_DOUBLE_EQ(progressValue(copying), 0.25);
    EXPECT_DOUBLE_EQ(readingValue({3, 4}, std::nullopt), 0.75);
    EXPECT_DOUBLE_EQ(readingValue({1, 1}, AppModel::ByteCount{50, 200, {}}), 0.25);
    EXPECT_DOUBLE_EQ(readingValue({1, 0}, AppModel::ByteCount{0, 0, {}}), 1.0);  // a total below 2 counts as 1
}

TEST(PopoverBlock, OrbMood) {
    EXPECT_EQ(mood(true, true, Status::red), OrbMood::checking);
    EXPECT_EQ(mood(false, true, Status::green), OrbMood::waiting);
    EXPECT_EQ(mood(false, false, Status::red), OrbMood::missing);
    EXPECT_EQ(mood(false, false, Status::green), OrbMood::safe);
    EXPECT_EQ(mood(false, false, Status::grey), OrbMood::waiting);
    EXPECT_EQ(mood(false, false, std::nullopt), OrbMood::waiting);
}

class PopoverModel : public ModelFixture {
protected:
    void SetUp() override { ensureApplication(); }

    // A catalogued drive counted as plugged in.
    DriveRecord plugged(AppModel& m, const QString& id, const QString& name, DriveRole role) {
        DriveRecord d = catalogueDrive(m.catalog(), id, name, role);
        StandInDrives::records(m).push_back(d);
        StandInDrives::mounts(m)[id] = space.volumeRoot() + "/" + name;
        return d;
    }
};

// The header of a card: a card plugged in a moment ago spins with the model's
// busy text; a card being copied spins but reads its check's line; a check
// waiting for the working drive is not checked.
TEST_F(PopoverModel, HeaderFollowsTheCard) {
    AppModel& m = start();
    const DriveRecord card = plugged(m, "C1", "Card A", DriveRole::card);

    Header h = header(m, card);
    EXPECT_TRUE(h.spinning);
    EXPECT_EQ(h.mood, OrbMood::checking);
    EXPECT_EQ(s(h.statusLine), "Checking…");
    EXPECT_TRUE(h.busyLine);
    EXPECT_FALSE(h.actions);

    StandInDrives::busy(m)["C1"] = "Reading Card A…";
    EXPECT_EQ(s(header(m, card).statusLine), "Reading Card A…");
    StandInDrives::busy(m).erase("C1");

    Check1Result r;
    r.target = "Work";
    r.targetPluggedIn = true;
    r.files = {file("A.MOV", Status::red), file("B.MOV", Status::green)};
    setCheck(m, "C1", r);
    h = header(m, card);
    EXPECT_FALSE(h.spinning);
    EXPECT_EQ(h.mood, OrbMood::missing);
    EXPECT_EQ(s(h.statusLine), s(Summary::cardPopoverLine(CardVerdicts::of(r), r)));
    EXPECT_TRUE(h.actions);

    StandInDrives::busy(m)["C1"] = "Copying";
    m.openCard("C1").setCopying(VerifiedCopy::Progress{});
    h = header(m, card);
    EXPECT_TRUE(h.spinning);
    EXPECT_EQ(s(h.statusLine), s(Summary::cardPopoverLine(CardVerdicts::of(r), r)));  // not being checked: the check's line
    EXPECT_TRUE(h.actions);
    StandInDrives::busy(m).erase("C1");
    dropCardValue(m, "C1", &CardSession::dropCopying);

    r.waiting = Check1Result::Waiting::workingDrive;
    setCheck(m, "C1", r);
    h = header(m, card);
    EXPECT_TRUE(h.notChecked);
    EXPECT_EQ(h.mood, OrbMood::waiting);

    // A result with no files shows the header alone.
    setCheck(m, "C1", Check1Result{});
    EXPECT_FALSE(header(m, card).actions);
}

// The orb spins, and the tray counts the card in progress, for the same
// verdicts: while the card is read or its copies are fingerprint-checked. The
// orb says "not checked yet" exactly while the check waits.
TEST_F(PopoverModel, TheOrbAndTheTrayFollowTheVerdict) {
    AppModel& m = start();
    const DriveRecord card = plugged(m, "CARD-UUID", "Card A", DriveRole::card);
    for (const auto& [name, r] : CardStates::states()) {
        SCOPED_TRACE(name);
        setCheck(m, card.uuid, r);
        const CardVerdict verdict = askCard(m.card(card.uuid), &CardSession::verdict).value();
        const bool atWork = verdict == CardVerdict::reading || verdict == CardVerdict::checking;
        const Header h = header(m, card);
        EXPECT_EQ(h.spinning, atWork);
        EXPECT_EQ(h.notChecked, CardVerdicts::waits(verdict));
        EXPECT_EQ(m.summary().menuBarState().kind() == MenuBarState::progress(0).kind(), atWork);
    }
}

// The block of a checked card follows its verdict: every copy checked on a
// drive is safe, on this computer only is not, a remembered check asks for the
// drive, and a card without photos or videos offers nothing.
TEST_F(PopoverModel, BlockFollowsTheVerdict) {
    AppModel& m = start();
    const DriveRecord card = plugged(m, "C1", "Card A", DriveRole::card);
    Check1Result checked;
    checked.target = "Work";
    checked.targetPluggedIn = true;
    checked.files = {file("A.MOV", Status::green), file("B.MOV", Status::green)};
    Check1Result computerOnly = checked;
    computerOnly.onlyOnComputer = true;
    Check1Result remembered = checked;
    remembered.targetPluggedIn = false;
    remembered.fromMemory = Date::fromQDateTime(QDateTime(QDate(2024, 2, 6), QTime(12, 0)));
    Check1Result empty = checked;
    empty.files.clear();
    Check1Result emptyRemembered = remembered;
    emptyRemembered.files.clear();
    const struct {
        const char* name;
        Check1Result result;
        CardVerdict verdict;
        Block want;
    } cases[] = {
        {"safe", checked, CardVerdict::safe, Block::safe},
        {"only on this computer", computerOnly, CardVerdict::onlyHere, Block::onlyOnComputer},
        {"remembered", remembered, CardVerdict::remembered, Block::plugIn},
        {"empty", empty, CardVerdict::empty, Block::nothing},
        {"empty, remembered", emptyRemembered, CardVerdict::empty, Block::nothing},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setCheck(m, "C1", c.result);
        const BlockFacts f = blockFacts(m, card, c.result);
        EXPECT_EQ(CardVerdicts::text(f.verdict).toStdString(), CardVerdicts::text(c.verdict).toStdString());
        EXPECT_EQ(int(chooseBlock(f)), int(c.want));
        // No action area at all for a card without files.
        EXPECT_EQ(header(m, card).actions, c.verdict != CardVerdict::empty);
    }
}

TEST_F(PopoverModel, ShortLinesByRoleStatusAndBackupSwitch) {
    AppModel& m = start();
    const DriveRecord work = plugged(m, "W1", "Work", DriveRole::working);
    const DriveRecord backup = plugged(m, "B1", "Vault", DriveRole::backup);
    const DriveRecord red = plugged(m, "C1", "Red card", DriveRole::card);
    const DriveRecord safe = plugged(m, "C2", "Safe card", DriveRole::card);
    const DriveRecord computer = plugged(m, "C3", "Computer card", DriveRole::card);
    const DriveRecord remembered = plugged(m, "C4", "Old card", DriveRole::card);
    const DriveRecord unknown = plugged(m, "C5", "Unknown card", DriveRole::card);
    Check1Result r;
    r.target = "Work";
    r.targetPluggedIn = true;
    r.files = {file("A", Status::red), file("B", Status::red), file("C", Status::green)};
    setCheck(m, "C1", r);
    r.files = {file("A", Status::green)};
    setCheck(m, "C2", r);
    Check1Result computerOnly = r;
    computerOnly.onlyOnComputer = true;
    setCheck(m, "C3", computerOnly);
    Check1Result memory = r;
    memory.fromMemory = Date::fromQDateTime(QDateTime(QDate(2024, 2, 6), QTime(12, 0)));
    setCheck(m, "C4", memory);

    m.sidebar().setShowBackups(false);
    EXPECT_EQ(s(detailLine(m, work, Status::red)), "Working drive");
    m.sidebar().setShowBackups(true);
    const struct {
        DriveRecord drive;
        Status status;
        QString want;
    } cases[] = {
        {work, Status::red, "0 projects not backed up"},  // red with no backup check yet
        {work, Status::green, "All backed up"},
        {backup, Status::green, ""},
        {red, Status::red, "2 not backed up"},
        {safe, Status::green, "Safe to format"},
        // Green but only on this computer: never "Safe to format".
        {computer, Status::green, "Backed up · from memory"},
        {remembered, Status::green, "Backed up · " + Summary::asOf(*memory.fromMemory)},
        {unknown, Status::green, "Backed up · from memory"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.drive.name));
        EXPECT_EQ(s(detailLine(m, c.drive, c.status)), s(c.want));
    }
}

TEST_F(PopoverModel, StatusSlotsAndTheRowsListed) {
    AppModel& m = start();
    const DriveRecord card = plugged(m, "C1", "Card A", DriveRole::card);
    const DriveRecord work = plugged(m, "W1", "Work", DriveRole::working);
    const DriveRecord backup = plugged(m, "B1", "Vault", DriveRole::backup);
    const DriveRecord other = plugged(m, "C2", "Card B", DriveRole::card);
    plugged(m, "I1", "Ignored", DriveRole::ignore);
    StandInDrives::records(m).push_back(catalogueDrive(m.catalog(), "W2", "Away", DriveRole::working));  // not plugged in

    EXPECT_EQ(statusSlot(m, work), (Slot{"Working drive", std::nullopt}));
    EXPECT_EQ(statusSlot(m, backup), (Slot{"Backup drive", std::nullopt}));
    EXPECT_EQ(statusSlot(m, other), Slot{});
    Check1Result waiting;
    waiting.waiting = Check1Result::Waiting::workingDrive;
    setCheck(m, "C2", waiting);
    EXPECT_EQ(statusSlot(m, other), (Slot{"Not checked yet", std::nullopt}));
    m.openDrive("B1").showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{0, 0});
    EXPECT_EQ(statusSlot(m, backup), (Slot{"Fingerprinting 100%", std::nullopt}));  // nothing to do is all done
    m.openDrive("B1").showProgress(DriveSession::Job::fingerprinting, AppModel::KnowProgress{333, 1000});
    EXPECT_EQ(statusSlot(m, backup), (Slot{"Fingerprinting 33%", std::nullopt}));
    StandInDrives::busy(m)["B1"] = "Reading";
    EXPECT_EQ(statusSlot(m, backup), (Slot{"Checking…", std::nullopt}));  // busy wins
    Check1Result green;
    green.target = "Work";
    green.targetPluggedIn = true;
    green.files = {file("A", Status::green)};
    setCheck(m, "C2", green);
    EXPECT_EQ(statusSlot(m, other), (Slot{"Safe to format", Status::green}));
    // Every file copied, but only into a folder on this computer: red, and
    // said so, not "0 not backed up" as if nothing were left to do.
    Check1Result onlyHere = green;
    onlyHere.onlyOnComputer = true;
    setCheck(m, "C2", onlyHere);
    EXPECT_EQ(statusSlot(m, other), (Slot{"Only on your computer", Status::red}));

    // The popover's own card, drives away and drives without a role are not listed.
    QStringList listed;
    for (const DriveRecord& d : driveRows(m, card)) listed << d.uuid;
    EXPECT_EQ(listed, (QStringList{"W1", "B1", "C2"}));
}

TEST_F(PopoverModel, OtherVolumesByNameButTheOneAskedAbout) {
    AppModel& m = start();
    auto others = StandInDrives::otherDrives(m);
    others["k1"] = {"b", "/m/1", "Unreadable", std::nullopt};
    others["k2"] = {"B", "/m/2", "Too small", "A detail"};
    others["k3"] = {"A", "/m/3", "Note", std::nullopt};
    others["k4"] = {"B", "/m/4", "Twin", std::nullopt};
    auto keys = [&] {
        QStringList out;
        for (const auto& [key, drive] : otherVolumes(m)) out << key;
        return out;
    };
    // Upper case before lower; equal names keep their order.
    EXPECT_EQ(keys(), (QStringList{"k3", "k2", "k4", "k1"}));
    AppModel::PendingDrive asked;
    asked.id = "k2";
    asked.name = "B";
    m.roleQuestions().standIn(asked, m.roleQuestions().waiting());
    EXPECT_EQ(keys(), (QStringList{"k3", "k4", "k1"}));
    m.roleQuestions().standIn(std::nullopt, m.roleQuestions().waiting());
    EXPECT_EQ(keys(), (QStringList{"k3", "k2", "k4", "k1"}));

    // Names compared as normalised text: an accent written as a mark of its
    // own (as some systems name volumes) sorts with the accented letter.
    others.clear();
    others["d"] = {QString::fromUtf8("E\xCC\x81" "cole"), "/m/d", "Note", std::nullopt};  // decomposed
    others["f"] = {"Fotos", "/m/f", "Note", std::nullopt};
    others["c"] = {QString::fromUtf8("\xC3\x89t\xC3\xA9"), "/m/c", "Note", std::nullopt};  // composed
    EXPECT_EQ(keys(), (QStringList{"f", "d", "c"}));
}

}  // namespace popover_presenter_tests
}  // namespace
