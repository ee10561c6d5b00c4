#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

// Where a checked card goes: the working drive the model decides on, the
// projects of the card's day, the new-shoot and add-to-shoot forms and a new
// shoot kept until its working drive is plugged in. Real volumes, real catalog.

namespace {

Date at(int y, int mo, int d, int h, int mi) { return Date::fromQDateTime(QDateTime(QDate(y, mo, d), QTime(h, mi))); }

// A file of its own bytes, last changed (and so shot) at `when`.
void clip(const QString& path, Date when, int size = 200000) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray data(size, Qt::Uninitialized);
    const uint seed = qHash(path);
    for (int i = 0; i < size; ++i) data[i] = char((seed >> (i % 24)) + uint(i) * 7u);
    ASSERT_EQ(f.write(data), data.size());
    f.close();
    const qint64 ms = when.toQDateTime().toMSecsSinceEpoch();
    timespec times[2] = {{ms / 1000, 0}, {ms / 1000, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.toUtf8().constData(), times, 0), 0);
}

QStringList shootFilesUnder(const QString& top) {
    QStringList out;
    QDirIterator it(top, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << it.next().mid(top.size() + 1);
    out.sort();
    return out;
}

std::optional<QString> answerOf(const QFuture<std::optional<QString>>& f) {
    return f.resultCount() > 0 ? f.result() : std::nullopt;
}

bool landed(const QFuture<std::optional<QString>>& f) { return finished(QFuture<void>(f)); }

const Date cardDay = at(2024, 5, 2, 10, 0);

class Shoots : public ModelFixture {
protected:
    void TearDown() override {
        ModelFixture::TearDown();
    }

    static FolderTemplate layout() { return FolderTemplate::presets().front().template_; }

    // A plugged-in working drive with the first preset layout saved; its uuid.
    QString workingDrive(MountedVolume& v) {
        Catalog c(space.catalogPath());
        const QString id = catalogueVolume(c, v.mountPoint(), DriveRole::working).uuid;
        layout().save(id, c);
        QDir().mkpath(v.mountPoint() + "/Clients");  // the layout's folder above the clients
        return id;
    }

    // A project folder of the layout dated `when` on the drive; its path on the drive.
    static QString project(const QString& mount, Date when, const QString& name) {
        const QString path = "Clients/Acme/" + layout().shootFolderName(when, name);
        QDir().mkpath(mount + u'/' + path);
        return path;
    }

    // Three clips of one camera, shot from `first` on, a minute apart.
    static void fillCard(const QString& mount, Date first) {
        for (int i = 0; i < 3; ++i)
            clip(mount + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i + 1), first.addingSeconds(60.0 * i));
    }

    // Plugs the card in and waits until it is checked.
    QString plugCard(AppModel& m, MountedVolume& card) {
        emit events().mounted(card.mountPoint());
        EXPECT_TRUE(runUntil([&] { return m.cards().values(&CardSession::check1).contains(card.uuid); }));
        EXPECT_TRUE(finished(m.idle(), 30000));
        return card.uuid;
    }

    // What the new-shoot form would make for the card on the drive.
    static std::pair<NewShoot::Request, NewShoot::Plan> newShoot(AppModel& m, const CardMedia& media,
                                                                 const QString& mount, const QString& drive,
                                                                 const QString& client, const QString& name) {
        const NewShoot::Request request =
            NewShoot::Request::forCard(media, client, name, cardDay, NewShoot::dateStyle(m.catalog()), {});
        return {request, NewShoot::plan(mount, request, FolderTemplate::forDrive(drive, m.catalog()))};
    }

    static std::optional<CardMedia> mediaOf(AppModel& m, const QString& card, std::optional<QString> day = {}) {
        CardSession* session = m.card(card);
        if (!session) return std::nullopt;
        const QFuture<std::optional<CardMedia>> f = session->media(day);
        if (!finished(QFuture<void>(f))) return std::nullopt;
        return f.resultCount() > 0 ? f.result() : std::nullopt;
    }
};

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

// ---- Copy target decision ----

class Targets : public Shoots {
protected:
    // Three plugged-in working drives (A, B, C) and a checked card of three clips.
    void SetUp() override {
        for (const char* name : {"FAKE-A", "FAKE-B", "FAKE-C"}) {
            drives.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), name));
            if (!drives.back()->volume->ok()) GTEST_SKIP() << drives.back()->volume->skipReason().toStdString();
            ids << workingDrive(*drives.back());
        }
        cardVolume = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
        if (!cardVolume->volume->ok()) GTEST_SKIP() << cardVolume->volume->skipReason().toStdString();
        fillCard(cardVolume->mountPoint(), cardDay);
    }

    AppModel& startAndPlug() {
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        card = plugCard(m, *cardVolume);
        return m;
    }

    // Free bytes per drive for the decision; drives not listed report the volume's own.
    void freeSpace(std::map<QString, int64_t> free) {
        std::map<QString, int64_t> byMount;
        for (size_t i = 0; i < drives.size(); ++i) {
            if (free.contains(ids[qsizetype(i)])) byMount[drives[i]->mountPoint()] = free.at(ids[qsizetype(i)]);
        }
        facts->answerVolumes([byMount](const QString& mount) -> std::optional<ReadOnlyFile::VolumeInfo> {
            const auto f = byMount.find(mount);
            if (f == byMount.end()) return std::nullopt;
            ReadOnlyFile::VolumeInfo info;
            info.mountPoint = mount;
            info.free = f->second;
            return info;
        });
    }

    QFuture<std::optional<QString>> decide(AppModel& m) { return m.card(card)->decideCopyTarget(m.cards().values(&CardSession::check1).at(card)); }

    std::vector<std::unique_ptr<MountedVolume>> drives;
    QStringList ids;
    std::unique_ptr<MountedVolume> cardVolume;
    QString card;
};

// What decides the drive, strongest first: files already there, a project of
// the card's day, the only one with room; drives of different layouts with
// nothing else to tell them apart make the model ask; otherwise the last pick,
// else the first by name.
TEST_F(Targets, TheDecisionFollowsWhatTheDrivesHold) {
    constexpr int64_t lots = int64_t(1) << 40;
    AppModel& m = startAndPlug();
    using Case = CopyTarget::Reason::Case;
    struct Row {
        const char* what;
        std::function<void()> arrange;
        std::optional<int> drive;  // index into ids; none: the user is asked
        Case reason;
    };
    const std::vector<Row> rows = {
        {"nothing to tell them apart", [] {}, 0, Case::firstByName},
        {"the last pick", [&] { m.copyTargets().restore(ids[2]); }, 2, Case::lastPick},
        {"only B has room", [&] { freeSpace({{ids[0], 0}, {ids[1], lots}, {ids[2], 1000}}); }, 1, Case::room},
        {"a project of the card's day on C",
         [&] { project(drives[2]->mountPoint(), cardDay, "Launch"); }, 2, Case::shoot},
        {"different layouts, nothing else",
         [&] {
             QDir(drives[2]->mountPoint() + "/Clients").removeRecursively();
             facts->answerVolumes({});
             m.copyTargets().restore(std::nullopt);
             FolderTemplate::classic(NewShoot::DateStyle::ddmmyy).save(ids[1], m.catalog());
         },
         std::nullopt, Case::only},
    };
    ASSERT_FALSE(FolderTemplate::classic(NewShoot::DateStyle::ddmmyy).sameStructure(layout()));
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        row.arrange();
        const auto answer = decide(m);
        ASSERT_TRUE(landed(answer));
        if (!row.drive) {
            EXPECT_EQ(answerOf(answer), std::nullopt);
            EXPECT_TRUE(m.cards().flagged(&CardSession::askingTarget).contains(card));
            EXPECT_FALSE(m.cards().values(&CardSession::cardTarget).contains(card));
            continue;
        }
        EXPECT_EQ(answerOf(answer), ids[*row.drive]);
        ASSERT_TRUE(m.cards().values(&CardSession::cardTarget).contains(card));
        EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).uuid, ids[*row.drive]);
        EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).reason.kind, row.reason);
        EXPECT_FALSE(m.cards().flagged(&CardSession::askingTarget).contains(card));
    }
}

// Files of the card already on a drive outweigh a project of its day elsewhere;
// the check then runs against that drive.
TEST_F(Targets, TheDriveHoldingTheCardsFilesWinsAndTheCardIsCheckedAgainstIt) {
    QDir().mkpath(drives[1]->mountPoint() + "/Old");
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("CLIP%1.MOV").arg(i);
        QFile::copy(cardVolume->mountPoint() + "/DCIM/100TEST/" + name, drives[1]->mountPoint() + "/Old/" + name);
    }
    project(drives[0]->mountPoint(), cardDay, "Launch");
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, cardVolume->mountPoint(), DriveRole::card);
        catalogueVolume(c, drives[0]->mountPoint(), DriveRole::working);
        catalogueVolume(c, drives[1]->mountPoint(), DriveRole::working);
    }
    AppModel& m = startAndPlug();
    ASSERT_TRUE(m.cards().values(&CardSession::cardTarget).contains(card));
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).uuid, ids[1]);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).reason, CopyTarget::Reason::footage(3));
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(card).targetUUID, ids[1]);
    EXPECT_EQ(askCard(m.card(card), &CardSession::targetBecause), QString("3 of this card's files are already there"));
}

// No decision: one working drive, the card's target not plugged in, nothing
// left to copy; and the user's pick stands while its drive is plugged in.
TEST_F(Targets, NoDecisionIsMadeWhereNoneIsNeededAndThePickStands) {
    AppModel& m = startAndPlug();
    const auto ask = [&] {
        m.openCard(card).setAskingTarget(true);
        dropCardValue(m, card, &CardSession::dropCardTarget);
    };

    ask();
    Check1Result notPlugged = m.cards().values(&CardSession::check1).at(card);
    notPlugged.targetPluggedIn = false;
    auto answer = m.card(card)->decideCopyTarget(notPlugged);
    ASSERT_TRUE(landed(answer));
    EXPECT_EQ(answerOf(answer), std::nullopt);
    EXPECT_FALSE(m.cards().flagged(&CardSession::askingTarget).contains(card));
    EXPECT_FALSE(m.cards().values(&CardSession::cardTarget).contains(card));

    ask();
    Check1Result allGreen = m.cards().values(&CardSession::check1).at(card);
    for (Check1Result::File& f : allGreen.files) f.status = Status::green;
    answer = m.card(card)->decideCopyTarget(allGreen);
    ASSERT_TRUE(landed(answer));
    EXPECT_EQ(answerOf(answer), std::nullopt);
    EXPECT_FALSE(m.cards().flagged(&CardSession::askingTarget).contains(card));

    // Picked B; B plugged in: B stays whatever the engine would say.
    project(drives[2]->mountPoint(), cardDay, "Launch");
    m.openCard(card).setCardTarget({ids[1], CopyTarget::Reason::of(CopyTarget::Reason::Case::picked)});
    answer = decide(m);
    ASSERT_TRUE(landed(answer));
    EXPECT_EQ(answerOf(answer), std::nullopt);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).uuid, ids[1]);

    // Only one working drive left plugged in.
    drives[1].reset();
    drives[2].reset();
    ASSERT_TRUE(finished(m.refreshOffThread()));
    ask();
    answer = decide(m);
    ASSERT_TRUE(landed(answer));
    EXPECT_EQ(answerOf(answer), std::nullopt);
    EXPECT_FALSE(m.cards().flagged(&CardSession::askingTarget).contains(card));
}

// A decision made for an earlier state that lands after a later one changes
// nothing, and neither does one that lands after the user picked a drive.
TEST_F(Targets, AStaleDecisionIsDropped) {
    constexpr int64_t lots = int64_t(1) << 40;
    AppModel& m = startAndPlug();
    auto held = std::make_shared<QSemaphore>(0);
    auto roomOn = [&](int roomy, bool hold) {
        std::map<QString, int64_t> byMount;
        for (size_t i = 0; i < drives.size(); ++i) byMount[drives[i]->mountPoint()] = int(i) == roomy ? lots : 0;
        facts->answerVolumes([byMount, held, hold](const QString& mount) -> std::optional<ReadOnlyFile::VolumeInfo> {
            if (hold) held->acquire();  // one permit per drive asked about
            ReadOnlyFile::VolumeInfo info;
            info.free = byMount.at(mount);
            return info;
        });
    };
    roomOn(1, true);
    const auto earlier = decide(m);  // would choose B, but waits
    facts->answerVolumes({});
    roomOn(0, false);
    const auto later = decide(m);
    ASSERT_TRUE(landed(later));
    EXPECT_EQ(answerOf(later), ids[0]);
    held->release(3);
    ASSERT_TRUE(landed(earlier));
    EXPECT_EQ(answerOf(earlier), std::nullopt);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).uuid, ids[0]);

    roomOn(1, true);
    const auto beforePick = decide(m);
    facts->answerVolumes({});
    m.copyTargets().choose(ids[2], card);
    held->release(3);
    ASSERT_TRUE(landed(beforePick));
    EXPECT_EQ(answerOf(beforePick), std::nullopt);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).uuid, ids[2]);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).reason.kind, CopyTarget::Reason::Case::picked);
    facts->answerVolumes({});
    ASSERT_TRUE(finished(m.idle(), 30000));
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

}  // namespace
