// Where a checked card goes: the projects of the card's day, and the new-shoot
// and add-to-shoot forms, end to end. Real volumes, real catalog.
#include "Shoots.h"
#include "HeldMediaRead.h"

#include "VeskarModel/ModelFailure.h"

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace {

// ---- End to end ----

// A card with no place on the drive gets a new project from the form: its
// folders are made, the camera folder and the card's destinations remembered,
// the drive read again, and the copy puts every clip in the project's camera
// folder until the card reads "Safe to format".
TEST_F(Shoots, ANewProjectFromTheFormTakesTheCardToSafeToFormat) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 160);  // room for the copy and its spare
    REQUIRE_VOLUME(work);
    const QString workId = workingDrive(work);
    popUpGrace = 0.05;
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint(), cardDay);
    const QString cardId = plugCard(m, card);
    ASSERT_EQ(m.card(cardId)->homelessGroups().size(), 1u);
    EXPECT_FALSE(m.cards().values(&CardSession::copyPlan).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::sameDayShoots).at(cardId), std::vector<AddToShoot::Shoot>{});

    m.openCard(cardId).showNewShoot();
    EXPECT_EQ(m.shootForms().newShootFor(), cardId);
    const std::optional<CardMedia> media = mediaOf(m, cardId);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->day, QString("2024-05-02"));
    const auto [request, plan] = newShoot(m, *media, work.mountPoint(), workId, "  Acme ", "Launch");
    ASSERT_TRUE(plan.canCreate()) << sentences(plan.problems).join(u' ').toStdString();
    ASSERT_TRUE(finished(m.shootForms().createShoot(request, plan, cardId, media)));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(m.shootForms().newShootFor(), std::nullopt) << "the forms close once the folders are made";
    EXPECT_TRUE(QFileInfo(work.mountPoint() + u'/' + plan.shootFolder).isDir());
    EXPECT_FALSE(ShootHistory::worked(m.catalog(), workId).empty());
    const std::map<QString, QString> cameras = AddToShoot::remembered(m.catalog(), workId, plan.shootFolder);
    ASSERT_EQ(cameras.size(), media->cameras.size());
    EXPECT_EQ(cameras.begin()->second, request.cameraFolders.value(0));
    ASSERT_TRUE(finished(m.idle(), 30000));

    // The drive was read again and the card checked against the new folders.
    const QString folder = plan.cameraDestinations.contains(request.cameraFolders.value(0))
                               ? plan.cameraDestinations.at(request.cameraFolders.value(0))
                               : plan.footageFolder.value_or(QString());
    ASSERT_FALSE(folder.isEmpty());
    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(cardId).groups) EXPECT_EQ(g.suggest, folder);
    EXPECT_TRUE(askCard(m.card(cardId), &CardSession::homelessGroups).empty());
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(cardId));

    m.card(cardId)->copy(false);
    ASSERT_TRUE(finished(m.idle(), 30000));  // accepted once the drive's room was looked at
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(Summary::cardHeadline(askCard(m.card(cardId), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(cardId)), QString("Safe to format"));
    EXPECT_EQ(shootFilesUnder(work.mountPoint() + u'/' + folder), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
}

// ---- Same-day shoots ----

// A card whose first clip was shot at 01:30: the day's own projects first, then
// the evening's project it carries on (its latest footage on this drive less
// than four hours before); an evening project whose footage ended long before
// is not offered. Every group placed: nothing is offered.
TEST_F(Shoots, AfterMidnightTheEveningsProjectFollowsTheDaysOwn) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString morning = project(work.mountPoint(), at(2024, 5, 2, 9, 0), "Morning");
    const QString evening = project(work.mountPoint(), at(2024, 5, 1, 9, 0), "Evening");
    const QString early = project(work.mountPoint(), at(2024, 5, 1, 9, 0), "Matinee");
    clip(work.mountPoint() + u'/' + evening + "/Video/LATE.MOV", at(2024, 5, 1, 23, 0));
    clip(work.mountPoint() + u'/' + early + "/Video/NOON.MOV", at(2024, 5, 1, 12, 0));
    const QString workId = workingDrive(work);
    AppModel& m = start([] { return at(2024, 5, 2, 9, 0); });
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint(), at(2024, 5, 2, 1, 30));
    const QString cardId = plugCard(m, card);
    ASSERT_EQ(m.card(cardId)->homelessGroups().size(), 1u);
    ASSERT_EQ(m.card(cardId)->homelessGroups().front().day, QString("2024-05-02"));

    std::vector<QString> offered;
    for (const AddToShoot::Shoot& s : m.cards().values(&CardSession::sameDayShoots).at(cardId)) offered.push_back(s.path);
    EXPECT_EQ(offered, (std::vector<QString>{morning, evening}));
    EXPECT_EQ(m.cards().values(&CardSession::carriedOnShoots).at(cardId), AppModel::IdSet{evening});

    QDir().mkpath(work.mountPoint() + u'/' + morning + "/Video");
    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(cardId).groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, cardId, workId, g),
                               morning + "/Video");
    m.openCard(cardId).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.cards().values(&CardSession::sameDayShoots).at(cardId).empty());
}

// A camera clock a year behind: the projects of the day the card is offloaded
// are offered, never those of the day its clock claims or the day before.
TEST_F(Shoots, AWrongClockMatchesToday) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const Date today = at(2025, 6, 10, 15, 0);
    const QString todays = project(work.mountPoint(), today, "Today");
    project(work.mountPoint(), at(2024, 6, 10, 9, 0), "Claimed");
    project(work.mountPoint(), at(2024, 6, 9, 9, 0), "Before");
    workingDrive(work);
    AppModel& m = start([today] { return today; });
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint(), at(2024, 6, 10, 1, 0));
    const QString cardId = plugCard(m, card);
    ASSERT_TRUE(m.card(cardId)->clockLooksWrong(QString("2024-06-10")));
    const std::vector<AddToShoot::Shoot> offered = m.cards().values(&CardSession::sameDayShoots).at(cardId);
    ASSERT_EQ(offered.size(), 1u);
    EXPECT_EQ(offered.front().path, todays);
    EXPECT_TRUE(m.cards().values(&CardSession::carriedOnShoots).at(cardId).isEmpty());
}

// ---- Shoot forms ----

// Where a form opens: the main window while the popover is closed and shows
// no form, else the popover (which then shows the form's card).
TEST_F(Shoots, FormsOpenInTheWindowOrThePopover) {
    AppModel& m = start();
    const AddToShoot::Shoot shoot{"Acme", "02.05.24 Launch", "Clients/Acme/02.05.24 Launch"};
    struct Row {
        bool popoverShown;
        bool addTo;
    };
    for (const Row row : {Row{false, false}, Row{false, true}, Row{true, false}, Row{true, true}}) {
        SCOPED_TRACE(testing::Message() << "popover " << row.popoverShown << " add to " << row.addTo);
        m.shootForms().closeShootForms();
        m.popover().setShown(row.popoverShown);
        m.shootForms().setAddToShootFor(QString("OTHER"));
        m.shootForms().setNewShootFor(QString("OTHER"));
        if (row.addTo) m.shootForms().showAddTo("C1", shoot);
        else m.openCard("C1").showNewShoot();
        const std::optional<QString> mainNew = row.popoverShown ? std::optional<QString>("OTHER") : std::optional<QString>("C1");
        if (row.addTo) {
            EXPECT_EQ(m.shootForms().newShootFor(), std::nullopt);
            EXPECT_EQ(m.shootForms().addToShootFor(), row.popoverShown ? std::optional<QString>("OTHER") : std::optional<QString>("C1"));
            EXPECT_EQ(m.shootForms().preferredShoot(), shoot);
        } else {
            EXPECT_EQ(m.shootForms().addToShootFor(), std::nullopt);
            EXPECT_EQ(m.shootForms().newShootFor(), mainNew);
        }
        if (row.popoverShown) {
            ASSERT_TRUE(m.popover().form());
            EXPECT_EQ(m.popover().form()->kind, row.addTo ? AppModel::PopoverForm::Kind::addTo : AppModel::PopoverForm::Kind::newShoot);
            EXPECT_EQ(m.popover().focus(), QString("C1"));
        } else {
            EXPECT_EQ(m.popover().form(), std::nullopt);
        }
    }
    // A popover form already open takes the next form even with the popover closed.
    m.popover().setShown(false);
    m.openCard("C2").showNewShoot();
    EXPECT_EQ(m.popover().form()->card, QString("C2"));
    m.shootForms().closeShootForms();
    EXPECT_EQ(m.popover().form(), std::nullopt);
    EXPECT_EQ(m.shootForms().preferredShoot(), std::nullopt);
}

// The days a card's "Another folder" menu lists (red groups with a suggestion,
// their red files summed), and the day a form's media is read for: the day
// asked for, else the first group's; nothing for a day with no group lacking a place.
TEST_F(Shoots, HeadedDaysAndTheDayOfAFormsMedia) {
    AppModel& m = start();
    Check1Result r;
    r.cardUUID = "C1";
    auto file = [&](const QString& path, const QString& day, Status status) {
        Check1Result::File f;
        f.path = path;
        f.day = day;
        f.kind = MediaKind::video;
        f.status = status;
        f.capture = at(day.left(4).toInt(), day.mid(5, 2).toInt(), day.right(2).toInt(), 12, 0);
        r.files.push_back(f);
    };
    auto group = [&](const QString& camera, const QString& day, int64_t red, std::optional<QString> suggest,
                     QStringList files, Status status = Status::red) {
        Check1Result::Group g;
        g.camera = camera;
        g.day = day;
        g.kind = MediaKind::video;
        g.status = status;
        g.red = red;
        g.suggest = suggest;
        g.files = files;
        r.groups.push_back(g);
    };
    file("A/1.MOV", "2024-05-03", Status::red);
    file("B/1.MOV", "2024-05-01", Status::red);
    file("B/2.MOV", "2024-05-01", Status::green);
    group("A", "2024-05-03", 3, QString("Clients/Acme/X"), {"A/1.MOV"});
    group("B", "2024-05-01", 4, QString("Clients/Acme/Y"), {});
    group("C", "2024-05-01", 2, std::nullopt, {"B/1.MOV", "B/2.MOV"});
    group("D", "2024-05-02", 5, QString("Clients/Acme/Z"), {}, Status::green);
    group("E", "2024-05-03", 1, std::nullopt, {"A/1.MOV"});
    ASSERT_TRUE(finished(m.openCard("C1").previewCheck(r)));
    EXPECT_EQ(m.cards().values(&CardSession::sameDayShoots).at("C1"), std::vector<AddToShoot::Shoot>{}) << "no working drive";

    const std::vector<std::pair<QString, int64_t>> days = m.card("C1")->headedDays();
    EXPECT_EQ(days, (std::vector<std::pair<QString, int64_t>>{{"2024-05-01", 4}, {"2024-05-03", 3}}));
    EXPECT_TRUE(askCard(m.card("NONE"), &CardSession::headedDays).empty());

    StandInDrives::mounts(m)["C1"] = space.volumeRoot();  // plugged in: its media can be read
    std::optional<CardMedia> media = mediaOf(m, "C1");
    ASSERT_TRUE(media);
    EXPECT_EQ(media->day, QString("2024-05-01")) << "the day with the most files lacking a place";
    media = mediaOf(m, "C1", QString("2024-05-03"));
    ASSERT_TRUE(media);
    EXPECT_EQ(media->day, QString("2024-05-03"));
    EXPECT_FALSE(mediaOf(m, "C1", QString("2024-05-02"))) << "that day's group has its place";
    m.openCard("C1").previewNoAnswer();
    EXPECT_FALSE(mediaOf(m, "C1"));
}

// A card of two days: one stray clip years before the three shot today. The
// new-project form files the shoot's day, never the stray one, and the offer for
// the rest of that day puts the project just made ahead of an older one of the
// same day.
TEST_F(Shoots, ACardOfTwoDaysFilesItsMainDayAndTheRestGoesToTheNewProject) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 64);
    REQUIRE_VOLUME(work);
    const QString workId = workingDrive(work);
    const QString older = project(work.mountPoint(), cardDay, "Alpha");  // sorts ahead of the new one
    AppModel& m = start([] { return cardDay.addingSeconds(3600); });  // offloaded the day it was shot
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    clip(card.mountPoint() + "/DCIM/100TEST/CLIP0.MOV", at(2008, 3, 1, 9, 0));
    fillCard(card.mountPoint(), cardDay);
    const QString cardId = plugCard(m, card);
    ASSERT_EQ(m.card(cardId)->homelessGroups().size(), 2u);
    EXPECT_EQ(m.card(cardId)->homelessGroups().front().day, QString("2008-03-01")) << "groups come earliest first";

    const std::optional<CardMedia> media = mediaOf(m, cardId);
    ASSERT_TRUE(media);
    EXPECT_EQ(media->day, QString("2024-05-02"));
    ASSERT_EQ(media->cameras.size(), 1u);
    EXPECT_EQ(media->cameras[0].files.size(), 3u);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::sameDayShoots).contains(cardId) && !m.cards().values(&CardSession::sameDayShoots).at(cardId).empty(); }));
    EXPECT_EQ(m.cards().values(&CardSession::sameDayShoots).at(cardId).front().path, older) << "the shoot's day's projects are offered";

    const auto [request, plan] = newShoot(m, *media, work.mountPoint(), workId, "Acme", "Launch");
    ASSERT_TRUE(plan.canCreate()) << sentences(plan.problems).join(u' ').toStdString();
    ASSERT_TRUE(finished(m.shootForms().createShoot(request, plan, cardId, media)));
    ASSERT_TRUE(finished(m.idle(), 30000));
    const std::vector<Check1Result::Group> left = m.card(cardId)->homelessGroups();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front().day, QString("2008-03-01")) << "the shoot's three clips have their place";

    // More of that day turns up without a place: the project just made comes first.
    Check1Result more = m.cards().values(&CardSession::check1).at(cardId);
    for (Check1Result::Group& g : more.groups) {
        if (g.day == "2024-05-02") g.suggest.reset();
    }
    ASSERT_TRUE(finished(m.openCard(cardId).previewCheck(more)));
    const std::vector<AddToShoot::Shoot> offered = m.cards().values(&CardSession::sameDayShoots).at(cardId);
    ASSERT_EQ(offered.size(), 2u);
    EXPECT_EQ(offered.front().path, plan.shootFolder);
    EXPECT_EQ(offered.back().path, older);
}

// A create the drive refuses (the plan changed since the form showed it) shows
// its text and leaves the forms open, nothing remembered; adding the card to an
// existing project makes its camera folder and files the card there.
TEST_F(Shoots, ARefusedCreateKeepsTheFormsAndAddingToAProjectFilesTheCard) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, 64);
    REQUIRE_VOLUME(work);
    const QString workId = workingDrive(work);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint(), cardDay);
    const QString cardId = plugCard(m, card);
    const std::optional<CardMedia> media = mediaOf(m, cardId);
    ASSERT_TRUE(media);

    const auto [request, plan] = newShoot(m, *media, work.mountPoint(), workId, "Acme", "Launch");
    ASSERT_TRUE(plan.canCreate());
    // A folder on the way is made elsewhere after the form showed the plan.
    const auto onTheWay = std::find_if(plan.folders.begin(), plan.folders.end(),
                                       [](const NewShoot::Plan::Folder& f) { return !f.exists; });
    ASSERT_NE(onTheWay, plan.folders.end());
    QDir().mkpath(work.mountPoint() + u'/' + onTheWay->path);
    m.openCard(cardId).showNewShoot();
    ASSERT_TRUE(finished(m.shootForms().createShoot(request, plan, cardId, media)));
    ASSERT_TRUE(m.messages().sentence());
    EXPECT_TRUE(m.messages().sentence()->startsWith("Not created: ")) << m.messages().sentence()->toStdString();
    EXPECT_EQ(m.shootForms().newShootFor(), cardId);
    EXPECT_TRUE(ShootHistory::worked(m.catalog(), workId).empty());
    EXPECT_TRUE(AddToShoot::remembered(m.catalog(), workId, plan.shootFolder).empty());
    m.messages().dismiss();

    // Checks switched off: the actions do nothing at all.
    record->asleep = true;
    ASSERT_TRUE(finished(m.shootForms().createShoot(request, plan, cardId, media)));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    record->asleep = false;

    QDir().mkpath(work.mountPoint() + u'/' + plan.shootFolder);
    const AddToShoot::Shoot shoot{"Acme", QFileInfo(plan.shootFolder).fileName(), plan.shootFolder};
    m.shootForms().showAddTo(cardId, shoot);
    const AddToShoot::Plan add = AddToShoot::plan(work.mountPoint(), shoot, *media, {}, {}, {},
                                                  FolderTemplate::forDrive(workId, m.catalog()), std::nullopt, std::nullopt);
    ASSERT_TRUE(add.canAdd()) << sentences(add.problems).join(u' ').toStdString();
    ASSERT_TRUE(finished(m.shootForms().addToShoot(add, *media, {}, cardId)));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(m.shootForms().addToShootFor(), std::nullopt);
    EXPECT_EQ(m.shootForms().preferredShoot(), std::nullopt);
    for (const QString& made : add.create) EXPECT_TRUE(QFileInfo(work.mountPoint() + u'/' + made).isDir()) << made.toStdString();
    const std::map<QString, QString> cameras = AddToShoot::remembered(m.catalog(), workId, shoot.path);
    ASSERT_EQ(cameras.size(), add.cameras.size());
    EXPECT_EQ(cameras.at(add.cameras.front().key), add.cameras.front().folder);
    ASSERT_TRUE(finished(m.idle(), 30000));
    const QString folder = add.destinations.begin()->second;
    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(cardId).groups) EXPECT_EQ(g.suggest, folder);
}

// The camera folder names a new shoot remembers pair the card's cameras with
// the typed names in order: a third camera with two names gets none. Without
// media the folders are still made and nothing is remembered.
TEST_F(Shoots, ANewShootRemembersOneNamePerTypedCameraFolder) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString workId = workingDrive(work);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    auto camera = [](const QString& model, const QString& file) {
        CardMedia::Camera c;
        c.body.model = model;
        c.files = {file};
        return c;
    };
    const CardMedia media("2024-05-02", {}, {camera("FX3", "A.MOV"), camera("FX6", "B.MOV"), camera("A7S", "C.MOV")}, {});
    NewShoot::Request request = NewShoot::Request::forCard(media, "Acme", "Launch", cardDay, NewShoot::DateStyle::ddmmyy, {});
    request.cameraFolders = {"Main", "Wide"};
    const NewShoot::Plan plan = NewShoot::plan(work.mountPoint(), request, FolderTemplate::forDrive(workId, m.catalog()));
    ASSERT_TRUE(plan.canCreate()) << sentences(plan.problems).join(u' ').toStdString();
    ASSERT_TRUE(finished(m.shootForms().createShoot(request, plan, std::nullopt, media)));
    EXPECT_EQ(m.messages().sentence(), std::nullopt);
    EXPECT_EQ(AddToShoot::remembered(m.catalog(), workId, plan.shootFolder),
              (std::map<QString, QString>{{"FX3", "Main"}, {"FX6", "Wide"}}));

    request.shootName = "Second";
    const NewShoot::Plan bare = NewShoot::plan(work.mountPoint(), request, FolderTemplate::forDrive(workId, m.catalog()));
    ASSERT_TRUE(bare.canCreate());
    ASSERT_TRUE(finished(m.shootForms().createShoot(request, bare, std::nullopt, std::nullopt)));
    EXPECT_TRUE(QFileInfo(work.mountPoint() + u'/' + bare.shootFolder).isDir());
    EXPECT_TRUE(AddToShoot::remembered(m.catalog(), workId, bare.shootFolder).empty());
    EXPECT_EQ(ShootHistory::worked(m.catalog(), workId).size(), 2u);
}

// ---- The card's media ----

// A card's media read that ended at its stop (WorkContext::Stopped), with no media.
bool endedStopped(const QFuture<std::optional<CardMedia>>& read) {
    if (read.resultCount() > 0) return false;
    try {
        QFuture<std::optional<CardMedia>>(read).waitForFinished();
    } catch (...) {
        return ModelFailure::stopped(std::current_exception());
    }
    return false;
}

// A card's media read (its files' facts, read for the project forms) goes
// with what it was read from: held at its first file, it reads no other once
// the card's session ends (the card pulled out without an eject, or no
// longer a card), a read of the card is asked for, its check goes, or the
// card is ejected (its reads of files are refused then, and a read going on
// would carry no camera facts); it ends stopped, with no media. Left alone it
// reads every clip.
TEST_F(Shoots, ACardsMediaReadStopsWithWhatItWasReadFrom) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    workingDrive(work);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint(), cardDay);
    const QString cardId = plugCard(m, card);
    struct Case {
        const char* what;
        std::function<void()> stop;  // none: the read is let go on
    };
    std::optional<AppModel::Task> letGo;
    const std::vector<Case> cases{
        {"nothing stops it", {}},
        {"its session ends", [&] { m.endCardSession(cardId); }},
        {"its check goes", [&] { m.card(cardId)->forgetCheck(); }},
        {"a read of the card is asked for", [&] { m.card(cardId)->readAskedFor(); }},
        // Last: the card is let go and taken back once its volume stays.
        {"the card is ejected", [&] { letGo = m.volumeWillUnmount(card.mountPoint()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CardSession* session = m.card(cardId);
        ASSERT_TRUE(session && session->check1());
        HeldMediaRead held(m, cardId);
        const QFuture<std::optional<CardMedia>> read = session->media(std::nullopt);
        ASSERT_TRUE(held.reached()) << "the read never reached its first file";
        if (c.stop) c.stop();
        held.release();
        ASSERT_TRUE(finished(QFuture<void>(read)));
        if (!c.stop) {
            EXPECT_EQ(held.files(), 3);
            ASSERT_EQ(read.resultCount(), 1);
            ASSERT_TRUE(read.result());
            EXPECT_EQ(read.result()->cameras.size(), 1u);
            continue;
        }
        EXPECT_EQ(held.files(), 1) << "it read no file after it was stopped";
        EXPECT_TRUE(endedStopped(read)) << "no media lands";
        if (letGo) {
            ASSERT_TRUE(finished(*letGo, 30000));
        }
        // Checked again (read again when a read was asked for), for the next case.
        m.openCard(cardId).recheck();
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
}

// Asked for while the card is read again, before a check of what it holds
// now has landed, a card's media are no answer (stopped, no file read): the
// check of before is never read for them. Checked again, they are read.
TEST_F(Shoots, ACardsMediaAreNoAnswerUntilItIsCheckedAsItIsNow) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    workingDrive(work);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint(), cardDay);
    const QString cardId = plugCard(m, card);
    CardSession* session = m.card(cardId);
    ASSERT_TRUE(session && session->mediaReadable());
    auto files = std::make_shared<std::atomic<int>>(0);
    session->setMediaReadHold([files](const QString&) { ++*files; });

    session->readAskedFor();
    EXPECT_FALSE(session->mediaReadable());
    const QFuture<std::optional<CardMedia>> read = session->media(std::nullopt);
    ASSERT_TRUE(finished(QFuture<void>(read)));
    EXPECT_TRUE(endedStopped(read)) << "the media of the check of before";
    EXPECT_EQ(files->load(), 0) << "no file was read for it";

    session->recheck();  // read again, as it awaits its listing, then checked
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.card(cardId) && m.card(cardId)->mediaReadable());
    const std::optional<CardMedia> media = mediaOf(m, cardId);
    ASSERT_TRUE(media);
    ASSERT_EQ(media->cameras.size(), 1u);
    EXPECT_EQ(media->cameras[0].files.size(), 3);
    if (CardSession* now = m.card(cardId)) now->setMediaReadHold({});
}

}  // namespace
