// The shoot forms' actions, run off the GUI thread, and a new shoot kept until
// its working drive is plugged in. Real volumes, real catalog.
#include "Shoots.h"
#include "HeldMediaRead.h"

#include "Support/LogCatcher.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"

#include <QFutureWatcher>

namespace {

// ---- The forms' actions, off the GUI thread ----

class ShootActions : public Shoots {
protected:
    // A working drive plugged in and a card of three clips, not plugged in yet.
    void SetUp() override {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), 64);
        if (!work->volume->ok()) GTEST_SKIP() << work->volume->skipReason().toStdString();
        workId = workingDrive(*work);
        cardVolume = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
        if (!cardVolume->volume->ok()) GTEST_SKIP() << cardVolume->volume->skipReason().toStdString();
        fillCard(cardVolume->mountPoint(), cardDay);
    }

    // The model with the card checked; `media` what it holds.
    AppModel& startWithCard() {
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        card = plugCard(m, *cardVolume);
        media = mediaOf(m, card);
        EXPECT_TRUE(media);
        return m;
    }

    // The add-to form shown for an existing project of the card's day, and its plan.
    std::pair<AddToShoot::Shoot, AddToShoot::Plan> addToGala(AppModel& m) {
        const QString path = project(work->mountPoint(), cardDay, "Gala");
        const AddToShoot::Shoot shoot{"Acme", QFileInfo(path).fileName(), path};
        m.shootForms().showAddTo(card, shoot);
        const AddToShoot::Plan add =
            AddToShoot::plan(work->mountPoint(), shoot, *media, {}, {}, {}, FolderTemplate::forDrive(workId, m.catalog()),
                             std::nullopt, std::nullopt);
        EXPECT_TRUE(add.canAdd()) << sentences(add.problems).join(u' ').toStdString();
        EXPECT_FALSE(add.create.isEmpty());
        return {shoot, add};
    }

    std::unique_ptr<MountedVolume> work, cardVolume;
    QString workId, card;
    std::optional<CardMedia> media;  // what the card holds, once checked
};

// The project is made off the GUI thread: the ask returns before the catalog
// is touched or anything is published, the forms close once the work lands,
// and a second ask meanwhile (a double click) makes nothing more; the same for
// adding the card to a project.
TEST_F(ShootActions, TheyRunOffTheGuiThreadAndOnceForTwoAsks) {
    AppModel& m = startWithCard();
    ASSERT_TRUE(media);
    const auto [request, plan] = newShoot(m, *media, work->mountPoint(), workId, "Acme", "Launch");
    ASSERT_TRUE(plan.canCreate());
    m.openCard(card).showNewShoot();

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    AppModel::Task first, second;
    {
        const CatalogThreadGuard::Forbid noCatalog;
        first = m.shootForms().createShoot(request, plan, card, media);
        second = m.shootForms().createShoot(request, plan, card, media);
        EXPECT_TRUE(m.shootForms().makingFolders());
        EXPECT_EQ(m.shootForms().newShootFor(), card) << "nothing is published before the work lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the project was made on the GUI thread";
    EXPECT_TRUE(second.isFinished()) << "the second ask does nothing";
    ASSERT_TRUE(finished(first, 30000));
    EXPECT_FALSE(m.shootForms().makingFolders());
    EXPECT_EQ(m.messages().sentence(), std::nullopt) << "made once: a second make is refused with a message";
    EXPECT_EQ(m.shootForms().newShootFor(), std::nullopt);
    EXPECT_TRUE(QFileInfo(work->mountPoint() + u'/' + plan.shootFolder).isDir());
    EXPECT_EQ(ShootHistory::worked(m.catalog(), workId).size(), 1u);
    ASSERT_TRUE(finished(m.idle(), 30000));

    const auto [shoot, add] = addToGala(m);
    {
        const CatalogThreadGuard::Forbid noCatalog;
        first = m.shootForms().addToShoot(add, *media, {}, card);
        second = m.shootForms().addToShoot(add, *media, {}, card);
        EXPECT_EQ(m.shootForms().addToShootFor(), card) << "nothing is published before the work lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the card was added on the GUI thread";
    EXPECT_TRUE(second.isFinished());
    ASSERT_TRUE(finished(first, 30000));
    EXPECT_EQ(m.messages().sentence(), std::nullopt) << "added once: a second add finds the project changed";
    EXPECT_EQ(m.shootForms().addToShootFor(), std::nullopt);
    for (const QString& made : add.create) EXPECT_TRUE(QFileInfo(work->mountPoint() + u'/' + made).isDir()) << made.toStdString();
}

// An add the project refuses (a folder it would make was made meanwhile)
// keeps the form open with the engine's sentence and remembers nothing; put
// right, the same ask adds the card.
TEST_F(ShootActions, ARefusedAddKeepsTheFormWithItsMessageAndCanBeAskedAgain) {
    AppModel& m = startWithCard();
    ASSERT_TRUE(media);
    const auto [shoot, add] = addToGala(m);
    ASSERT_FALSE(add.create.isEmpty());
    ASSERT_TRUE(QDir().mkpath(work->mountPoint() + u'/' + add.create.back()));

    ASSERT_TRUE(finished(m.shootForms().addToShoot(add, *media, {}, card), 30000));
    EXPECT_EQ(m.messages().sentence(), QString("Not created: the project changed. Check the preview and try again."));
    EXPECT_EQ(m.shootForms().addToShootFor(), card) << "the form stays open";
    EXPECT_EQ(m.shootForms().preferredShoot(), shoot);
    EXPECT_TRUE(AddToShoot::remembered(m.catalog(), workId, shoot.path).empty()) << "nothing is remembered";
    EXPECT_TRUE(ShootHistory::worked(m.catalog(), workId).empty());
    EXPECT_FALSE(m.shootForms().makingFolders());
    m.messages().dismiss();

    ASSERT_TRUE(QDir(work->mountPoint() + u'/' + add.create.front()).removeRecursively());
    ASSERT_TRUE(finished(m.shootForms().addToShoot(add, *media, {}, card), 30000));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(m.shootForms().addToShootFor(), std::nullopt);
    EXPECT_EQ(AddToShoot::remembered(m.catalog(), workId, shoot.path).size(), add.cameras.size());
}

// ---- Waiting new shoot ----

// A card checked while its working drive is unplugged, with a new shoot
// waiting for the drive.
class Waiting : public ShootActions {
protected:
    AppModel& startWaiting(const QString& client, const QStringList& cameraFolders = {}) {
        AppModel& m = startWithCard();
        NewShoot::Request request = NewShoot::Request::forCard(*media, client, "Launch", cardDay,
                                                               NewShoot::dateStyle(m.catalog()), {});
        if (!cameraFolders.isEmpty()) request.cameraFolders = cameraFolders;
        m.openCard(card).showNewShoot();
        m.openCard(card).waitForWorkingDrive(request, "2024-05-02");
        return m;
    }

    // The projects of the client on the working drive.
    int projects() const {
        return int(QDir(work->mountPoint() + "/Clients/Acme").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
    }

    // Starts a full check of the card and runs until it has landed and holds
    // at planning the card again (`planning`, let go as the test ends);
    // nothing when it never got there.
    std::optional<AppModel::Task> checkHeldAtItsPlan(CardSession& session) {
        std::function<void(const QString&)> seam;
        planning = HeldStep::atFirst(seam);
        session.setReplanHold(seam);
        const AppModel::Task check = session.check(false);
        if (!runUntil([&] { return planning->reached.tryAcquire(); }, 30000) || !session.check1()) return std::nullopt;
        return check;
    }
    // Once the check and the model are done: whether the shoot still waits,
    // the projects made, and nothing said.
    void expectOnceDone(AppModel& m, const AppModel::Task& check, bool waits, int made) {
        ASSERT_TRUE(finished(check, 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
        EXPECT_EQ(m.cards().values(&CardSession::waitingShoot).contains(card), waits);
        EXPECT_EQ(m.messages().sentence(), std::nullopt);
        EXPECT_EQ(projects(), made);
    }
    void TearDown() override {
        held.reset();
        if (planning) planning->goOn.release(10);
        if (making) making->goOn.release(10);
        ShootActions::TearDown();
    }
    // Starts a run making the waiting shoot, its media read held at its first
    // file (`held`); nothing when the read never got there.
    std::optional<AppModel::Task> runHeldAtItsRead(AppModel& m) {
        held = std::make_unique<HeldMediaRead>(m, card);
        const AppModel::Task run = m.card(card)->resumeWaitingShoot();
        if (!held->reached()) return std::nullopt;
        return run;
    }

    // Runs until the task has ended: the projects there were as it ended, or
    // nothing when it did not end.
    std::optional<int> projectsAsItEnds(const AppModel::Task& task) {
        std::optional<int> seen;
        QFutureWatcher<void> watcher;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, [&] { seen = projects(); });
        watcher.setFuture(task);
        runUntil([&] { return seen.has_value(); }, 30000);
        return seen;
    }

    // Ejects the card through the app, and runs until the model let it go.
    void ejectCard(AppModel& m) {
        ASSERT_TRUE(m.plugged(card));
        const AppModel::Task ejecting = m.plugged(card)->eject();
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m, card); }, 30000)) << "the card was never let go";
        ASSERT_TRUE(finished(ejecting, 30000));
        EXPECT_EQ(m.messages().sentence(), std::nullopt);
        EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(card)) << "an ejected card keeps its verdict";
    }
    // The ejected card plugged in again: checked, its project is made, once.
    void expectMadeOnceTheCardIsBack(AppModel& m) {
        ASSERT_TRUE(cardVolume->volume->remount());
        ASSERT_TRUE(finished(m.refreshOffThread()));
        ASSERT_TRUE(runUntil([&] { return mountedAt(m, card) != nullptr; }, 30000)) << "the card never came back";
        ASSERT_TRUE(finished(m.idle(), 30000));
        expectMadeOnceChecked(m);
    }
    // The card checked again: its project is made, once, and nothing said.
    void expectMadeOnceChecked(AppModel& m) {
        m.openCard(card).recheck();
        ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::waitingShoot).contains(card); }, 30000))
            << "the shoot was left waiting once the card was back";
        ASSERT_TRUE(finished(m.idle(), 30000));
        EXPECT_EQ(m.messages().sentence(), std::nullopt);
        EXPECT_EQ(projects(), 1);
    }
    // A run's media read held, stopped by `stop`, while the check that
    // follows has landed and holds at planning the card again: the shoot
    // waits for that check's end, and is made once, as the plan is.
    void expectAStoppedReadWaitsForTheCheck(std::function<void(CardSession&)> stop) {
        AppModel& m = startWaiting("Acme");
        CardSession* session = m.card(card);
        ASSERT_TRUE(session && session->check1());
        // The folder chosen for the card's files lies outside the client
        // work, so only the plan tells that they still need a place.
        for (const Check1Result::Group& g : session->check1()->groups)
            m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, card, workId, g),
                                   QStringLiteral("Archive/Video"));
        const std::optional<AppModel::Task> stopped = runHeldAtItsRead(m);
        ASSERT_TRUE(stopped) << "the read never reached its first file";

        LogCatcher logs;
        stop(*session);
        const std::optional<AppModel::Task> check = checkHeldAtItsPlan(*session);
        ASSERT_TRUE(check) << "the check never landed and planned the card";
        held->release();
        ASSERT_TRUE(runUntil([&] {
            return logs.count("veskar.model", QtWarningMsg, "stopped as what it was read from went") > 0;
        }, 30000)) << "the read was never stopped";
        ASSERT_TRUE(drained());
        EXPECT_EQ(logs.count("veskar.model", QtWarningMsg, "stopped as what it was read from went"), 1);
        EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "taken up before the check planned the card";
        EXPECT_EQ(m.messages().sentence(), std::nullopt);
        EXPECT_EQ(projects(), 0) << "made before the check planned the card";
        EXPECT_FALSE(stopped->isFinished()) << "the stopped run ended with no project made";

        planning->goOn.release();
        EXPECT_EQ(projectsAsItEnds(*stopped), 1) << "the stopped run ended before the project was made";
        expectOnceDone(m, *check, false, 1);
    }

    std::shared_ptr<HeldStep> planning, making;
    std::unique_ptr<HeldMediaRead> held;
};

// Kept with its client trimmed; made once the drive is read and the card checked
// against it, with the names the user typed, and the popover asked for the card.
TEST_F(Waiting, TheShootIsMadeOnceItsDriveIsPluggedIn) {
    work->volume.reset();
    AppModel& m = startWaiting(" \tAcme  ", {"Main cam"});
    ASSERT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card));
    EXPECT_EQ(m.cards().values(&CardSession::waitingShoot).at(card).client, QString("Acme"));
    EXPECT_EQ(m.cards().values(&CardSession::waitingShoot).at(card).shootName, QString("Launch"));
    EXPECT_EQ(m.shootForms().newShootFor(), std::nullopt);
    m.openCard(card).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "no drive: it keeps waiting";

    work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", workId, 64);
    ASSERT_TRUE(work->volume->ok());
    QDir().mkpath(work->mountPoint() + "/Clients");
    record->calls.clear();
    emit events().mounted(work->mountPoint());
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::waitingShoot).contains(card); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_TRUE(record->of("needsAttention").contains("needsAttention " + card));
    const QStringList projects = QDir(work->mountPoint() + "/Clients/Acme").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(projects.size(), 1);
    const std::map<QString, QString> cameras =
        AddToShoot::remembered(m.catalog(), workId, "Clients/Acme/" + projects.front());
    ASSERT_EQ(cameras.size(), 1u);
    EXPECT_EQ(cameras.begin()->second, QString("Main cam"));
    EXPECT_TRUE(askCard(m.card(card), &CardSession::homelessGroups).empty());
}

// Every file of the day already has a place: the shoot is dropped and the
// message says where; a plan with a problem reopens the form with it.
TEST_F(Waiting, NothingLeftDropsItAndAProblemReopensTheForm) {
    AppModel& m = startWaiting("Acme/Co");
    m.openCard(card).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.messages().sentence());
    EXPECT_FALSE(m.messages().sentence()->isEmpty());
    EXPECT_EQ(m.shootForms().newShootFor(), card) << "the form opens again with the problem";
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card));
    m.messages().dismiss();

    const QString folder = project(work->mountPoint(), cardDay, "Launch") + "/Video";
    QDir().mkpath(work->mountPoint() + u'/' + folder);
    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(card).groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, card, workId, g), folder);
    m.openCard(card).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(m.cards().values(&CardSession::waitingShoot).contains(card));
    EXPECT_EQ(m.messages().sentence(), QString("Everything from 2 May on FAKE-CARD already has a place on FAKE-WORK, so no new "
                                   "project was made."));
}

// A card and a working drive catalogued without a name of their own: the
// message that every file already has a place names each by its folder.
TEST_F(Waiting, NothingLeftNamesNamelessDrivesByTheirFolders) {
    AppModel& m = startWaiting("Acme");
    const QString folder = project(work->mountPoint(), cardDay, "Launch") + "/Video";
    QDir().mkpath(work->mountPoint() + u'/' + folder);
    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(card).groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, card, workId, g), folder);
    for (const QString& id : {card, workId}) {
        DriveRecord d = m.catalog().drive(id).value();
        d.name.clear();
        m.catalog().upsertDrive(d);
    }
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ASSERT_EQ(m.drive(card).value().name, QString());
    ASSERT_EQ(m.drive(workId).value().name, QString());
    m.openCard(card).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(m.cards().values(&CardSession::waitingShoot).contains(card));
    EXPECT_EQ(m.messages().sentence(), QString("Everything from 2 May on FAKE-CARD already has a place on FAKE-WORK, so no new "
                                               "project was made."));
}

// Two runs overlapping the media read make the project once, and the second
// reports nothing about folders just made.
TEST_F(Waiting, TwoOverlappingRunsMakeItOnce) {
    AppModel& m = startWaiting("Acme");
    const AppModel::Task first = m.card(card)->resumeWaitingShoot();
    const AppModel::Task second = m.card(card)->resumeWaitingShoot();
    ASSERT_TRUE(finished(first, 30000));
    ASSERT_TRUE(finished(second, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(m.cards().values(&CardSession::waitingShoot).contains(card));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(QDir(work->mountPoint() + "/Clients/Acme").entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 1);
}


// A run whose media read is stopped (the card's check went) while the check
// that follows lands first, its resume passed over as the run still held the
// shoot: the stopped run resumes it, and the project is made once.
TEST_F(Waiting, AStoppedReadLeavesTheShootToTheCheckThatLandedFirst) {
    AppModel& m = startWaiting("Acme");
    CardSession* session = m.card(card);
    ASSERT_TRUE(session && session->check1());
    const std::optional<AppModel::Task> stopped = runHeldAtItsRead(m);
    ASSERT_TRUE(stopped) << "the read never reached its first file";
    session->forgetCheck();
    ASSERT_TRUE(finished(session->check(false), 30000));
    ASSERT_TRUE(session->check1());
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "the check's resume passed over";
    held->release();
    EXPECT_EQ(projectsAsItEnds(*stopped), 1) << "the stopped run ended before the project was made";
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::waitingShoot).contains(card); }, 30000))
        << "the shoot was left waiting";
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(projects(), 1);
}

// A run whose media read is stopped while the check that follows has landed
// and is still planning the card again: the shoot waits for that check's end;
// the project is made once the plan is, exactly once, and the stopped run's
// task lasts until it exists. The read stops as the card's check goes, or as a
// read of the card is asked for (the card listed again before that check).
TEST_F(Waiting, AStoppedReadWaitsForTheCheckStillPlanningTheCard) {
    expectAStoppedReadWaitsForTheCheck([](CardSession& session) { session.forgetCheck(); });
}
TEST_F(Waiting, AReadAskedForLeavesTheShootToTheCheckOfTheNewListing) {
    expectAStoppedReadWaitsForTheCheck([](CardSession& session) {
        session.readAskedFor();
        session.listedAgain();
    });
}

// A full check ending while a later full check of the card holds the turn
// leaves the project to that one: it is made once, from the later check.
TEST_F(Waiting, AnOlderChecksEndLeavesTheProjectToTheNewerCheck) {
    AppModel& m = startWaiting("Acme");
    CardSession* session = m.card(card);
    ASSERT_TRUE(session && session->check1());
    const int64_t older = session->newCheckNumber();
    session->fullCheckStarts(older);
    const int64_t newer = session->newCheckNumber();
    session->fullCheckStarts(newer);
    ASSERT_TRUE(finished(session->resumeAfterCheck(older), 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "made while the newer check holds the turn";
    EXPECT_EQ(projects(), 0);
    EXPECT_EQ(projectsAsItEnds(session->resumeAfterCheck(newer)), 1);
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_FALSE(m.cards().values(&CardSession::waitingShoot).contains(card));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(projects(), 1);
}

// The card pulled out while its check plans it again: the check, ending
// without it, leaves the shoot waiting for the card's next check and says
// nothing of files having a place.
TEST_F(Waiting, ACardPulledOutDuringItsCheckKeepsItsShootWaiting) {
    AppModel& m = startWaiting("Acme");
    CardSession* session = m.card(card);
    ASSERT_TRUE(session && session->check1());
    const std::optional<AppModel::Task> check = checkHeldAtItsPlan(*session);
    ASSERT_TRUE(check) << "the check never landed and planned the card";

    const QString cardMount = cardVolume->mountPoint();
    cardVolume.reset();
    emit events().unmounted(cardMount);
    ASSERT_TRUE(runUntil([&] { return !askCard(m.card(card), &CardSession::check1); }, 30000))
        << "the card's check outlived it";
    planning->goOn.release();
    expectOnceDone(m, *check, true, 0);
}

// The card ejected through the app while a run reads its media, or while its
// check plans it again: it keeps its verdict, but nothing is read from a card
// no longer there, so the shoot waits until the card is back and checked.
TEST_F(Waiting, AnEjectedCardsShootWaitsForTheCardToBeBack) {
    AppModel& m = startWaiting("Acme");
    CardSession* session = m.card(card);
    ASSERT_TRUE(session && session->check1());
    const std::optional<AppModel::Task> stopped = runHeldAtItsRead(m);
    ASSERT_TRUE(stopped) << "the read never reached its first file";
    ejectCard(m);
    held->release();
    ASSERT_TRUE(finished(*stopped, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "made from a card no longer there";
    EXPECT_EQ(projects(), 0);
    expectMadeOnceTheCardIsBack(m);
}
TEST_F(Waiting, ACardEjectedDuringItsCheckKeepsItsShootWaiting) {
    AppModel& m = startWaiting("Acme");
    CardSession* session = m.card(card);
    ASSERT_TRUE(session && session->check1());
    const std::optional<AppModel::Task> check = checkHeldAtItsPlan(*session);
    ASSERT_TRUE(check) << "the check never landed and planned the card";
    ejectCard(m);
    planning->goOn.release();
    expectOnceDone(m, *check, true, 0);
    expectMadeOnceTheCardIsBack(m);
}

// An eject asked for while a run reads the card's media stops the read, and
// nothing is read for the shoot while the card is let go (its reads are
// refused: the project would carry no camera facts). The volume staying, the
// card is taken back, and its project is made once, from the check that stands.
TEST_F(Waiting, NothingIsReadForTheShootWhileTheCardIsLetGo) {
    AppModel& m = startWaiting("Acme");
    CardSession* session = m.card(card);
    ASSERT_TRUE(session && session->check1());
    m.gone().setFollowUp(3600, {});  // the let-go lasts until the card is taken back below
    const std::optional<AppModel::Task> stopped = runHeldAtItsRead(m);
    ASSERT_TRUE(stopped) << "the read never reached its first file";
    const AppModel::Task letGo = m.volumeWillUnmount(cardVolume->mountPoint());
    held->release();
    ASSERT_TRUE(finished(*stopped, 30000));
    EXPECT_EQ(held->files(), 1) << "the card's files were read while it was let go";
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card));
    EXPECT_EQ(projects(), 0);

    m.gone().setFollowUp(0.05, {});
    ASSERT_TRUE(finished(letGo, 30000));
    ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(card); }, 30000)) << "the card was never taken back";
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::waitingShoot).contains(card); }, 30000))
        << "the shoot was left waiting once the card was taken back";
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(projects(), 1);
}

// A second card waiting for the same project (same client, name and day) that
// the first card's make holds at that moment: it is not lost without a word.
// It keeps waiting, and the check that follows the made project tells it that
// the project exists and opens the add-to form for it.
TEST_F(Waiting, ASecondCardsShootAskedWhileTheSameProjectIsMadeIsToldAndOfferedIt) {
    AppModel& m = startWaiting("Acme");
    MountedVolume other(space.volumeRoot(), "FAKE-CARD2");
    ASSERT_TRUE(other.volume->ok()) << other.volume->skipReason().toStdString();
    fillCard(other.mountPoint(), cardDay);
    const QString second = plugCard(m, other);
    const std::optional<CardMedia> secondMedia = mediaOf(m, second);
    ASSERT_TRUE(secondMedia);
    const NewShoot::Request secondRequest =
        NewShoot::Request::forCard(*secondMedia, "Acme", "Launch", cardDay, NewShoot::dateStyle(m.catalog()), {});
    m.openCard(second).waitForWorkingDrive(secondRequest, "2024-05-02");
    const auto [request, plan] = newShoot(m, *media, work->mountPoint(), workId, "Acme", "Launch");
    ASSERT_TRUE(plan.canCreate());

    // The first card's project is being made, held, as the second card's run makes its own.
    std::function<void(const QString&)> seam;
    making = HeldStep::atFirst(seam);
    m.shootForms().setMakeHold(seam);
    const AppModel::Task first = m.shootForms().createShoot(request, plan, card, media);
    ASSERT_TRUE(making->reached.tryAcquire(1, 30000)) << "the first card's make never started";
    ASSERT_TRUE(finished(m.card(second)->resumeWaitingShoot(), 30000));
    making->goOn.release();
    ASSERT_TRUE(finished(first, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(runUntil([&] { return m.messages().sentence().has_value(); }, 30000))
        << "the second card's request went without a word";
    ASSERT_TRUE(finished(m.idle(), 30000));
    const NewShoot::Plan asItIs =
        NewShoot::plan(work->mountPoint(), secondRequest, FolderTemplate::forDrive(workId, m.catalog()));
    ASSERT_FALSE(asItIs.canCreate());
    EXPECT_EQ(m.messages().sentence(), sentences(asItIs.problems).join(u' '));
    EXPECT_EQ(projects(), 1);
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(second));
    EXPECT_EQ(m.shootForms().addToShootFor(), second);
    ASSERT_TRUE(m.shootForms().preferredShoot());
    EXPECT_EQ(m.shootForms().preferredShoot()->path, plan.shootFolder);
}

// Checks switched off while a run reads the card for its waiting project:
// nothing is made, and the request is kept, not dropped unmade; once the card
// is checked again, its project is made once.
TEST_F(Waiting, ChecksSwitchedOffDuringItsReadKeepTheShootWaiting) {
    canSleep = true;
    AppModel& m = startWaiting("Acme");
    const std::optional<AppModel::Task> run = runHeldAtItsRead(m);
    ASSERT_TRUE(run) << "the read never reached its first file";
    m.checksOff().setChecks(false);
    ASSERT_TRUE(m.asleep());
    held->release();
    ASSERT_TRUE(finished(*run, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "dropped with checks off";
    EXPECT_EQ(projects(), 0);
    EXPECT_EQ(m.messages().sentence(), std::nullopt);

    m.checksOff().setChecks(true);
    ASSERT_TRUE(finished(m.idle(), 30000));
    expectMadeOnceChecked(m);
}

// The working drive pulled out while the waiting project is being made: the
// make fails and says so, but the request is not lost with it; with the drive
// back and the card checked against it, the project is made once.
TEST_F(Waiting, TheDrivePulledOutWhileItIsMadeKeepsTheShootWaiting) {
    AppModel& m = startWaiting("Acme");
    std::function<void(const QString&)> seam;
    making = HeldStep::atFirst(seam);
    m.shootForms().setMakeHold(seam);
    const AppModel::Task run = m.card(card)->resumeWaitingShoot();
    ASSERT_TRUE(runUntil([&] { return making->reached.tryAcquire(); }, 30000)) << "the project was never being made";
    const QString mount = work->mountPoint();
    ASSERT_TRUE(work->volume->unmount());
    emit events().unmounted(mount);
    ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }, 30000)) << "the drive was never let go";
    making->goOn.release();
    ASSERT_TRUE(finished(run, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.messages().sentence()) << "the failed make went without a word";
    EXPECT_TRUE(m.cards().values(&CardSession::waitingShoot).contains(card)) << "lost as its drive went";
    m.messages().dismiss();

    ASSERT_TRUE(work->volume->remount());
    emit events().mounted(work->mountPoint());
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::waitingShoot).contains(card); }, 30000))
        << "the shoot was left waiting once the drive was back";
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(projects(), 1);
}

}  // namespace
