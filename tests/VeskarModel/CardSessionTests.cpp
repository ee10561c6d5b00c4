#include "Harness.h"

#include "VeskarModel/Cards/CardServices.h"
#include "VeskarModel/Cards/CardSession.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Cards/CopyOutcomes.h"
#include "VeskarModel/Cards/CopyTurns.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/KnownDrives.h"
#include "VeskarModel/ModelFailure.h"
#include "VeskarModel/Popover.h"
#include "VeskarModel/Shoots/ShootForms.h"
#include "VeskarModel/Shoots/ShootFormsHost.h"
#include "VeskarModel/SideBySideWindows.h"
#include "VeskarModel/SideBySideWindowsHost.h"

#include <QList>
#include <QPromise>
#include <QTemporaryDir>
#include <QtConcurrent>
#include <exception>
#include <memory>
#include <stdexcept>

// One card's session driven alone, through services that stand in for the
// rest of the program: what its own verbs change, what they tell, and what its
// going away stops. The model's own card tests show the same trip end to end.

namespace {

// Every service a card's work may ask for, answering as a program with no
// drives would, and noting what the session told it. A test sets the few
// answers its case needs. The copy targets, the shoot forms and the windows
// side by side are the real objects, made with these services as their host.
class StandInCardServices final : public CardServices, private ShootFormsHost, private SideBySideWindowsHost {
public:
    using Task = Tasks::Task;

    StandInCardServices() : catalog_(dir_.filePath(QStringLiteral("catalog.sqlite"))) {}
    ~StandInCardServices() {
        checks_.waitForDone();
        copies_.waitForDone();
    }

    // What the session told, in order: "check", "copying", … one per cardChanged.
    QStringList told;
    int tracked = 0;
    int writes = 0;  // setting writes asked for
    QList<Task> trackedJobs;
    // Where the card is mounted (none: it is not plugged in) and its preview.
    std::optional<QString> cardMount = QStringLiteral("/card");
    Check1Result preview;
    // The checks asked for (quietly or not), the failure they end with, and the chain's jobs.
    QList<bool> checks;
    std::exception_ptr checkFails;
    QList<Task> chained;

    QObject* landing() override { return &landing_; }
    Catalog& catalog() const override { return catalog_; }
    QThreadPool& checkPool() override { return checks_; }
    QThreadPool& copyPool() override { return copies_; }
    Date now() const override { return Date::fromReference(700000000); }
    std::function<double(int file)> copyPace() const override { return {}; }
    std::function<void(const QString&)> cardPlanned() const override { return {}; }
    std::function<void(const QString&)> quietCheckStarts() const override { return {}; }
    double settlePace() const override { return 0; }
    ModelHooks& hooks() override { return hooks_; }
    StopFlags& stopFlags() override { return stopFlags_; }
    bool asleep() const override { return false; }
    bool copiesXML() const override { return true; }
    Task trackJob(std::function<Task()> job) override {
        ++tracked;
        trackedJobs << job();
        return trackedJobs.back();
    }
    Task writeSettingsLater(std::function<void(Catalog&)> write) override {
        ++writes;
        write(catalog_);
        return Tasks::done();
    }
    Task addToChain(std::function<Task()> work, const std::optional<QString>&) override {
        chained << work();
        return chained.back();
    }

    CardSessions& cardSessions() override { return sessions_; }
    void cardChanged(const QString& card, CardPart part) override {
        told << partName(part);
        if (CardSession* session = sessions_.session(card)) emit session->changed(part);
    }
    void setSelection(std::optional<QString>) override {}
    QString nameForMessages(const QString& drive) const override { return drive; }

    bool isTwin(const QString&) const override { return false; }
    std::optional<QString> mountOf(const QString&) const override { return cardMount; }
    const DriveList& driveList() const override { return driveList_; }
    void setBusy(const QString&, const std::optional<QString>&) override {}
    Task refreshOffThread(std::function<void()> then) override {
        if (then) then();
        return Tasks::done();
    }
    void settlingEnded() override {}

    CopyTargets& copyTargets() override { return copyTargets_; }
    std::shared_ptr<const VolumeFacts> sharedVolumeFacts() const override { return nullptr; }
    CopyTurns& copyTurns() override { return turns_; }
    Task letGoOver(const QString&) const override { return Tasks::done(); }

    QFuture<Check1Result> previewOffThread(const QString&) override {
        return QtConcurrent::run(&checks_, [result = preview] { return result; });
    }
    CardGroupFacts groupFactsNow() const override { return {}; }
    // While held, a check's groups are finished only once the test lets them
    // go (letGroupsGo: the check asked for `which`-th, 0 the first, with the
    // result it came with or `instead`): the check stands open; how many were asked for.
    bool holdGroups = false;
    int groupsAsked = 0;
    QFuture<Check1Result> finishGroupsOffThread(Check1Result result) override {
        ++groupsAsked;
        if (!holdGroups) return QtFuture::makeReadyFuture(std::move(result));
        Held& held = held_.emplace_back();
        held.result = std::move(result);
        held.groups = std::make_unique<QPromise<Check1Result>>();
        held.groups->start();
        return held.groups->future();
    }
    void letGroupsGo(size_t which = 0, std::optional<Check1Result> instead = std::nullopt) {
        Held& held = held_.at(which);
        held.groups->addResult(instead.value_or(held.result));
        held.groups->finish();
    }
    // A working drive the program knows, not plugged in: the card's copy target.
    void knowWorkingDrive(const QString& id) {
        DriveRecord d;
        d.uuid = id;
        d.name = id;
        d.role = DriveRole::working;
        driveList_.set({d});
    }
    int settlesAsked = 0;
    QFuture<bool> startSettling(const QString&) override {
        ++settlesAsked;
        return QtFuture::makeReadyFuture(false);
    }
    Task checkCard(const QString&, bool quietly) override {
        checks << quietly;
        if (!checkFails) return Tasks::done();
        QPromise<void> failed;
        failed.start();
        failed.setException(checkFails);
        failed.finish();
        return failed.future();
    }
    Task refreshCardCheck(const QString&) override { return Tasks::done(); }
    Task readCardAgain(const QString& card, bool quietly) override { return checkCard(card, quietly); }

    void cardCopied(const QString&, const Check1Result&, const VerifiedCopy::Plan&, const VerifiedCopy::Report&) override {}
    void requestCheck2() override {}
    void rescanAfterCopies(const QString&) override {}

    Popover& popover() override { return popover_; }
    CopyOutcomes& copyOutcomes() override { return outcomes_; }
    const CopyOutcomes& copyOutcomes() const override { return outcomes_; }
    void setMessage(ModelMessage) override {}
    void tellFailure(const std::exception_ptr&, const QString&, ModelMessage) override {}
    ShootForms& shootForms() override { return shootForms_; }
    SideBySideWindows& sideBySide() override { return sideBySide_; }

private:
    // What the shoot forms and the windows side by side ask beyond the card's services.
    QThreadPool& userPool() override { return checks_; }
    std::optional<DriveRecord> target(const std::optional<QString>& card) const override {
        return copyTargets_.target(card);
    }
    void readQuietly(const QString&, const QString&) override {}
    bool formInPopover(const ModelRecords::PopoverForm&) override { return false; }
    void closePopoverForm(std::optional<ModelRecords::PopoverForm::Kind>) override {}
    void followShoot(const QString&, const QString&) override {}
    std::optional<DriveRecord> workingDrive() const override { return copyTargets_.workingDrive(); }
    std::optional<FolderTemplate> driveLayout(const QString&) const override { return std::nullopt; }
    Task readLayouts(const QStringList&, std::function<void()> then) override {
        if (then) then();
        return Tasks::done();
    }
    SortSession& sorting() override { throw std::logic_error("no sort window stands in"); }
    const std::optional<QString>& selection() const override { return selection_; }

    static QString partName(CardPart part) {
        switch (part) {
        case CardPart::check: return QStringLiteral("check");
        case CardPart::reading: return QStringLiteral("reading");
        case CardPart::readingBytes: return QStringLiteral("readingBytes");
        case CardPart::copying: return QStringLiteral("copying");
        case CardPart::copyWaiting: return QStringLiteral("copyWaiting");
        case CardPart::copyPlan: return QStringLiteral("copyPlan");
        case CardPart::uncopyable: return QStringLiteral("uncopyable");
        case CardPart::facts: return QStringLiteral("facts");
        case CardPart::askingTarget: return QStringLiteral("askingTarget");
        case CardPart::target: return QStringLiteral("target");
        case CardPart::sameDayShoots: return QStringLiteral("sameDayShoots");
        case CardPart::waitingShoot: return QStringLiteral("waitingShoot");
        }
        return {};
    }

    struct Held {
        Check1Result result;
        std::unique_ptr<QPromise<Check1Result>> groups;
    };
    std::vector<Held> held_;
    QTemporaryDir dir_;
    mutable Catalog catalog_;
    std::optional<QString> selection_;
    CopyOutcomes outcomes_;
    QObject landing_;
    QThreadPool checks_;
    QThreadPool copies_;
    ModelHooks hooks_;
    Popover popover_{{}};
    StopFlags stopFlags_;
    // No drive is plugged in: a copy's turn would need one.
    DriveSessions drives_;
    CopyTurns turns_{landing_, checks_, drives_, [](const QString& drive) -> DriveSession& {
        throw std::logic_error(("no drive stands in for " + drive).toStdString());
    }};
    DriveList driveList_{drives_};
    KnownDrives known_;
    CopyTargets copyTargets_{driveList_, drives_, sessions_, [this](std::function<void(Catalog&)> write) {
                                 return writeSettingsLater(std::move(write));
                             }};
    ShootForms shootForms_{static_cast<ShootFormsHost&>(*this)};
    SideBySideWindows sideBySide_{static_cast<SideBySideWindowsHost&>(*this), sessions_, driveList_, known_};
    // Last: its sessions go before what their work reaches.
    CardSessions sessions_{*this};
};

// A copy stopped while it waits for its turn on the drive, or for an eject
// after the copy ahead ended, never starts: its progress and its wait go at
// once (told, wait first), its work is asked to stop and its turn is spent. A
// copy that runs only gets the stop request: its progress goes with its next report.
TEST(CardSessionAlone, StoppingACopyThatWaitsWithdrawsItAtOnceAndARunningOneAtItsNextReport) {
    StandInCardServices services;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    const struct {
        std::optional<QString> behindTheCopyTo;  // none: it waits for an eject
        QStringList told;
    } waits[] = {{QStringLiteral("Work"), {"copyWaiting", "copying"}}, {std::nullopt, {"copying"}}};
    for (const auto& wait : waits) {
        SCOPED_TRACE(wait.behindTheCopyTo.value_or("an eject").toStdString());
        services.told.clear();
        const WorkContext waitingWork;
        card.setCopyWork(waitingWork);
        card.setCopying(VerifiedCopy::Progress{});
        if (wait.behindTheCopyTo) card.setCopyWaiting(*wait.behindTheCopyTo);
        card.setCopyQueued(true);
        card.setCopyInFlight(true);
        const int64_t turn = card.newCopyGeneration();
        ASSERT_TRUE(card.copyUnderWay());

        card.stopCopy();
        EXPECT_TRUE(waitingWork.stopRequested());
        EXPECT_FALSE(card.copying());
        EXPECT_FALSE(card.copyWaiting());
        EXPECT_FALSE(card.copyQueued());
        EXPECT_FALSE(card.copyUnderWay()) << "nothing is left of a copy that never started";
        EXPECT_NE(card.copyGeneration(), turn) << "its turn, when it comes, finds the copy stopped";
        EXPECT_EQ(services.told, wait.told);
    }

    services.told.clear();
    const WorkContext runningWork;
    card.setCopyWork(runningWork);
    card.setCopying(VerifiedCopy::Progress{});
    card.setCopyInFlight(true);
    card.stopCopy();
    EXPECT_TRUE(runningWork.stopRequested());
    EXPECT_TRUE(card.copying()) << "a running copy says where it stopped at its next report";
    EXPECT_TRUE(services.told.isEmpty());
}

// Stopping settling cancels its job, withdraws its progress (told once each)
// and spends its run, so the run's own end changes nothing; a second stop
// finds nothing to do.
TEST(CardSessionAlone, StoppingSettlingCancelsTheJobAndWithdrawsItsProgressOnce) {
    StandInCardServices services;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    QPromise<void> job;
    job.start();
    card.setVerifyJob(job.future());
    const int64_t run = card.newVerifyGeneration();
    card.setReading({1, 4});
    card.setReadingBytes({100, 400, services.now()});

    card.stopSettling();
    EXPECT_TRUE(job.future().isCanceled());
    EXPECT_FALSE(card.verifyJob());
    EXPECT_FALSE(card.reading());
    EXPECT_FALSE(card.readingBytes());
    EXPECT_NE(card.verifyGeneration(), run);
    EXPECT_EQ(services.told, QStringList({"reading", "readingBytes"}));

    card.stopSettling();
    EXPECT_EQ(services.told, QStringList({"reading", "readingBytes"})) << "nothing more to withdraw";
    job.finish();
}

// A session that goes asks its copy to stop and cancels its settle job, and
// its going is told; a session made for the card later counts its
// generations beyond the old one's, so work of the card that left never
// passes for the new one's.
TEST(CardSessionAlone, GoingAwayStopsItsWorkAndANewSessionNeverTakesTheOldOnesWork) {
    StandInCardServices services;
    QStringList heard;
    CardSessions sessions(
        services, [&](CardSession& opened) { heard << QStringLiteral("opened ") + opened.id(); },
        [&](const QString& closed) { heard << QStringLiteral("closed ") + closed; });
    const WorkContext copy;
    QPromise<void> settle;
    settle.start();
    int64_t oldCopy = 0;
    {
        CardSession& card = sessions.open(QStringLiteral("C1"));
        card.setCopyWork(copy);
        card.setVerifyJob(settle.future());
        for (int i = 0; i < 3; ++i) oldCopy = card.newCopyGeneration();
    }
    sessions.endSession(QStringLiteral("C1"), false);
    EXPECT_EQ(sessions.session(QStringLiteral("C1")), nullptr);
    EXPECT_TRUE(copy.stopRequested());
    EXPECT_TRUE(settle.future().isCanceled());
    settle.finish();

    CardSession& again = sessions.open(QStringLiteral("C1"));
    EXPECT_GT(again.newCopyGeneration(), oldCopy);
    EXPECT_EQ(heard, QStringList({"opened C1", "closed C1", "opened C1"}));
}

// A card with no copy target is previewed off the GUI thread and the preview
// is published on its session as it is when the preview lands: its check, no
// targets, no same-day shoots and no plan; a card that left meanwhile keeps no
// preview.
TEST(CardSessionAlone, ACardWithoutATargetIsPreviewedAndOneThatLeftMeanwhileKeepsNone) {
    StandInCardServices services;
    services.preview.cardUUID = QStringLiteral("C1");
    services.preview.waiting = Check1Result::Waiting::workingDrive;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    card.setCopyPlan(VerifiedCopy::Plan{});
    QStringList heard;
    QObject::connect(&card, &CardSession::changed, [&](CardPart part) { heard << QString::number(int(part)); });

    ASSERT_TRUE(finished(card.check(false)));
    ASSERT_TRUE(card.check1());
    EXPECT_EQ(*card.check1(), services.preview);
    EXPECT_EQ(card.checkedAgainst(), QStringList());
    EXPECT_EQ(card.sameDayShoots(), std::vector<AddToShoot::Shoot>());
    EXPECT_FALSE(card.copyPlan());
    EXPECT_EQ(services.tracked, 1) << "its facts are read again";
    // The facts read runs on the pool and may land before the check is seen
    // to end, so what was told is compared once it has landed.
    ASSERT_TRUE(finished(services.trackedJobs.front())) << "the read lands before the next case";
    ASSERT_TRUE(drained());
    EXPECT_EQ(services.told, QStringList({"check", "sameDayShoots", "copyPlan", "facts"}));
    EXPECT_EQ(heard.size(), services.told.size()) << "the session's listeners hear each part";

    CardSession& gone = services.cardSessions().open(QStringLiteral("C2"));
    services.told.clear();
    services.cardMount.reset();
    ASSERT_TRUE(finished(gone.check(false)));
    EXPECT_FALSE(gone.check1());
    EXPECT_TRUE(services.told.isEmpty());
}

// The card keeps the client's "Launch" shoot of today to make once the
// working drive is plugged in.
void keepShootForWorkingDrive(CardSession& card, StandInCardServices& services, const QString& client) {
    NewShoot::Request request;
    request.client = client;
    request.shootName = QStringLiteral("Launch");
    request.date = services.now();
    card.waitForWorkingDrive(request, QStringLiteral("2023-03-07"));
}

// The card C1 and the working drive W are catalogued; W is the card's copy target.
void knowCardBeside(StandInCardServices& services) {
    services.knowWorkingDrive(QStringLiteral("W"));
    for (const auto& [id, role] : {std::pair{"C1", DriveRole::card}, std::pair{"W", DriveRole::working}}) {
        DriveRecord d;
        d.uuid = QString::fromLatin1(id);
        d.name = d.uuid;
        d.role = role;
        services.catalog().upsertDrive(d);
    }
}

// A check that started before the card was pulled out and is still running
// when it is put back lands nowhere: not on the new session of the card, whose
// read has not listed what is on it now, nor on the session kept for its copy,
// once a read of the card was asked for. Only a check started since is shown.
TEST(CardSessionAlone, ACheckFromBeforeTheCardWasPulledNeverLandsOnTheCardPutBack) {
    for (const bool keptForItsCopy : {false, true}) {
        SCOPED_TRACE(keptForItsCopy ? "session kept for its copy" : "a new session");
        StandInCardServices services;
        services.knowWorkingDrive(QStringLiteral("W"));
        knowCardBeside(services);
        services.holdGroups = true;
        CardSession& before = services.cardSessions().open(QStringLiteral("C1"));
        if (keptForItsCopy) before.setCopyInFlight(true);
        const Tasks::Task early = before.check(false);
        ASSERT_TRUE(runUntil([&] { return services.groupsAsked == 1; }, 30000)) << "the check stands open";

        services.cardMount.reset();
        services.cardSessions().endSession(QStringLiteral("C1"), false);
        services.cardMount = QStringLiteral("/card");
        CardSession& back = services.cardSessions().open(QStringLiteral("C1"));
        EXPECT_EQ(&back == &before, keptForItsCopy);
        back.readAskedFor();
        services.told.clear();
        services.letGroupsGo();
        ASSERT_TRUE(finished(early));
        ASSERT_TRUE(drained());
        EXPECT_FALSE(back.check1()) << "the check from before the card left landed on the card put back";
        EXPECT_FALSE(services.told.contains("check"));

        // Its read has listed it: the check then is the card's.
        back.listedAgain();
        services.holdGroups = false;
        ASSERT_TRUE(finished(back.check(false)));
        EXPECT_TRUE(back.check1());
        back.setCopyInFlight(false);
    }
}

// Two checks of the card run at once (a drive read again, a pick, a settle's
// re-check) and land in any order: the one started later read the catalog
// later, and one started before it never replaces it, nor plans or settles
// after it.
TEST(CardSessionAlone, ACheckStartedEarlierNeverReplacesOneStartedLater) {
    StandInCardServices services;
    services.knowWorkingDrive(QStringLiteral("W"));
    knowCardBeside(services);
    services.holdGroups = true;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    const Tasks::Task earlier = card.check(false);
    ASSERT_TRUE(runUntil([&] { return services.groupsAsked == 1; }, 30000));
    const Tasks::Task later = card.check(true);
    ASSERT_TRUE(runUntil([&] { return services.groupsAsked == 2; }, 30000));

    // The later check finds a clip still to copy; the earlier one read it as copied.
    const auto withClip = [](Status status) {
        Check1Result result;
        result.cardUUID = QStringLiteral("C1");
        Check1Result::File clip;
        clip.path = QStringLiteral("DCIM/CLIP1.MOV");
        clip.status = status;
        result.files.push_back(clip);
        return result;
    };
    services.letGroupsGo(1, withClip(Status::red));
    ASSERT_TRUE(finished(later));
    ASSERT_TRUE(card.check1());
    ASSERT_EQ(card.check1()->files.front().status, Status::red);
    services.told.clear();
    services.letGroupsGo(0, withClip(Status::green));
    ASSERT_TRUE(finished(earlier));
    ASSERT_TRUE(drained());
    ASSERT_TRUE(card.check1());
    EXPECT_EQ(card.check1()->files.front().status, Status::red) << "the earlier check replaced the later one";
    EXPECT_FALSE(services.told.contains("check"));
}

// A full check a quiet one overtook (the working drives read again meanwhile)
// leaves the check to the quiet one, which plans again; settling and the
// project waiting for the working drive, which a quiet check leaves alone,
// still follow from what it found.
TEST(CardSessionAlone, AFullCheckAQuietOneOvertookStillSettlesAndMakesTheWaitingProject) {
    StandInCardServices services;
    knowCardBeside(services);
    services.holdGroups = true;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    keepShootForWorkingDrive(card, services, QStringLiteral("Acme"));
    ASSERT_TRUE(card.waitingShoot());
    const Tasks::Task full = card.check(false);
    ASSERT_TRUE(runUntil([&] { return services.groupsAsked == 1; }, 30000)) << "the check stands open";

    ASSERT_TRUE(finished(card.checkQuietly()));
    ASSERT_TRUE(card.check1()) << "the quiet check landed";
    EXPECT_EQ(services.settlesAsked, 0);
    EXPECT_TRUE(card.waitingShoot());

    services.letGroupsGo();
    ASSERT_TRUE(finished(full));
    ASSERT_TRUE(drained());
    EXPECT_EQ(services.settlesAsked, 1) << "settling never asked for";
    EXPECT_FALSE(card.waitingShoot()) << "the waiting project was never made";
}

// Checking a card again stops its settling and withdraws what settling read
// at once, then checks it loud as a job of the chain; a check that fails ends
// that job all the same (logged, never handed on to the chain).
TEST(CardSessionAlone, CheckingAgainStopsSettlingAndChecksLoudInTheChain) {
    StandInCardServices services;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    QPromise<void> job;
    job.start();
    card.setVerifyJob(job.future());
    card.setReading({1, 4});
    services.checkFails = std::make_exception_ptr(std::runtime_error("the card could not be read"));

    card.recheck();
    EXPECT_TRUE(job.future().isCanceled());
    EXPECT_FALSE(card.reading());
    EXPECT_EQ(services.told.mid(services.told.size() - 2), QStringList({"reading", "readingBytes"}));
    ASSERT_EQ(services.chained.size(), 1);
    ASSERT_TRUE(finished(services.chained.front()));
    EXPECT_EQ(services.checks, QList<bool>({false})) << "one loud check";
    EXPECT_FALSE(ModelFailure::carried(services.chained.front())) << "the failure stays with the recheck";
    job.finish();
}

// The new-project form a card's session opens is the shoot forms' own: it
// shows for that card in the main window while the popover holds no form.
// Keeping the project to make once the working drive is plugged in closes
// every form, and the card is told it has a shoot waiting.
TEST(CardSessionAlone, TheFormACardOpensIsTheShootFormsAndAWaitingShootClosesIt) {
    StandInCardServices services;
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    card.showNewShoot();
    EXPECT_EQ(services.shootForms().newShootFor(), QStringLiteral("C1"));
    EXPECT_FALSE(services.shootForms().addToShootFor()) << "the other form stays closed";

    keepShootForWorkingDrive(card, services, QStringLiteral("  Acme\t"));
    ASSERT_TRUE(card.waitingShoot());
    EXPECT_EQ(card.waitingShoot()->client, QStringLiteral("Acme"));
    EXPECT_FALSE(services.shootForms().newShootFor());
    EXPECT_EQ(services.told, QStringList({"waitingShoot"}));
}

// A card's finished check is kept as its last check and written once: the
// same verdict on the same day is not written again, a changed one is.
TEST(LastChecksAlone, AFinishedCheckIsWrittenOnceAndAgainOnceItSaysOtherwise) {
    StandInCardServices services;
    std::map<QString, LastCheck> kept;
    LastChecks last(services, kept);
    CardSession& card = services.cardSessions().open(QStringLiteral("C1"));
    const auto toCopy = [](int files) {
        Check1Result r;
        r.targetPluggedIn = true;
        for (int i = 0; i < files; ++i) {
            Check1Result::File f;
            f.path = QStringLiteral("DCIM/%1.MOV").arg(i);
            f.status = Status::red;
            r.files.push_back(f);
        }
        return r;
    };
    card.setCheck1(toCopy(1));
    last.keep();
    ASSERT_TRUE(last.of(QStringLiteral("C1")));
    EXPECT_EQ(last.of(QStringLiteral("C1"))->toCopy, 1);
    EXPECT_EQ(LastCheck::read(services.catalog(), QStringLiteral("C1")), last.of(QStringLiteral("C1")));
    const int written = services.writes;
    last.keep();
    EXPECT_EQ(services.writes, written) << "the same verdict on the same day is not written again";
    card.setCheck1(toCopy(2));
    last.keep();
    EXPECT_EQ(services.writes, written + 1);
    ASSERT_TRUE(LastCheck::read(services.catalog(), QStringLiteral("C1")));
    EXPECT_EQ(LastCheck::read(services.catalog(), QStringLiteral("C1"))->toCopy, 2);
    EXPECT_FALSE(last.of(QStringLiteral("C2"))) << "a card never checked has none";
}

}  // namespace
