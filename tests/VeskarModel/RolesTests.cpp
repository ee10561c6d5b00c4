#include "Harness.h"
#include "HeldStep.h"

#include "VeskarModel/Drives/CardReason.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Messages.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThread>

#include <atomic>
#include <thread>

namespace {

// Set on the thread that stores a fingerprint beside a take-up.
thread_local bool fingerprinting = false;

class Roles : public ModelFixture {
protected:
    static void put(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("footage");
    }
    // Catalogues the mounted volume under the role with a file at its top; its id.
    QString catalogued(const MountedVolume& volume, DriveRole role) {
        put(volume.mountPoint() + "/clip.mov");
        Catalog c(space.catalogPath());
        return catalogueVolume(c, volume.mountPoint(), role).uuid;
    }
    // Catalogues the mounted volume as a card the user said is one; its id.
    QString answeredCard(const MountedVolume& volume) {
        const QString id = catalogued(volume, DriveRole::card);
        Catalog c(space.catalogPath());
        c.setSetting(RoleKeeping::cardAnswerKey(id), "1");
        return id;
    }
    // A seam of the model's start-up that the test fills in later, while
    // nothing passes it; empty, it does nothing.
    using Seam = std::function<void(const QString&)>;
    std::shared_ptr<Seam> seamFilledLater(Seam AppModel::Setup::*field) {
        const auto later = std::make_shared<Seam>();
        beforeStart = [later, field](AppModel::Setup& setup) {
            setup.*field = [later](const QString& d) {
                if (*later) (*later)(d);
            };
        };
        return later;
    }
    // The role question about the mounted volume, answered as a working drive.
    static AppModel::PendingDrive workingAnswer(const QString& id, const MountedVolume& volume) {
        AppModel::PendingDrive pending;
        pending.id = id;
        pending.name = "FAKE-DRIVE";
        pending.mount = volume.mountPoint();
        pending.suggestion = DriveRole::working;
        return pending;
    }
};

// A known working drive that now has a camera's folders at its top is not made
// a card unasked: role, rows and fingerprints stay, nothing may be written to
// it, and the role question offers to keep it. Keeping it starts its usual work
// and touches nothing; it is asked again while it still looks like a card;
// answering "card" makes it one.
TEST_F(Roles, AWorkingDriveThatLooksLikeACardIsAskedNotDemoted) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    put(work.mountPoint() + "/clip.MOV");
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    // The start-up read watches the drive and gets to know it: let that end and
    // drop the watch, so the plug-in below is judged on its own.
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    stopWatchingDrive(m, id);
    record->calls.clear();
    FileRecord row = m.catalog().files(id).at(0);
    row.hash = QStringLiteral("00112233445566778899aabbccddeeff");
    m.catalog().upsertFile(row);
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + "/DCIM"));

    m.volumeJudging().seen(work.mountPoint(), false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::working);
    ASSERT_EQ(m.catalog().files(id).size(), 1u);
    EXPECT_EQ(m.catalog().files(id)[0].hash, row.hash);
    EXPECT_FALSE(m.messages().sentence());
    EXPECT_FALSE(WorkingDrive::isWritable(id, work.mountPoint(), m.catalog()));
    ASSERT_TRUE(m.roleQuestions().asked());
    const AppModel::PendingDrive asked = *m.roleQuestions().asked();
    EXPECT_EQ(asked.id, id);
    EXPECT_EQ(asked.suggestion, DriveRole::card);
    EXPECT_EQ(asked.present, DriveRole::working);
    EXPECT_TRUE(asked.cardHint && asked.cardHint->contains(CardReason::hasCameraFolders));
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::watched));

    m.roleKeeping().assign(DriveRole::working, asked);  // keep it
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.roleQuestions().asked());
    EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::working);
    EXPECT_EQ(m.catalog().files(id).size(), 1u);
    EXPECT_FALSE(m.messages().sentence());
    EXPECT_TRUE(pluggedSays(m, id, &DriveSession::watched)) << "read as a working drive to the end";

    ASSERT_TRUE(finished(m.volumeJudging().seen(work.mountPoint(), false)));  // its next plug-in
    ASSERT_TRUE(m.roleQuestions().asked());
    ASSERT_TRUE(finished(m.roleKeeping().assign(DriveRole::card, *m.roleQuestions().asked())));  // written off the GUI thread
    EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::card);
    EXPECT_EQ(m.catalog().setting(RoleKeeping::cardAnswerKey(id)), QString("1"));
}

// A working drive that looks like a card is asked about; the user gives it a
// role from its row in the sidebar instead. That answers the question: left
// showing, it would ask about a drive already answered, and its "keep as a
// working drive" would then do nothing, the drive staying the card it was made.
TEST_F(Roles, ARoleGivenFromTheSidebarAnswersTheQuestionAboutTheDrive) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString id = catalogued(work, DriveRole::working);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + "/DCIM"));

    const struct {
        const char* name;
        std::function<void(const DriveRecord&)> give;
        DriveRole role;
    } cases[] = {
        {"made a card", [&](const DriveRecord& d) { m.roleKeeping().changeRole(d, DriveRole::card); }, DriveRole::card},
        {"set to Ignore", [&](const DriveRecord& d) { m.roleKeeping().setRole(d, DriveRole::ignore); }, DriveRole::ignore},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Catalog catalog(space.catalogPath());
            catalog.setRole(id, DriveRole::working);
        }
        ASSERT_TRUE(finished(m.refreshOffThread()));
        m.volumeJudging().seen(work.mountPoint(), false);
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_TRUE(m.roleQuestions().asked());
        ASSERT_EQ(m.roleQuestions().asked()->id, id);

        c.give(*m.drive(id));
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(m.catalog().drive(id)->role, c.role);
        EXPECT_FALSE(m.roleQuestions().holds(id)) << "still asked about a drive the user gave a role";
    }
}

// A card answered as a working drive: its card rows, its card check and card
// answer go, its record is written in the new role and its folder set-up
// opens, all with the catalog and the volume read off the GUI thread.
TEST_F(Roles, ACardAnsweredAsAWorkingDriveIsTakenUpOffTheGuiThread) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    put(drive.mountPoint() + "/clip.mov");
    QString id;
    const QString cardHash = QStringLiteral("00112233445566778899aabbccddeeff");
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, drive.mountPoint(), DriveRole::card).uuid;
        ASSERT_FALSE(c.files(id).empty());
        FileRecord row = c.files(id).at(0);
        row.hash = cardHash;
        c.upsertFile(row);
        c.setSetting(RoleKeeping::cardAnswerKey(id), "1");
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(cardValue(m.card(id), &CardSession::check1)) << "checked as a card";

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        const AppModel::Task taken = m.roleKeeping().assign(DriveRole::working, workingAnswer(id, drive));
        EXPECT_EQ(m.drive(id)->role, DriveRole::card) << "nothing is published before the work lands";
        ASSERT_TRUE(finished(taken));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "taking the drive up read the catalog on the GUI thread";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::working);
    EXPECT_FALSE(m.catalog().setting(RoleKeeping::cardAnswerKey(id)));
    for (const FileRecord& f : m.catalog().files(id)) EXPECT_NE(f.hash, cardHash) << "the card's rows were forgotten";
    EXPECT_FALSE(cardValue(m.card(id), &CardSession::check1)) << "its card check went with them";
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(m.setup().folderSetup()->drive, id);
    EXPECT_EQ(m.selection(), id);
}

// A new drive taken up from a question that knows no medium (the intro's
// pick) is stored with the medium its volume was judged with.
TEST_F(Roles, ATakeUpWithoutAMediumStoresTheJudgedOne) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    facts->answerHardware([](const QString&) -> std::optional<VolumeHardware> {
        VolumeHardware h;
        h.medium = MediumType::ssd;
        return h;
    });
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.roleQuestions().asked());
    const QString id = m.roleQuestions().asked()->id;
    ASSERT_FALSE(m.catalog().drive(id));
    ASSERT_EQ(StandInDrives::classifications(m).at(id).medium, MediumType::ssd);
    AppModel::PendingDrive pending;
    pending.id = id;
    pending.mount = drive.mountPoint();
    ASSERT_TRUE(finished(m.roleKeeping().takeUp(DriveRole::working, pending, true)));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.catalog().drive(id));
    EXPECT_EQ(m.catalog().drive(id)->medium, MediumType::ssd);
}

// The role prompt answers with the question as it was shown: a drive seen
// again at another mount point since is taken up where it is now.
TEST_F(Roles, AnAnswerShownBeforeTheDriveMovedTakesItUpWhereItIsNow) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.roleQuestions().asked());
    AppModel::PendingDrive shown = *m.roleQuestions().asked();
    ASSERT_EQ(shown.mount, drive.mountPoint());
    shown.mount = drive.mountPoint() + "-before";  // where it was when the prompt opened
    ASSERT_TRUE(finished(m.roleKeeping().assign(DriveRole::working, shown)));
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.catalog().drive(shown.id)) << "the answer went with the old mount point";
    EXPECT_EQ(m.catalog().drive(shown.id)->role, DriveRole::working);
    EXPECT_EQ(m.catalog().drive(shown.id)->lastMount, drive.mountPoint());
}

// Role changes of a known, plugged-in drive.
TEST_F(Roles, RoleChanges) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, drive.mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(id), "1");
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    record->calls.clear();

    // The same role: nothing at all.
    m.roleKeeping().setRole(*m.drive(id), DriveRole::card);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::watched));

    // A card made a working drive: the answer goes, its work and the folder set-up start.
    // The volume and the catalog are read and written off the GUI thread.
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.roleKeeping().setRole(*m.drive(id), DriveRole::working);
        EXPECT_EQ(m.drive(id)->role, DriveRole::card) << "nothing is published before the work lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the role change read the catalog on the GUI thread";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.drive(id)->role, DriveRole::working);
    EXPECT_FALSE(m.catalog().setting(RoleKeeping::cardAnswerKey(id)));
    EXPECT_TRUE(pluggedSays(m, id, &DriveSession::watched)) << "read as a working drive to the end";
    ASSERT_TRUE(m.setup().folderSetup());
    EXPECT_EQ(m.setup().folderSetup()->drive, id);
    EXPECT_FALSE(m.setup().folderSetup()->fromSettings);

    // In a card reader it cannot be a backup drive: it becomes a card, read again.
    facts->answerHardware([](const QString&) -> std::optional<VolumeHardware> {
        VolumeHardware h;
        h.deviceProtocol = QString("Secure Digital");
        return h;
    });
    StandInDrives::classifications(m).erase(id);  // plugged in again through the reader
    m.standInLastCard(std::nullopt);
    m.roleKeeping().setRole(*m.drive(id), DriveRole::backup);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.messages().sentence(),
              "FAKE-DRIVE is in a card reader, so it's a card. Veskar only ever reads cards; it can't be a backup drive.");
    EXPECT_EQ(m.drive(id)->role, DriveRole::card);
    EXPECT_EQ(m.lastCard(), id) << "read again as a card";
    EXPECT_FALSE(m.backupSetupOffer().shown());
}

// A working drive made a card (the sidebar's menu): its role is stored off the
// GUI thread before the drives are read again, so the card read that follows
// the refresh finds it a card in the drives it published.
TEST_F(Roles, AWorkingDriveMadeACardIsStoredBeforeTheRefresh) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = catalogued(drive, DriveRole::working);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(m.drive(id)->role, DriveRole::working);
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, id, &DriveSession::watched); }));
    m.standInLastCard(std::nullopt);
    std::optional<DriveRole> roleWhenWaiting;
    QObject::connect(&m, &AppModel::changed, &m, [&](AppModel::Field f) {
        if (f == AppModel::Field::busy && busyLine(m, id).has_value() && !roleWhenWaiting) roleWhenWaiting = m.drive(id)->role;
    });

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.roleKeeping().changeRole(*m.drive(id), DriveRole::card);
        EXPECT_EQ(m.drive(id)->role, DriveRole::working) << "nothing is published before the work lands";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the card role was stored on the GUI thread";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::card);
    EXPECT_EQ(roleWhenWaiting, DriveRole::card) << "the card read waits for drives read after the role was stored";
    EXPECT_EQ(m.lastCard(), id) << "read as a card";
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::watched)) << "a card's files are not watched";
}

// The role question asks each drive once: answering one that waits (no
// question showing, or another one) never asks it again, nor does a drive
// seen again while it is asked.
TEST(RoleQuestionsTurns, ADriveAnsweredIsNeverAskedAgain) {
    const auto drive = [](const char* id) {
        AppModel::PendingDrive p;
        p.id = id;
        p.mount = QStringLiteral("/media/") + id;
        return p;
    };
    const auto asked = [](const RoleQuestions& q) { return q.asked() ? q.asked()->id : QStringLiteral("none"); };
    RoleQuestions q;
    q.ask(drive("A"));
    q.ask(drive("B"));
    q.ask(drive("C"));
    q.setAsked(std::nullopt);  // the prompt closed with "Not now": B and C wait
    q.answered("B");
    EXPECT_EQ(asked(q), "C") << "the drive just answered was asked again";
    EXPECT_FALSE(q.holds("B"));
    q.answered("C");
    EXPECT_EQ(asked(q), "none");

    q.ask(drive("D"));
    q.ask(drive("D"));  // seen again while it is asked
    q.ask(drive("E"));
    q.answered("D");
    EXPECT_EQ(asked(q), "E") << "the drive answered was asked a second time";
    q.answered("E");
    EXPECT_EQ(asked(q), "none");
    EXPECT_TRUE(q.waiting().empty());
}

// A drive seen again at another mount point (unplugged and back before the
// look for vanished volumes) is asked about where it is now: the old path
// vanishing moves nothing on, asked or waiting.
TEST(RoleQuestionsTurns, ADriveSeenAgainIsAskedWhereItIsNow) {
    const auto drive = [](const char* id, const char* mount) {
        AppModel::PendingDrive p;
        p.id = id;
        p.mount = QString::fromUtf8(mount);
        return p;
    };
    RoleQuestions q;
    q.ask(drive("A", "/media/A"));
    q.ask(drive("B", "/media/B"));
    q.ask(drive("A", "/media/A1"));
    q.ask(drive("B", "/media/B1"));
    q.vanished({QStringLiteral("/media/A"), QStringLiteral("/media/B")});
    ASSERT_TRUE(q.asked().has_value()) << "the drive plugged back in is no longer asked about";
    EXPECT_EQ(q.asked()->id, "A");
    EXPECT_EQ(q.asked()->mount, "/media/A1");
    ASSERT_EQ(q.waiting().size(), 1u) << "the drive waiting went with its old mount point";
    EXPECT_EQ(q.waiting().front().mount, "/media/B1");
    EXPECT_EQ(q.mounts(), (QStringList{"/media/A1", "/media/B1"}));
}

// A role change the catalog refuses to store is told, nothing of the new role
// follows (no backup set-up offered, no read as a card of a drive still
// catalogued as working) and the drive goes on as the working drive it still is.
// So does a drive the catalog refuses to forget.
TEST_F(Roles, ARoleChangeOrForgettingNotStoredIsToldAndTheDriveKeepsItsWork) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = catalogued(drive, DriveRole::working);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, id, &DriveSession::watched); }));
    m.catalog().exec(QStringLiteral("CREATE TRIGGER no_roles BEFORE UPDATE OF role ON drives WHEN NEW.role <> OLD.role "
                                    "BEGIN SELECT RAISE(ABORT, 'the role stays'); END"));
    m.standInLastCard(std::nullopt);

    for (const DriveRole role : {DriveRole::backup, DriveRole::card}) {
        SCOPED_TRACE(DriveRoles::text(role).toStdString());
        m.messages().dismiss();
        m.roleKeeping().changeRole(*m.drive(id), role);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::working);
        const std::optional<QString> told = m.messages().sentence();
        EXPECT_TRUE(told && told->contains("the role stays")) << (told ? told->toStdString() : "nothing told");
        EXPECT_FALSE(m.backupSetupOffer().shown()) << "offered the set-up of a backup drive it never became";
        EXPECT_FALSE(m.lastCard()) << "read as a card while catalogued as a working drive";
        EXPECT_FALSE(cardValue(m.card(id), &CardSession::check1));
        EXPECT_TRUE(runUntil([&] { return pluggedSays(m, id, &DriveSession::watched); })) << "its work goes on";
    }

    m.catalog().exec(QStringLiteral("CREATE TRIGGER no_forgetting BEFORE DELETE ON drives "
                                    "BEGIN SELECT RAISE(ABORT, 'the drive stays'); END"));
    m.copyTargets().choose(id, std::nullopt);
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(m.copyTargets().choice(), std::optional<QString>(id));
    m.messages().dismiss();
    m.roleKeeping().remove(*m.drive(id));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(m.catalog().drive(id));
    const std::optional<QString> told = m.messages().sentence();
    EXPECT_TRUE(told && told->contains("the drive stays")) << "a drive not forgotten looked forgotten";
    EXPECT_EQ(m.copyTargets().choice(), std::optional<QString>(id)) << "a drive not forgotten lost its copy target";
    EXPECT_TRUE(runUntil([&] { return pluggedSays(m, id, &DriveSession::watched); })) << "its work goes on";
}

// A card answered as a working drive whose record, or whose card answer, the
// catalog refuses to write is still a card, and still answered as one.
TEST_F(Roles, ACardNotTakenUpKeepsItsCardAnswer) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = answeredCard(drive);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const struct {
        const char* refusal;
        QString trigger;
    } cases[] = {
        {"the role stays", QStringLiteral("CREATE TRIGGER refusal BEFORE UPDATE OF role ON drives WHEN NEW.role <> "
                                          "OLD.role BEGIN SELECT RAISE(ABORT, 'the role stays'); END")},
        {"the answer stays", QStringLiteral("CREATE TRIGGER refusal BEFORE DELETE ON settings WHEN OLD.key = '%1' "
                                            "BEGIN SELECT RAISE(ABORT, 'the answer stays'); END")
                                 .arg(RoleKeeping::cardAnswerKey(id))},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        m.catalog().exec(c.trigger);
        m.messages().dismiss();
        ASSERT_TRUE(finished(m.roleKeeping().takeUp(DriveRole::working, workingAnswer(id, drive), false)));
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(m.catalog().drive(id)->role, DriveRole::card) << "the record went, the card answer stayed";
        EXPECT_EQ(m.catalog().setting(RoleKeeping::cardAnswerKey(id)), QString("1"))
            << "the card answer went, the record stayed";
        const std::optional<QString> told = m.messages().sentence();
        EXPECT_TRUE(told && told->contains(c.refusal)) << (told ? told->toStdString() : "nothing told");
        m.catalog().exec(QStringLiteral("DROP TRIGGER refusal"));
    }
}

// A card answered as a working drive whose record cannot be read is not taken
// up blind: written without what the catalog knew, it lost its counts, and as
// a drive never catalogued kept its card rows and card check. The failure is
// told, the drive asked about again, and its record stays as it was.
TEST_F(Roles, ATakeUpWhoseRecordCannotBeReadKeepsTheRecordAndIsTold) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = answeredCard(drive);
    beforeStart = [](AppModel::Setup& setup) {
        setup.takeUpRead = [](const QString&) { throw Catalog::CatalogError(QStringLiteral("disk I/O error")); };
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(cardValue(m.card(id), &CardSession::check1)) << "checked as a card";
    const DriveRecord known = *m.catalog().drive(id);
    ASSERT_GT(known.filesTotal, 0);
    const size_t rows = m.catalog().files(id).size();

    ASSERT_TRUE(finished(m.roleKeeping().assign(DriveRole::working, workingAnswer(id, drive))));
    ASSERT_TRUE(finished(m.idle()));
    const std::optional<DriveRecord> now = m.catalog().drive(id);
    ASSERT_TRUE(now);
    EXPECT_EQ(now->role, DriveRole::card);
    EXPECT_EQ(now->filesTotal, known.filesTotal) << "the counts were written blank";
    EXPECT_EQ(now->filesHashed, known.filesHashed);
    EXPECT_EQ(now->added, known.added);
    EXPECT_EQ(m.catalog().files(id).size(), rows);
    EXPECT_EQ(m.catalog().setting(RoleKeeping::cardAnswerKey(id)), QString("1"));
    EXPECT_TRUE(cardValue(m.card(id), &CardSession::check1)) << "its card check went";
    const std::optional<QString> told = m.messages().sentence();
    EXPECT_TRUE(told && told->contains("disk I/O error")) << (told ? told->toStdString() : "nothing told");
    ASSERT_TRUE(m.roleQuestions().asked()) << "not asked again";
    EXPECT_EQ(m.roleQuestions().asked()->id, id);
}

// A fingerprint stored while a known drive is taken up, between the read of
// its record and its write, is still counted once the record is written: its
// page does not go back to fewer files fingerprinted until it is read again.
TEST_F(Roles, ATakeUpKeepsTheCountsWrittenWhileItRuns) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = catalogued(drive, DriveRole::working);
    const auto between = seamFilledLater(&AppModel::Setup::takeUpRead);  // filled in while the model is idle
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(finished(m.gettingToKnow().done(), 30000));
    stopWatchingDrive(m, id);
    ASSERT_TRUE(finished(m.idle()));
    const FileRecord file = m.catalog().files(id).at(0);
    m.catalog().clearHash(id, file.path);
    const int64_t hashed = m.catalog().drive(id)->filesHashed;
    ASSERT_LT(hashed, m.catalog().drive(id)->filesTotal);

    // The fingerprint is stored on a thread of its own while the take-up has
    // read the record; the take-up goes on once it is stored, or waits for the
    // catalog the take-up holds.
    QSemaphore underWay;
    std::thread writer;
    Catalog& catalog = m.catalog();
    catalog.setWaitingHook([&underWay] {
        if (fingerprinting) underWay.release();
    });
    *between = [&](const QString&) {
        writer = std::thread([&] {
            fingerprinting = true;
            catalog.setHash(id, file.path, QStringLiteral("00112233445566778899aabbccddeeff"), Date::now());
            underWay.release();
        });
        underWay.tryAcquire(1, 60000);
    };
    HeldJob turn;  // the drive's read the take-up starts waits, so it does not count the files again
    m.addToChain([&turn] { return turn.future(); });
    const bool taken = finished(m.roleKeeping().assign(DriveRole::working, workingAnswer(id, drive)));
    if (writer.joinable()) writer.join();
    *between = {};
    catalog.setWaitingHook({});
    EXPECT_TRUE(taken);
    EXPECT_EQ(m.catalog().drive(id)->filesHashed, hashed + 1) << "the fingerprint stored meanwhile was uncounted";
    turn.release();
    ASSERT_TRUE(finished(m.idle()));
}

// Only a working drive's files are watched: a plugged-in working drive made a
// backup drive or set to Ignore, or forgotten, is watched no more.
TEST_F(Roles, AWorkingDriveNoMoreIsWatchedNoMore) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = catalogued(drive, DriveRole::working);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const struct {
        const char* name;
        std::function<void()> change;
    } cases[] = {
        {"made a backup drive", [&] { m.roleKeeping().setRole(*m.drive(id), DriveRole::backup); }},
        {"set to Ignore", [&] { m.roleKeeping().setRole(*m.drive(id), DriveRole::ignore); }},
        {"forgotten", [&] { m.roleKeeping().remove(*m.drive(id)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        m.roleKeeping().setRole(*m.drive(id), DriveRole::working);
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_TRUE(runUntil([&] { return pluggedSays(m, id, &DriveSession::watched); }));
        c.change();
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_FALSE(pluggedSays(m, id, &DriveSession::watched));
        if (!m.drive(id)) {
            ASSERT_TRUE(m.roleQuestions().asked()) << "met again as new";
            ASSERT_TRUE(finished(m.roleKeeping().assign(DriveRole::working, *m.roleQuestions().asked())));
            ASSERT_TRUE(finished(m.idle()));
        }
    }
}

// A working drive given another role while its read waits for its turn or
// walks the drive keeps that role once the read ends, and is neither watched
// nor got to know as a working drive.
TEST_F(Roles, ARoleChangedDuringTheWorkingReadOutlastsTheRead) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = catalogued(drive, DriveRole::working);
    // Set only while no read of the drive runs.
    const auto walked = seamFilledLater(&AppModel::Setup::workingWalked);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const DriveRole roles[] = {DriveRole::backup, DriveRole::ignore, DriveRole::card};
    for (const bool walking : {false, true}) {
        for (const DriveRole role : roles) {
            SCOPED_TRACE(std::string(walking ? "walking, " : "waiting its turn, ") +
                         DriveRoles::text(role).toStdString());
            m.roleKeeping().setRole(*m.drive(id), DriveRole::working);
            ASSERT_TRUE(finished(m.idle()));
            HeldJob turn;
            const auto walk = HeldStep::atFirst(*walked);
            const auto goOn = qScopeGuard([&] {
                turn.release();
                walk->goOn.release();
            });
            if (!walking) m.addToChain([&turn] { return turn.future(); });
            pluggedSession(m, id).checkAgain();
            if (walking) {
                ASSERT_TRUE(runUntil([&] { return walk->reached.tryAcquire(); }, 30000));
            }
            const int64_t runs = pluggedSays(m, id, &DriveSession::knowRuns);
            m.roleKeeping().changeRole(*m.drive(id), role);
            ASSERT_TRUE(runUntil([&] { return m.drive(id) && m.drive(id)->role == role; }));
            turn.release();
            walk->goOn.release();
            ASSERT_TRUE(finished(m.idle(), 30000));
            *walked = nullptr;
            ASSERT_TRUE(m.drive(id));
            EXPECT_EQ(m.drive(id)->role, role) << "the read wrote its role over the new one";
            EXPECT_FALSE(pluggedSays(m, id, &DriveSession::watched));
            EXPECT_EQ(pluggedSays(m, id, &DriveSession::knowRuns), runs);
        }
    }
}

// A plugged-in volume that was never judged (no classification) and has a
// camera's folders at its top: the drive menus learn it from a look taken off
// the GUI thread once the drives were read again, not from the volume itself.
TEST_F(Roles, AnUnjudgedVolumeIsLookedAtOffTheGUIThread) {
    MountedVolume volume(space.volumeRoot(), "FAKE-ODD");
    REQUIRE_VOLUME(volume);
    const QString id = catalogued(volume, DriveRole::ignore);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.driveList().isMounted(*m.drive(id)));
    EXPECT_FALSE(pluggedSays(m, id, &DriveSession::looksLikeCardBecause));
    StandInDrives::classifications(m).erase(id);
    ASSERT_TRUE(QDir().mkpath(volume.mountPoint() + "/DCIM/100CANON"));

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        EXPECT_FALSE(pluggedSays(m, id, &DriveSession::looksLikeCardBecause)) << "not looked at yet";
    }
    m.refreshSoon();
    ASSERT_TRUE(finished(m.idle()));
    {
        const CatalogThreadGuard::Forbid noCatalog;
        EXPECT_EQ(pluggedSays(m, id, &DriveSession::looksLikeCardBecause), CardReason::hasCameraFolders);
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the menus' question read the catalog on the GUI thread";
}

// A look at whether a volume is a card, taken before the volume was judged
// and landing after, gives way to the judgement: it is not kept, so once the
// judgement is gone the volume is looked at again, as it is now.
TEST_F(Roles, ALookTakenBeforeTheJudgementIsNotKept) {
    MountedVolume volume(space.volumeRoot(), "FAKE-ODD");
    REQUIRE_VOLUME(volume);
    const QString id = catalogued(volume, DriveRole::ignore);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    StandInDrives::classifications(m).erase(id);
    // The next look at the volume's hardware off the GUI thread waits: the card look the refresh asks for.
    QSemaphore lookGoes;
    std::atomic<bool> held = false;
    const auto letGo = qScopeGuard([&] { lookGoes.release(1000); });
    facts->answerHardware([&, point = volume.mountPoint()](const QString& mount) -> std::optional<VolumeHardware> {
        if (mount == point && QThread::currentThread() != qApp->thread() && !held.exchange(true)) lookGoes.acquire();
        return std::nullopt;
    });
    m.refreshSoon();
    ASSERT_TRUE(runUntil([&] { return held.load(); }));
    // Judged meanwhile: the volume is seen again.
    const AppModel::Task seen = m.volumeJudging().seen(volume.mountPoint(), true);
    ASSERT_TRUE(finished(seen));
    ASSERT_TRUE(pluggedValue(m.plugged(id), &DriveSession::classification));
    lookGoes.release(1000);
    ASSERT_TRUE(finished(m.idle()));

    StandInDrives::classifications(m).erase(id);
    ASSERT_TRUE(QDir().mkpath(volume.mountPoint() + "/DCIM/100CANON"));
    m.refreshSoon();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(pluggedSays(m, id, &DriveSession::looksLikeCardBecause), CardReason::hasCameraFolders);
}

// The backup set-up is offered until it was closed once: offering it and
// closing it read and write no catalog on the GUI thread, and a model started
// again keeps the closing.
TEST_F(Roles, TheBackupSetUpIsOfferedUntilClosedOnce) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "B1", "FAKE-Back", DriveRole::backup);
    }
    AppModel& m = start();
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.offerBackupSetup("B1");
        EXPECT_TRUE(m.backupSetupOffer().shown());
        m.backupSetupOffer().finish();
        EXPECT_FALSE(m.backupSetupOffer().shown());
        m.offerBackupSetup("B1");
        EXPECT_FALSE(m.backupSetupOffer().shown()) << "closed once, it is not offered again";
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the offer read or wrote the catalog on the GUI thread";
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.catalog().setting("setup.backupsOffered"), QString("yes"));

    release();
    AppModel& again = start();
    again.offerBackupSetup("B1");
    EXPECT_FALSE(again.backupSetupOffer().shown()) << "the closing outlasts a start";
}

// The settings' list: backup, then ignored, then working drives, each by name in plain order.
TEST_F(Roles, TheSettingsDriveListOrder) {
    {
        Catalog c(space.catalogPath());
        catalogueDrive(c, "1", "FAKE-b", DriveRole::working);
        catalogueDrive(c, "2", "FAKE-A", DriveRole::working);
        catalogueDrive(c, "3", "FAKE-z", DriveRole::backup);
        catalogueDrive(c, "4", "FAKE-m", DriveRole::ignore);
        catalogueDrive(c, "5", "FAKE-c", DriveRole::card);
    }
    AppModel& m = start();
    QStringList names;
    for (const DriveRecord& d : m.roleKeeping().catalogued()) names << d.name;
    EXPECT_EQ(names, (QStringList{"FAKE-z", "FAKE-m", "FAKE-A", "FAKE-b"}));
}

// A plugged-in drive forgotten is met again as a new volume, without a pop-up;
// the copy target it was goes too once the catalog forgot it, even while its
// pick as the copy target still waits to be stored (it is not stored after).
TEST_F(Roles, AForgottenDriveIsMetAgainQuietly) {
    MountedVolume drive(space.volumeRoot(), "FAKE-DRIVE");
    REQUIRE_VOLUME(drive);
    const QString id = catalogued(drive, DriveRole::working);
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    QSemaphore writesGo;
    const auto letGo = qScopeGuard([&] { writesGo.release(1000); });
    const AppModel::Task held = m.writeSettingsLater([&](Catalog&) { writesGo.acquire(); });
    m.copyTargets().choose(id, std::nullopt);
    ASSERT_EQ(m.copyTargets().choice(), id);
    record->calls.clear();

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.roleKeeping().remove(*m.drive(id));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "forgetting the drive wrote the catalog on the GUI thread";
    ASSERT_TRUE(runUntil([&] { return !m.catalog().drive(id); }));
    EXPECT_TRUE(runUntil([&] { return !m.copyTargets().choice(); })) << "forgotten once the catalog forgot the drive";
    writesGo.release(1000);
    // Read again and met again off the GUI thread.
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.drive(id));
    EXPECT_FALSE(m.copyTargets().choice());
    EXPECT_FALSE(WorkingDrive::lastCopyTarget(m.catalog()));
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->id, id);
    EXPECT_TRUE(record->of("needsAttention").isEmpty());
}

}  // namespace
