#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/CopyClock.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CameraClock.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/ChosenFolder.h"
#include "VeskarModel/Cards/CardCheck.h"
#include "VeskarModel/Cards/CardCopy.h"
#include "VeskarModel/Cards/CardFacts.h"
#include "VeskarModel/Cards/CardPart.h"
#include "VeskarModel/Cards/CardSettle.h"
#include "VeskarModel/Cards/CardTarget.h"
#include "VeskarModel/Cards/CardTargetChoice.h"
#include "VeskarModel/Cards/PlanInputs.h"
#include "VeskarModel/Cards/WaitingShootTurn.h"

#include <QFuture>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

// Everything the model holds about one card, from its first read to its last
// check after a copy, and the card's own work, each part an object the session
// owns: its check (CardCheck), the working drive it copies to
// (CardTargetChoice), its copy (CardCopy), settling the files that only look
// copied (CardSettle); and the projects of its day, found or waiting for their
// drive (CardSessionShoots.cpp). It reaches the rest of the program only through the
// CardServices it is made with. The model keeps one per card id and hands it
// out (AppModel::card); a card that left and came back has a new one.
//
// What of the card changed is told by its changed(CardPart) signal, for views
// that show this card alone; the model also announces the field it publishes.
//
// The steps of the card's work land on the model's thread
// (CardServices::landing) and find the card's session by its id when they
// land: work that outlasts a session (a copy's catalogue and re-read, the
// settle run's end) still lands, and a card that came back is worked on in its
// new session. Destroying a session asks its settle job and its copy to stop
// and waits for nothing: their steps land as above, finding no session of the
// card's id, or the card's next one.
class CardServices;

class CardSession final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    using IdSet = QSet<QString>;

    CardSession(QString id, CardServices& services);
    ~CardSession() override;
    CardSession(const CardSession&) = delete;
    CardSession& operator=(const CardSession&) = delete;

    const QString& id() const;
    // Where this session's generation counters start: beyond every number an
    // earlier session could have reached.
    int64_t firstGeneration() const { return firstGeneration_; }

    // Drops what is known of the card's check (the card has left): its result,
    // its plan and what the plan was made from, the files it could not copy or
    // check. The copy, its target and its shoot forms stay.
    void forgetCheck();
    // A read or check of it failed with it plugged in: it is marked failed
    // (checkFailed) and what it held of its check goes (forgetCheck), each told.
    void dropFailedCheck();
    // A copy of the card runs or waits for its turn.
    bool copyUnderWay() const;

    // ---- The card's work ----
    // The full check: its busy line (none when quietly), the quick check off
    // the GUI thread, the copy target decision (one more run when it chose
    // another drive), the groups finished, the copy plan and the same-day
    // shoots together, settling, then the waiting shoot. A card without a copy
    // target is previewed. The task carries the check's error, if any.
    Task check(bool quietly) { return checking_.check(quietly); }
    // The quiet re-run: publishes only while the card, its settle job and its targets are unchanged.
    Task checkQuietly() { return checking_.checkQuietly(); }
    // Copies the card to its target: with the plan it holds when that is
    // current and still fits on the drive, else with a plan made again, both
    // off the GUI thread; copies are accepted in the order asked for and run
    // after the copies to the same drive before them, each with its
    // after-copy job on the chain (the copies catalogued, the card listed
    // and checked again, the working drive read again).
    void copy(bool skipClashes) { copier_.copy(skipClashes); }
    // Stops a running copy at its next progress report; a copy waiting for its
    // turn never starts (its progress goes at once), nor does one whose plan is
    // still being made. The card's other work waiting in the drives' chain (its
    // read) still runs in its turn.
    void stopCopy() { copier_.stopCopy(); }
    // Seconds left of its copy; none while it has no estimate or no copy runs.
    std::optional<double> copyTimeLeft() const { return copier_.copyTimeLeft(); }
    // Starts the settle job when look-alike files need their fingerprints
    // compared (a job against the same targets stands): one file at a time off
    // the GUI thread, never while the card is copied, progress at most every
    // 0.5 s and a quiet re-check every 2 s; its end re-checks the card,
    // retries once and sends the notification a fresh card was waiting for.
    // Drive changes wait while any card settles. The answer: whether the card
    // has a settle job once that is known.
    QFuture<bool> settle() { return settling_.settle(); }
    // Cancels the running settle job, if any, and spends its run (its end step
    // then neither retries nor notifies); its progress is withdrawn.
    void stopSettling() { settling_.stopSettling(); }
    // Decides which plugged-in working drive it copies to, or that the user is
    // asked (Cards/CardTargetChoice.cpp); the drive it decided to use, or
    // nothing (the user's pick stands, no decision was needed, the user is
    // asked, or a later decision for the card overtook this one).
    QFuture<std::optional<QString>> decideCopyTarget(const Check1Result& result) { return choosing_.decideCopyTarget(result); }
    // Finds the projects of its main day on its working drive (and, after
    // midnight, the evening's projects it carries on), off the GUI thread
    // (Cards/CardSessionShoots.cpp); a later search overtakes this one.
    Task findSameDayShoots();
    // What it holds for a day among its groups without a place yet (the form's
    // day, else its main day, when none is given), read off the GUI thread; nothing when none.
    // The read stops at its next file once what it was read from goes (the
    // session, its check, its listing: a read of the card asked for); the
    // future then carries WorkContext::Stopped and no media. So does a read
    // asked for before its media can be read (mediaReadable): the card is
    // being read, and nothing it holds is known yet, or it is not there to read.
    QFuture<std::optional<CardMedia>> media(const std::optional<QString>& day);
    // It has a check of what is on it now (checked, no read of it asked for
    // since, nor listed again without being checked since) and is plugged in,
    // with no eject of it under way: its media can be read. A card ejected
    // keeps its verdict, but its files' facts are no longer there to read
    // (nor while it is let go: those reads are refused), and media read
    // without them would carry no camera facts. It turns true as that check
    // lands (CardPart::check, Field::check1).
    bool mediaReadable() const;
    // Tests hold its media reads through this: called on the reading thread
    // with each file's path on the card before its facts are read.
    void setMediaReadHold(std::function<void(const QString& path)> hold) { mediaReadHold_ = std::move(hold); }
    // Tests hold its copy plan being made again (replan) through this: called
    // on the planning thread with the card's id before the plan is made.
    void setReplanHold(std::function<void(const QString& card)> hold) { replanHold_ = std::move(hold); }
    // Makes its new project waiting for its working drive once that drive is
    // plugged in, drops it when nothing is left to file, or opens the form
    // again with its problems; a second run meanwhile leaves it alone. A run
    // whose media read is stopped hands the shoot on: to the full check under
    // way, which makes it at its end (the run's task lasts until then), or to
    // the check to come once the card is listed again.
    Task resumeWaitingShoot();
    // The last step of its full check `number`: the waiting project made
    // (left to a full check started since, which makes it at its end), and
    // whoever waited for that check to make it let go once it is.
    Task resumeAfterCheck(int64_t number);
    // Its full check `number` ended, at its last step or before it.
    void checkEnded(int64_t number);
    // A full check is under way that makes the waiting project at its end;
    // the task ends once it did (or ended without getting there).
    bool shootTurnOwed() const { return shootTurn_.owed(); }
    Task awaitShootTurn() { return shootTurn_.waitForIt(); }
    // The new project waiting for its working drive is not made after all.
    void cancelWaitingShoot();
    // Keeps the new project asked for it until its working drive is plugged in
    // (its files of `day` go there), and closes the forms.
    void waitForWorkingDrive(const NewShoot::Request& request, const QString& day);
    // The user picked the working drive it copies to (`wasTarget`: it was the
    // card's target before the pick): kept, and it is checked again when that
    // drive is another than before.
    void pickTarget(const QString& drive, bool wasTarget) { choosing_.pickTarget(drive, wasTarget); }
    // Where its groups go (CardSessionFolders.cpp). Remembers `folder`
    // (relative to the copy target's root) for the given groups; keeps the
    // folders chosen for its groups, works its check's groups again with them
    // and plans it again, all off the GUI thread as one tracked job; the worked
    // check lands only while it holds the check it was worked from. False when
    // it has no copy target: nothing is kept.
    bool rememberDestination(const QString& folder, const std::vector<Check1Result::Group>& groups);
    bool keepChosenFolders(std::vector<ChosenFolder> chosen);
    // After a shoot was made or added to: files each of its homeless groups
    // under the first folder chosen for one of its files (`chosen`: card file
    // path → folder), empties its same-day shoots and plans it again.
    void fileUnder(const std::map<QString, QString>& chosen);
    // Asks where its homeless groups (of the form's day, when it has one) go
    // on its target drive (the open panel); a folder inside a project there
    // becomes their destination.
    void chooseFolder(bool inPopover);
    // Its red files (one group's, or all) beside where they go; the
    // add-folders offer instead when that folder is missing. Screens are
    // names; empty: the screen of the program's window.
    void openBoth(const std::optional<Check1Result::Group>& group, const QString& screen = {});
    // It is ready for the side-by-side key: copying, just copied, or checked with a plan and its folders there.
    bool readyForSideBySide() const;
    // Drops the suggested folders of its red groups (of one day, or all) and
    // keeps them from being offered again; over once the check without them is shown.
    Task setAsideSuggestions(const std::optional<QString>& day);
    // "A folder already on the drive": sets the suggestions aside (of one day,
    // or all), then, once they are, asks where those groups go.
    void chooseFolderInstead(const std::optional<QString>& day, bool inPopover);
    // Checks the card again, as a job of the drives' chain: its settling stops
    // and what settling read of it goes at once. A check that fails leaves the
    // card as it was last checked; its error is logged once with its kind.
    void recheck() { checking_.recheck(); }
    // Makes its copy plan again off the GUI thread, for the target plugged in
    // now, and reads its facts beside it (CardSessionPlan.cpp); only the latest
    // plan asked for is kept. refreshCopyPlan does it as a tracked job (the
    // model's idle() waits for it).
    Task replan();
    void refreshCopyPlan();
    // Reads again off the GUI thread what the catalog and its copy target say
    // about it, and keeps it; only the latest read asked for lands. What its
    // facts say is answered from the facts read last, never the catalog or the disk.
    Task readFacts();
    // What its copy plan is made from now; none while no plan can be made (no
    // finished check, the card or its target not plugged in).
    std::optional<PlanInputs> planInputs() const;
    // The plan it holds when it was made from `inputs`; whether it still fits
    // on the drive is not looked at here (that is a read of the disk).
    std::optional<VerifiedCopy::Plan> heldPlan(const PlanInputs& inputs) const;
    // Holds the plan and what it was made from, and says so.
    void holdPlan(const VerifiedCopy::Plan& plan, const PlanInputs& inputs);
    // Opens the new-project form for it: in the main window, or in the popover while it shows one.
    void showNewShoot();
    // After its first check as a fresh card, while it is plugged in: it is
    // selected and popped up, and notified of now, or once its settling is done
    // when files are still being checked.
    void announce();
    // Asks whether its kind of file `ext` should no longer be counted, with how many of its files are of that kind.
    void askDontCount(const QString& ext);
    // A copy that never ends and ignores every stop: it holds a copy thread
    // until the process ends. Only the program's test switch starts it, so the
    // quit's time limit can be shown to hold in the real program.
    void copyThatNeverStops() { copier_.copyThatNeverStops(); }

    // State for previews and tests, as the card's own work would set it.
    // Says that `part` of it changed (CardServices::cardChanged), as a step of
    // its own work does once it is done: after a value was set from outside.
    void says(CardPart part);
    void previewCopyProgress(const std::optional<VerifiedCopy::Progress>& progress,
                             std::optional<double> secondsLeft = std::nullopt);
    // The card's check is gone (no answer from it).
    void previewNoAnswer();
    // Publishes the check, then reads the card's facts and its same-day shoots; the task ends once both landed.
    Task previewCheck(const Check1Result& result);

    // Where the card stands, judged once from its check each time the model
    // announces a new check (judge()); none while it holds no check. Views and
    // words switch on it and never judge the check again.
    const std::optional<CardVerdict>& verdict() const { return verdict_; }
    void judge();

    // ---- What its check and its facts say (CardSession.cpp) ----
    // Its red groups with no usable destination, in order; none without a check.
    std::vector<Check1Result::Group> homelessGroups() const;
    // The camera clock behind those groups (of that day, or of all), when it looks wrong.
    std::optional<CameraClock::Wrong> clockLooksWrong(const std::optional<QString>& day) const;
    // The days of its red groups that carry a suggestion, with their red files.
    std::vector<std::pair<QString, int64_t>> headedDays() const;
    // From the facts read last, never the catalog or the disk: the card's
    // files the catalog holds; the folder layout of the drive its check copies
    // to, plugged in or not; that of a working drive plugged in, at the mount
    // it has now, when the facts were read.
    std::optional<int64_t> cataloguedFiles() const;
    std::optional<FolderTemplate> targetLayout() const;
    std::optional<FolderTemplate> pluggedLayout(const QString& drive) const;
    // The day under which `media` is filed in `shoot` (FilingDay::day over what
    // it knows of the card), or nothing.
    std::optional<QString> filingDay(const CardMedia& media, const AddToShoot::Shoot& shoot,
                                     const AddToShoot::Days& days) const;
    // Why it copies to its target drive (said only while more than one working
    // drive is plugged in and the decision still stands).
    std::optional<QString> targetBecause() const;
    // The first suggested destination of its red groups (or of the one group
    // with exactly these files) whose folders are missing on its target.
    std::optional<ModelRecords::AddFolders> missingDestination(const std::optional<Check1Result::Group>& group) const;
    // Its target drive when that needs a folder set-up before a copy.
    std::optional<DriveRecord> needsFolderSetup() const;
    // Another plugged-in working drive that had room for its plan when its facts were read last.
    std::optional<DriveRecord> roomElsewhere() const;

    // ---- What the session holds ----
    // Each value is read through its getter and changed by the session's own
    // work or the model's steps about this card; a setter stores, a drop
    // empties (whether it held a value), and a generation counter starts where
    // no earlier session reached, so work of a card that was pulled and
    // plugged in again never passes for the new session's. Changing a value
    // announces nothing: the step that changed it says what with
    // CardServices::cardChanged, once, when it is done.

    // Its read into the catalog (Cards/VolumeReads): it is being read, and no longer.
    void readStarts() { beingRead_ = true; }
    void readEnds() { beingRead_ = false; }
    // A read of it was asked for: until the read has listed it, the catalog
    // holds what was on it when it was last read, which a card formatted and
    // shot again since no longer holds, and nothing is checked from that.
    void readAskedFor() {
        awaitsListing_ = true;
        checkFailed_ = false;
        ++listing_;
        stopMediaReads();
    }
    bool awaitsListing() const { return awaitsListing_; }
    // Which listing of the card a check started now reads: another once a read
    // of it is asked for, and never one an earlier session had. A check lands
    // only while it is the same, so one that started before the card was
    // pulled out or read again never passes for a check of what is on it now.
    int64_t listing() const { return listing_; }
    // Each check of it takes a number as it starts, beyond any an earlier
    // session gave; a check lands only while none started after it has
    // landed, so one that read the catalog before a drive was read again
    // never replaces a check that read it since.
    int64_t newCheckNumber() { return ++checksStarted_; }
    bool checkMayLand(int64_t number) const { return number > checkLanded_; }
    void checkLands(int64_t number) {
        checkLanded_ = number;
        checkOfBefore_ = false;
        checkFailed_ = false;
    }
    // Its last read or check failed (told in the main window): nothing on it
    // is known until it is read or checked again (CardPart::check).
    bool checkFailed() const { return checkFailed_; }
    void setCheckFailed() { checkFailed_ = true; }
    // The number of the last full check started: of the full checks a quiet
    // one overtook, that one still settles the card and makes its waiting project.
    void fullCheckStarts(int64_t number) {
        lastFullCheck_ = number;
        shootTurn_.checkStarts(number);
    }
    bool lastFullCheck(int64_t number) const { return number == lastFullCheck_; }
    // It was listed again: what its last check could not read or check, and
    // its settle retry, are forgotten.
    void listedAgain() {
        awaitsListing_ = false;
        checkOfBefore_ = check1_.has_value();
        unreadable_.reset();
        targetReadAgain();
    }
    // A working drive was read again: the files its check could not check, and its settle retry, are forgotten.
    void targetReadAgain() {
        uncheckable_.reset();
        verifyRetried_ = false;
    }

    // The check and the settle job.
    const std::optional<Check1Result>& check1() const { return check1_; }
    void setCheck1(Check1Result value) { check1_ = std::move(value); }
    bool dropCheck1() {
        stopMediaReads();
        return std::exchange(check1_, std::nullopt).has_value();
    }
    const std::optional<ModelRecords::FileCount>& reading() const { return reading_; }
    void setReading(ModelRecords::FileCount value) { reading_ = std::move(value); }
    bool dropReading() { return std::exchange(reading_, std::nullopt).has_value(); }
    const std::optional<ModelRecords::ByteCount>& readingBytes() const { return readingBytes_; }
    void setReadingBytes(ModelRecords::ByteCount value) { readingBytes_ = std::move(value); }
    bool dropReadingBytes() { return std::exchange(readingBytes_, std::nullopt).has_value(); }
    const std::optional<Task>& verifyJob() const { return verifyJob_; }
    void setVerifyJob(Task value) { verifyJob_ = std::move(value); }
    bool dropVerifyJob() { return std::exchange(verifyJob_, std::nullopt).has_value(); }
    const std::optional<int64_t>& verifyGeneration() const { return verifyGeneration_; }
    int64_t newVerifyGeneration() { return *(verifyGeneration_ = verifyGeneration_.value_or(firstGeneration_) + 1); }
    const std::optional<IdSet>& unreadable() const { return unreadable_; }
    void setUnreadable(IdSet value) { unreadable_ = std::move(value); }
    const std::optional<IdSet>& uncheckable() const { return uncheckable_; }
    void setUncheckable(IdSet value) { uncheckable_ = std::move(value); }
    // The targets the settle job compares against.
    const std::optional<QStringList>& verifyingAgainst() const { return verifyingAgainst_; }
    void setVerifyingAgainst(QStringList value) { verifyingAgainst_ = std::move(value); }
    bool dropVerifyingAgainst() { return std::exchange(verifyingAgainst_, std::nullopt).has_value(); }
    // The targets of the last finished check.
    const std::optional<QStringList>& checkedAgainst() const { return checkedAgainst_; }
    void setCheckedAgainst(QStringList value) { checkedAgainst_ = std::move(value); }
    bool dropCheckedAgainst() { return std::exchange(checkedAgainst_, std::nullopt).has_value(); }
    const std::optional<IdSet>& decidedWith() const { return decidedWith_; }
    void setDecidedWith(IdSet value) { decidedWith_ = std::move(value); }
    bool dropDecidedWith() { return std::exchange(decidedWith_, std::nullopt).has_value(); }
    bool verifyRetried() const { return verifyRetried_; }
    void setVerifyRetried(bool on) { verifyRetried_ = on; }
    bool announceWhenChecked() const { return announceWhenChecked_; }
    void setAnnounceWhenChecked(bool on) { announceWhenChecked_ = on; }
    bool dropAnnounceWhenChecked() { return std::exchange(announceWhenChecked_, false); }
    bool reopenWhenChecked() const { return reopenWhenChecked_; }
    void setReopenWhenChecked(bool on) { reopenWhenChecked_ = on; }
    bool dropReopenWhenChecked() { return std::exchange(reopenWhenChecked_, false); }
    bool beingRead() const { return beingRead_; }
    // The user ejected it from the app: its verdict outlasts it.
    bool ejecting() const { return ejecting_; }
    void setEjecting(bool on) { ejecting_ = on; }
    bool dropEjecting() { return std::exchange(ejecting_, false); }

    // The copy plan and the copy.
    const std::optional<VerifiedCopy::Progress>& copying() const { return copying_; }
    void setCopying(VerifiedCopy::Progress value, std::optional<VerifiedCopy::Plan> runs = std::nullopt);
    bool dropCopying();
    // The plan the copy under way runs, never one made again meanwhile (else, shown without one, the plan held).
    const VerifiedCopy::Plan* copyRunsPlan() const;
    // The copy's work context, from the moment the copy is accepted until it ended: stopping the copy, even while it waits for its turn, goes through it.
    const std::optional<WorkContext>& copyWork() const { return copyWork_; }
    void setCopyWork(WorkContext value) { copyWork_ = std::move(value); }
    bool dropCopyWork() { return std::exchange(copyWork_, std::nullopt).has_value(); }
    const std::optional<CopyClock>& copyClock() const { return copyClock_; }
    void setCopyClock(CopyClock value) { copyClock_ = std::move(value); }
    bool dropCopyClock() { return std::exchange(copyClock_, std::nullopt).has_value(); }
    // The drive whose earlier copy it waits for, while it does.
    const std::optional<QString>& copyWaiting() const { return copyWaiting_; }
    void setCopyWaiting(QString value) { copyWaiting_ = std::move(value); }
    bool dropCopyWaiting() { return std::exchange(copyWaiting_, std::nullopt).has_value(); }
    // Its copy was accepted and has not started: it waits for the copy ahead
    // of it to the same drive, or for an eject of its card or its drive to be
    // over. Set as a copy is accepted to wait, and as its turn comes for one
    // accepted with no wait whose card or drive began to be let go since; it
    // is held after the turn came, through each eject seen out and the new
    // plan made after it, until the copy starts or is withdrawn (a stop
    // withdraws it at once).
    bool copyQueued() const { return copyQueued_; }
    void setCopyQueued(bool on) { copyQueued_ = on; }
    bool dropCopyQueued() { return std::exchange(copyQueued_, false); }
    // How its queued copy gives up its turn on the drive when a stop withdraws
    // it: the next copy to the drive then waits for no wait of the one withdrawn.
    void setGiveUpCopyTurn(std::function<void()> giveUp) { giveUpCopyTurn_ = std::move(giveUp); }
    std::function<void()> takeGiveUpCopyTurn() { return std::exchange(giveUpCopyTurn_, {}); }
    const std::optional<int64_t>& copyGeneration() const { return copyGeneration_; }
    int64_t newCopyGeneration() { return *(copyGeneration_ = copyGeneration_.value_or(firstGeneration_) + 1); }
    const std::optional<VerifiedCopy::Plan>& copyPlan() const { return copyPlan_; }
    void setCopyPlan(VerifiedCopy::Plan value) { copyPlan_ = std::move(value); }
    bool dropCopyPlan() { return std::exchange(copyPlan_, std::nullopt).has_value(); }
    const std::optional<PlanInputs>& planMadeFrom() const { return planMadeFrom_; }
    void setPlanMadeFrom(PlanInputs value) { planMadeFrom_ = std::move(value); }
    bool dropPlanMadeFrom() { return std::exchange(planMadeFrom_, std::nullopt).has_value(); }
    const std::optional<int64_t>& copyPlanGeneration() const { return copyPlanGeneration_; }
    int64_t newCopyPlanGeneration() { return *(copyPlanGeneration_ = copyPlanGeneration_.value_or(firstGeneration_) + 1); }
    const std::optional<IdSet>& uncopyable() const { return uncopyable_; }
    void setUncopyable(IdSet value) { uncopyable_ = std::move(value); }
    bool dropUncopyable() { return std::exchange(uncopyable_, std::nullopt).has_value(); }
    bool copyInFlight() const { return copyInFlight_; }
    void setCopyInFlight(bool on) { copyInFlight_ = on; }
    bool dropCopyInFlight() { return std::exchange(copyInFlight_, false); }
    // Its copy ended and the card is being read and checked again: its check
    // and plan of before still stand, and say nothing of what is left to copy.
    bool followingUpCopy() const { return followingUpCopy_; }
    void setFollowingUpCopy(bool on) { followingUpCopy_ = on; }
    bool dropFollowingUpCopy() { return std::exchange(followingUpCopy_, false); }
    // Copy was clicked and waits for its plan.
    bool copyPlanning() const { return copyPlanning_; }
    void setCopyPlanning(bool on) { copyPlanning_ = on; }
    bool dropCopyPlanning() { return std::exchange(copyPlanning_, false); }
    // What the catalog and the copy target said when last read.
    const std::optional<CardFacts>& facts() const { return facts_; }
    void setFacts(CardFacts value) { facts_ = std::move(value); }
    bool dropFacts() { return std::exchange(facts_, std::nullopt).has_value(); }
    // The latest read asked for.
    const std::optional<int64_t>& factsGeneration() const { return factsGeneration_; }
    int64_t newFactsGeneration() { return *(factsGeneration_ = factsGeneration_.value_or(firstGeneration_) + 1); }
    // Cancels the settle job, if any; it stays the card's until dropped.
    void cancelVerifyJob();
    // The media reads under way stop (a media reader's request under way ends
    // at once); later ones start afresh.
    void stopMediaReads();
    // A progress report of the running copy, noted at `at` on its clock.
    void noteCopyProgress(const VerifiedCopy::Progress& progress, CopyClock::Time at);

    // Where it goes: the copy target and the shoot forms.
    const std::optional<CardTarget>& cardTarget() const { return cardTarget_; }
    void setCardTarget(CardTarget value) { cardTarget_ = std::move(value); }
    bool dropCardTarget() { return std::exchange(cardTarget_, std::nullopt).has_value(); }
    const std::optional<ModelRecords::SecondCopy>& secondCopyKnown() const { return secondCopyKnown_; }
    void setSecondCopyKnown(ModelRecords::SecondCopy value) { secondCopyKnown_ = std::move(value); }
    bool dropSecondCopyKnown() { return std::exchange(secondCopyKnown_, std::nullopt).has_value(); }
    const std::optional<ModelRecords::WaitingShoot>& waitingShoot() const { return waitingShoot_; }
    void setWaitingShoot(ModelRecords::WaitingShoot value) { waitingShoot_ = std::move(value); }
    bool dropWaitingShoot() { return std::exchange(waitingShoot_, std::nullopt).has_value(); }
    const std::optional<std::vector<AddToShoot::Shoot>>& sameDayShoots() const { return sameDayShoots_; }
    void setSameDayShoots(std::vector<AddToShoot::Shoot> value) { sameDayShoots_ = std::move(value); }
    bool dropSameDayShoots() { return std::exchange(sameDayShoots_, std::nullopt).has_value(); }
    const std::optional<QString>& formDay() const { return formDay_; }
    void setFormDay(QString value) { formDay_ = std::move(value); }
    bool dropFormDay() { return std::exchange(formDay_, std::nullopt).has_value(); }
    const std::optional<IdSet>& carriedOnShoots() const { return carriedOnShoots_; }
    void setCarriedOnShoots(IdSet value) { carriedOnShoots_ = std::move(value); }
    bool dropCarriedOnShoots() { return std::exchange(carriedOnShoots_, std::nullopt).has_value(); }
    // The project last made for it (drive, path): the rest of its day is offered to it first.
    const std::optional<std::pair<QString, QString>>& madeShoot() const { return madeShoot_; }
    void setMadeShoot(std::pair<QString, QString> value) { madeShoot_ = std::move(value); }
    bool dropMadeShoot() { return std::exchange(madeShoot_, std::nullopt).has_value(); }
    // The latest copy-target decision started: an earlier one landing later is dropped.
    const std::optional<int64_t>& decideGeneration() const { return decideGeneration_; }
    int64_t newDecideGeneration() { return *(decideGeneration_ = decideGeneration_.value_or(firstGeneration_) + 1); }
    // The latest same-day search started.
    const std::optional<int64_t>& sameDayGeneration() const { return sameDayGeneration_; }
    int64_t newSameDayGeneration() { return *(sameDayGeneration_ = sameDayGeneration_.value_or(firstGeneration_) + 1); }
    // Its waiting shoot is being made.
    bool waitingInFlight() const { return waitingInFlight_; }
    void setWaitingInFlight(bool on) { waitingInFlight_ = on; }
    bool dropWaitingInFlight() { return std::exchange(waitingInFlight_, false); }
    // The user is asked which working drive it copies to.
    bool askingTarget() const { return askingTarget_; }
    void setAskingTarget(bool on) { askingTarget_ = on; }
    bool dropAskingTarget() { return std::exchange(askingTarget_, false); }

signals:
    // What of the card changed, once the step that changed it is done.
    void changed(CardPart part);

private:
    // Its facts when they were read for the copy target plugged in now.
    const CardFacts* factsNow() const;
    CardFacts::Inputs factsInputs() const;
    void keepPlan(const std::optional<VerifiedCopy::Plan>& plan, const IdSet& unusable, const PlanInputs& inputs);

    QString id_;
    CardServices& services_;
    int64_t firstGeneration_;
    int64_t listing_;
    int64_t checksStarted_;
    int64_t checkLanded_;
    int64_t lastFullCheck_ = 0;
    std::optional<CardVerdict> verdict_;
    // Its verdict was green since its notification was last taken back.
    bool greenSinceWithdrawn_ = false;
    std::optional<Check1Result> check1_;
    std::optional<ModelRecords::FileCount> reading_;
    std::optional<ModelRecords::ByteCount> readingBytes_;
    std::optional<Task> verifyJob_;
    std::optional<int64_t> verifyGeneration_;
    std::optional<IdSet> unreadable_;
    std::optional<IdSet> uncheckable_;
    std::optional<QStringList> verifyingAgainst_;
    std::optional<QStringList> checkedAgainst_;
    std::optional<IdSet> decidedWith_;
    bool verifyRetried_ = false;
    bool announceWhenChecked_ = false;
    bool checkFailed_ = false;
    bool reopenWhenChecked_ = false;
    bool beingRead_ = false;
    bool awaitsListing_ = false;
    // Listed again, it holds the check of what it listed before until the next check lands.
    bool checkOfBefore_ = false;
    bool ejecting_ = false;

    std::optional<VerifiedCopy::Progress> copying_;
    std::optional<VerifiedCopy::Plan> copyingPlan_;  // the plan the copy under way runs
    std::optional<WorkContext> copyWork_;
    std::optional<CopyClock> copyClock_;
    std::optional<QString> copyWaiting_;
    std::optional<int64_t> copyGeneration_;
    std::optional<VerifiedCopy::Plan> copyPlan_;
    std::optional<PlanInputs> planMadeFrom_;
    std::optional<int64_t> copyPlanGeneration_;
    std::optional<IdSet> uncopyable_;
    bool copyInFlight_ = false;
    bool followingUpCopy_ = false;
    bool copyQueued_ = false;
    std::function<void()> giveUpCopyTurn_;
    bool copyPlanning_ = false;
    std::optional<CardFacts> facts_;
    std::optional<int64_t> factsGeneration_;
    // What stops the media reads of its check and listing of now.
    WorkContext mediaReads_;
    std::function<void(const QString& path)> mediaReadHold_;
    std::function<void(const QString& card)> replanHold_;

    std::optional<CardTarget> cardTarget_;
    std::optional<ModelRecords::SecondCopy> secondCopyKnown_;
    std::optional<ModelRecords::WaitingShoot> waitingShoot_;
    std::optional<std::vector<AddToShoot::Shoot>> sameDayShoots_;
    std::optional<QString> formDay_;
    std::optional<IdSet> carriedOnShoots_;
    std::optional<std::pair<QString, QString>> madeShoot_;
    std::optional<int64_t> decideGeneration_;
    std::optional<int64_t> sameDayGeneration_;
    bool waitingInFlight_ = false;
    WaitingShootTurn shootTurn_;
    bool askingTarget_ = false;
    // Its work, each part with its verbs (Cards/CardCheck, CardSettle, CardTargetChoice, CardCopy).
    CardCheck checking_{*this, services_};
    CardSettle settling_{*this, services_};
    CardTargetChoice choosing_{*this, services_};
    CardCopy copier_{*this, services_};
};

// The value a card's session holds, read through its getter: null while the
// card has no session or its session holds none.
template <class T>
const T* cardValue(const CardSession* session, const std::optional<T>& (CardSession::*getter)() const) {
    return session && (session->*getter)() ? &*(session->*getter)() : nullptr;
}

// What a card's session answers, by value, or an empty answer while the card
// has no session: askCard(model.card(id), &CardSession::homelessGroups).
template <class Ask, class... Args>
auto askCard(const CardSession* session, Ask ask, Args&&... args) {
    using Answer = std::decay_t<std::invoke_result_t<Ask, const CardSession&, Args...>>;
    return session ? Answer(std::invoke(ask, *session, std::forward<Args>(args)...)) : Answer{};
}
