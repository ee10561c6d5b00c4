#include "Harness.h"

#include "VeskarCore/Drives/PlugInNotes.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarModel/Backups/BackupRunner.h"
#include "VeskarModel/CopyTargets.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSemaphore>
#include <algorithm>
#include <atomic>
#include <memory>
#include <vector>

namespace {

class VolumeSeen : public ModelFixture {
protected:
    // A volume of the kind asked for, mounted in the space's volume root.
    std::unique_ptr<TestVolumes::Volume> mount(const QString& name, bool tmpfs = false) {
        TestVolumes::Volume::Options options;
        options.name = name;
        options.at = space.volumeRoot() + u'/' + name;
        return std::make_unique<TestVolumes::Volume>(tmpfs ? TestVolumes::Volume::Type::tmpfs
                                                           : TestVolumes::Volume::Type::ext4,
                                                     options);
    }
    // The calls of the work a volume started, with its id written "ID".
    QStringList work(const QString& id, const QString& mountPoint) const {
        QStringList out;
        for (const QString& call : record->calls) {
            if (!call.startsWith("needsAttention"))
                continue;
            QString c = call;
            c.replace(mountPoint, "MOUNT");
            if (!id.isEmpty()) c.replace(id, "ID");
            out << c;
        }
        return out;
    }
    // A card with one clip, its role answered, catalogued beside the working
    // drive (and the backup drive, when given); the card's id, or none when the clip could not be written.
    QString catalogueCardBeside(const MountedVolume& card, const MountedVolume& work, const QString& backupAt = {}) {
        QDir().mkpath(card.mountPoint() + "/DCIM/100TEST");
        QFile clip(card.mountPoint() + "/DCIM/100TEST/CLIP1.MOV");
        if (!clip.open(QIODevice::WriteOnly) || clip.write(QByteArray(4096, 'c')) != 4096) return {};
        clip.close();
        Catalog c(space.catalogPath());
        const QString id = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(id), "1");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
        if (!backupAt.isEmpty()) catalogueVolume(c, backupAt, DriveRole::backup);
        return id;
    }
    static QString lastNote(Catalog& catalog) {
        const QStringList notes = PlugInNotes::all(catalog);
        return notes.isEmpty() ? QString() : notes.last();
    }
};

// Every kind of volume and catalog state gets its note and its outcome: an
// entry among the other drives, the role question, or the work of its role.
TEST_F(VolumeSeen, EachKindOfVolumeGetsItsNoteAndOutcome) {
    const struct {
        const char* name;
        bool tmpfs = false;
        QString folder;                    // made at the top first
        std::optional<DriveRole> role;     // catalogued first
        QStringList settings;              // "key=value", "ID" replaced
        bool fresh = true;
        bool asleep = false;
        QString note;                      // the plug-in note's "what"
        QString other;                     // the other-drives note ("noid:" entries by mount)
        bool asked = false;
        QStringList work;
    } cases[] = {
        {.name = "checks off", .asleep = true, .note = "not looked at"},
        {.name = "no ID", .tmpfs = true, .note = "not checked", .other = "Can't be checked",
         .work = {"needsAttention noid:MOUNT"}},
        {.name = "no ID met again", .tmpfs = true, .fresh = false, .note = "not checked", .other = "Can't be checked"},
        {.name = "system backup", .folder = "Backups.backupdb", .note = "ignored", .other = "System backup drive"},
        {.name = "known working", .role = DriveRole::working, .note = "working drive",
         .work = {"watched"}},
        {.name = "known backup", .role = DriveRole::backup, .note = "backup drive"},
        {.name = "known ignored", .role = DriveRole::ignore, .note = "set to Ignore", .other = "Ignored"},
        {.name = "legacy choice", .settings = {"working.uuid=ID"}, .note = "working drive",
         .work = {"watched"}},
        {.name = "new card", .folder = "DCIM", .note = "card, checked", .work = {"needsAttention ID"}},
        {.name = "card set to ignore", .folder = "DCIM", .role = DriveRole::ignore, .note = "card, set to Ignore",
         .other = "Ignored"},
        {.name = "said to be a card", .role = DriveRole::card, .settings = {"card.answered.ID=1"},
         .note = "card, checked", .work = {"needsAttention ID"}},
        {.name = "a card that no longer looks like one", .role = DriveRole::card, .note = "new, asked what it is",
         .other = "New drive", .asked = true, .work = {"needsAttention ID"}},
        {.name = "new drive", .note = "new, asked what it is", .other = "New drive", .asked = true,
         .work = {"needsAttention ID"}},
        {.name = "new drive met again", .fresh = false, .note = "new, asked what it is", .other = "New drive",
         .asked = true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("FAKE-V%1").arg(n++);
        AppModel& m = start();
        // Start-up lists the volume roots off the GUI thread: a volume mounted
        // before that listing lands would be met there too, as a new drive
        // while its record is still being written.
        ASSERT_TRUE(finished(m.idle()));
        record->calls.clear();
        record->asleep = c.asleep;
        auto volume = mount(name, c.tmpfs);
        if (!volume->ok()) GTEST_SKIP() << volume->skipReason().toStdString();
        const QString point = volume->mountPoint();
        if (!c.folder.isEmpty()) { ASSERT_TRUE(QDir().mkpath(point + u'/' + c.folder)); }
        QString id;
        if (!c.tmpfs) id = ReadOnlyFile::volumeInfo(point).uuid;
        if (c.role) catalogueVolume(m.catalog(), point, *c.role);
        for (QString s : c.settings) {
            s.replace("ID", id);
            m.catalog().setSetting(s.section('=', 0, 0), s.section('=', 1));
        }
        // The drive's first busy line, as the model published it.
        std::optional<QString> busyWhenSeen;
        const QMetaObject::Connection seenBusy = QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
            if (f == AppModel::Field::busy && !busyWhenSeen && !id.isEmpty() && busyLine(m, id).has_value())
                busyWhenSeen = (*busyLine(m, id));
        });
        m.volumeJudging().seen(point, !c.fresh);
        ASSERT_TRUE(finished(m.idle()));
        QObject::disconnect(seenBusy);

        EXPECT_TRUE(lastNote(m.catalog()).contains(c.note)) << lastNote(m.catalog()).toStdString();
        const QString key = c.tmpfs ? "noid:" + point : id;
        const AppModel::OtherDrive* other = pluggedValue(m.plugged(key), &DriveSession::other);
        EXPECT_EQ(other ? other->note : QString(), c.other);
        if (c.tmpfs) {
            ASSERT_TRUE(other);
            EXPECT_EQ(other->detail, QString("Linux gives this card no ID number, so Veskar can't tell it apart "
                                                    "from other cards. Copy it in your file manager for now."));
        }
        EXPECT_EQ(m.roleQuestions().asked() && m.roleQuestions().asked()->id == id, c.asked);
        // A card is told of once the read of the drives asked since its check
        // has landed, which may be after the model's work ended: wait for the call.
        const auto calls = std::count_if(c.work.begin(), c.work.end(),
                                         [](const QString& w) { return w.startsWith("needsAttention"); });
        if (calls > 0) { EXPECT_TRUE(runUntil([&] { return work(id, point).size() >= calls; })); }
        QStringList got = work(id, point);
        // A working drive read to its end is watched.
        if (!id.isEmpty() && pluggedSays(m, id, &DriveSession::watched)) got << "watched";
        EXPECT_EQ(got, c.work);
        if (c.asleep) { EXPECT_FALSE(StandInDrives::anyDrive(m, &DriveSession::classification)); }
        // A card is read and checked to the end: its busy line goes and it is the last card.
        if (c.note == "card, checked") {
            EXPECT_FALSE(busyLine(m, id).has_value());
            EXPECT_EQ(m.lastCard(), id);
        }
        // A backup drive is read at once, outside the chain; the read takes it off the fresh mounts.
        const bool backupRead = c.note == "backup drive";
        if (backupRead) { EXPECT_EQ(busyWhenSeen, "Reading " + name + u'\u2026'); }
        if (c.settings.contains("working.uuid=ID")) { EXPECT_EQ(m.drive(id)->role, DriveRole::working); }
        // A drive stays fresh until its read has ended.
        const bool read = c.note == "card, checked" || c.note == "working drive";
        EXPECT_EQ(StandInDrives::freshMounts(m).contains(id), c.fresh && !id.isEmpty() && !c.asleep &&
                                                              c.note != "ignored" && !read && !backupRead);
        release();
    }
}

// A volume without an id that is unmounted leaves the other drives, though
// Linux keeps its mount folder; mounted there again, it is listed again.
TEST_F(VolumeSeen, AVolumeWithoutAnIdLeavesTheOtherDrivesOnceUnmounted) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    auto volume = mount("FAKE-NOID", true);
    if (!volume->ok()) GTEST_SKIP() << volume->skipReason().toStdString();
    const QString point = volume->mountPoint();
    const QString key = "noid:" + point;
    ASSERT_TRUE(finished(m.volumeJudging().seen(point, false)));
    ASSERT_TRUE(pluggedValue(m.plugged(key), &DriveSession::other));

    ASSERT_TRUE(volume->unmount());
    ASSERT_TRUE(QFileInfo(point).isDir()) << "the mount folder stays behind";
    emit events().unmounted(point);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(pluggedValue(m.plugged(key), &DriveSession::other)) << "listed after it was unmounted";

    auto again = mount("FAKE-NOID", true);
    ASSERT_TRUE(again->ok());
    ASSERT_EQ(again->mountPoint(), point);
    ASSERT_TRUE(finished(m.volumeJudging().seen(point, false)));
    const AppModel::OtherDrive* listed = pluggedValue(m.plugged(key), &DriveSession::other);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->note, "Can't be checked");
    // Still mounted, it stays listed whatever else goes.
    ASSERT_TRUE(finished(m.drivesGone()));
    EXPECT_TRUE(pluggedValue(m.plugged(key), &DriveSession::other));
}

// A volume unmounted from a folder that stays behind (mounted by hand, or
// under /mnt) takes its line among the other drives and its role question
// with it; a late notice while it is still mounted there takes nothing.
TEST_F(VolumeSeen, AVolumeUnmountedFromAFolderThatStaysLeavesItsLineAndQuestion) {
    const struct {
        const char* name;
        std::optional<DriveRole> role;  // catalogued first
        QString folder;                 // made at the top first
        QString other;                  // its line's note, none when it has no line
        bool asked = false;
    } cases[] = {
        {.name = "new drive", .other = "New drive", .asked = true},
        {.name = "system backup", .folder = "Backups.backupdb", .other = "System backup drive"},
        {.name = "known ignored", .role = DriveRole::ignore, .other = "Ignored"},
        {.name = "a working drive that looks like a card", .role = DriveRole::working, .folder = "DCIM", .asked = true},
        {.name = "a backup drive that looks like a card", .role = DriveRole::backup, .folder = "DCIM", .asked = true},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        auto volume = mount(QStringLiteral("FAKE-KEPT%1").arg(n++));
        if (!volume->ok()) GTEST_SKIP() << volume->skipReason().toStdString();
        const QString point = volume->mountPoint();
        if (!c.folder.isEmpty()) { ASSERT_TRUE(QDir().mkpath(point + u'/' + c.folder)); }
        const QString id = ReadOnlyFile::volumeInfo(point).uuid;
        if (c.role) catalogueVolume(m.catalog(), point, *c.role);
        auto note = [&] {
            const AppModel::OtherDrive* other = pluggedValue(m.plugged(id), &DriveSession::other);
            return other ? other->note : QString();
        };
        m.volumeJudging().seen(point, false);
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_EQ(note(), c.other);
        ASSERT_EQ(m.roleQuestions().holds(id), c.asked);

        emit events().unmounted(point);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(note(), c.other) << "a late notice while it is mounted";
        EXPECT_EQ(m.roleQuestions().holds(id), c.asked);

        ASSERT_TRUE(volume->unmount());
        ASSERT_TRUE(QFileInfo(point).isDir()) << "the mount folder stays behind";
        emit events().unmounted(point);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(note(), QString()) << "listed after it was unmounted";
        EXPECT_FALSE(m.roleQuestions().holds(id)) << "asked about after it was unmounted";
        release();
    }
}

// A volume unmounted while its look is still on its way: the look lands after
// the clean-up of the unmount, and leaves neither a line among the other drives
// nor a role question for a drive that is no longer there.
TEST_F(VolumeSeen, AVolumeGoneBeforeItsLookLandsLeavesNoQuestion) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    auto volume = mount("FAKE-BRIEF");
    if (!volume->ok()) GTEST_SKIP() << volume->skipReason().toStdString();
    const QString point = volume->mountPoint();
    const ReadOnlyFile::VolumeInfo info = ReadOnlyFile::volumeInfo(point);
    // The look reads the volume's facts, then waits until the test lets it go on.
    const auto reading = std::make_shared<QSemaphore>();
    const auto goOn = std::make_shared<QSemaphore>();
    const struct LetGo {
        std::shared_ptr<QSemaphore> held;
        ~LetGo() { held->release(1000); }  // a test that stopped early must not hold its model's end
    } letGo{goOn};
    facts->answerVolumes([=](const QString& path) -> std::optional<ReadOnlyFile::VolumeInfo> {
        if (path != point) return std::nullopt;
        reading->release();
        goOn->acquire();
        return info;
    });
    m.volumeJudging().seen(point, false);
    ASSERT_TRUE(reading->tryAcquire(1, 60000));
    facts->answerVolumes({});

    ASSERT_TRUE(volume->unmount());
    emit events().unmounted(point);
    ASSERT_TRUE(finished(m.drivesGone()));
    goOn->release();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.roleQuestions().holds(info.uuid)) << "asked about after it was unmounted";
    EXPECT_FALSE(pluggedValue(m.plugged(info.uuid), &DriveSession::other)) << "listed after it was unmounted";
    release();
}

// At start-up the volumes already mounted are looked at off the GUI thread:
// none is judged yet when the model has been made. Once the look lands a card
// is checked; one that lands after checks were switched off meanwhile only
// leaves its note.
TEST_F(VolumeSeen, StartUpLooksLandOnceReadOffTheGuiThread) {
    auto card = mount("FAKE-START");
    if (!card->ok()) GTEST_SKIP() << card->skipReason().toStdString();
    ASSERT_TRUE(QDir().mkpath(card->mountPoint() + "/DCIM"));
    const QString id = ReadOnlyFile::volumeInfo(card->mountPoint()).uuid;
    for (const bool offMeanwhile : {false, true}) {
        SCOPED_TRACE(offMeanwhile ? "checks switched off meanwhile" : "checks on");
        AppModel& m = start();
        EXPECT_FALSE(pluggedValue(m.plugged(id), &DriveSession::classification)) << "judged on the GUI thread while the model was made";
        record->asleep = offMeanwhile;
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ((pluggedValue(m.plugged(id), &DriveSession::classification) != nullptr), !offMeanwhile);
        EXPECT_TRUE(lastNote(m.catalog()).contains(offMeanwhile ? "not looked at" : "card, checked"))
            << lastNote(m.catalog()).toStdString();
        EXPECT_EQ(m.lastCard() == id, !offMeanwhile);
        release();
        record->asleep = false;
    }
}

// Two new drives one after the other: the first is asked about, the second
// waits, once, however often it is seen.
TEST_F(VolumeSeen, ASecondNewDriveWaitsItsTurnOnce) {
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));  // start-up's listing landed before the drives come
    auto first = mount("FAKE-FIRST");
    auto second = mount("FAKE-SECOND");
    if (!first->ok() || !second->ok()) GTEST_SKIP() << first->skipReason().toStdString();
    m.volumeJudging().seen(first->mountPoint(), false);
    m.volumeJudging().seen(second->mountPoint(), false);
    ASSERT_TRUE(finished(m.volumeJudging().seen(second->mountPoint(), true)));  // the looks land in order
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->mount, first->mountPoint());
    ASSERT_EQ(m.roleQuestions().waiting().size(), 1u);
    EXPECT_EQ(m.roleQuestions().waiting().front().mount, second->mountPoint());
}

// Two cards with one id: the second cancels the first's check, forgets it and
// pops up once; seen again, only a note. Taking one out re-reads the other as
// a fresh card.
TEST_F(VolumeSeen, TwinsAreNotCheckedUntilOneIsTakenOut) {
    const QString uuid = "3f2a1c4e-1111-4222-8333-944455566677";
    MountedVolume a(space.volumeRoot(), "FAKE-TWIN-A", uuid);
    MountedVolume b(space.volumeRoot(), "FAKE-TWIN-B", uuid);
    REQUIRE_VOLUME(a);
    REQUIRE_VOLUME(b);
    ASSERT_EQ(a.uuid, b.uuid);
    const QString id = a.uuid;
    ASSERT_TRUE(QDir().mkpath(a.mountPoint() + "/DCIM"));
    ASSERT_TRUE(QDir().mkpath(b.mountPoint() + "/DCIM"));
    AppModel& m = start();  // both seen at start-up: quietly
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.volumeMarks().twins().contains(id));
    EXPECT_TRUE(record->of("needsAttention").isEmpty());
    StandInDrives::twins(m).clear();
    record->calls.clear();

    HeldJob checking;
    m.openCard(id).setVerifyJob(checking.future());
    setCheck(m, id, Check1Result{});
    m.volumeJudging().seen(b.mountPoint(), false);
    ASSERT_TRUE(finished(m.volumeJudging().seen(a.mountPoint(), false)));
    EXPECT_TRUE(checking.future().isCanceled());
    EXPECT_FALSE(m.cards().values(&CardSession::verifyJob).contains(id));
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains(id)) << "the card's check is forgotten";
    EXPECT_EQ(record->of("needsAttention"), QStringList{"needsAttention twin:" + id});
    const AppModel::OtherDrive* twin = pluggedValue(m.plugged("twin:" + id), &DriveSession::other);
    ASSERT_TRUE(twin);
    EXPECT_EQ(twin->note, "Can't be checked");
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(m.lastCard()) << "no twin is read";
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains(id));

    const QString gone = b.mountPoint();
    ASSERT_TRUE(b.volume->unmount());
    emit events().unmounted(gone);
    ASSERT_TRUE(runUntil([&] { return !m.volumeMarks().twins().contains(id); }));
    EXPECT_FALSE(pluggedValue(m.plugged("twin:" + id), &DriveSession::other));
    ASSERT_TRUE(finished(m.idle()));
    // Read and announced as a fresh card.
    EXPECT_EQ(m.lastCard(), id);
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(id));
    EXPECT_EQ(record->of("needsAttention").last(), "needsAttention " + id);
}

// A card checked before its clone came, then one or both of them taken out:
// the twin's line goes with them; the one left is read again as a fresh card.
TEST_F(VolumeSeen, TwinsOfACheckedCardTakenOut) {
    for (const bool bothOut : {false, true}) {
        SCOPED_TRACE(bothOut ? "both taken out" : "the clone taken out");
        const QString uuid = bothOut ? "3f2a1c4e-7777-4222-8333-944455566677" : "3f2a1c4e-8888-4222-8333-944455566677";
        MountedVolume a(space.volumeRoot(), "FAKE-TWIN-A", uuid);
        REQUIRE_VOLUME(a);
        ASSERT_TRUE(QDir().mkpath(a.mountPoint() + "/DCIM/100TEST"));
        {
            Catalog c(space.catalogPath());
            c.setSetting(RoleKeeping::cardAnswerKey(catalogueVolume(c, a.mountPoint(), DriveRole::card).uuid), "1");
        }
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_EQ(m.lastCard(), a.uuid);
        MountedVolume b(space.volumeRoot(), "FAKE-TWIN-B", uuid);
        REQUIRE_VOLUME(b);
        ASSERT_EQ(a.uuid, b.uuid);
        emit events().mounted(b.mountPoint());
        ASSERT_TRUE(runUntil([&] { return m.volumeMarks().twins().contains(a.uuid); }, 30000));
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_TRUE(pluggedValue(m.plugged("twin:" + a.uuid), &DriveSession::other));
        ASSERT_FALSE(m.cards().values(&CardSession::check1).contains(a.uuid));
        record->calls.clear();

        std::vector<MountedVolume*> out{&b};
        if (bothOut) out.push_back(&a);
        for (MountedVolume* v : out) {
            const QString gone = v->mountPoint();
            ASSERT_TRUE(v->volume->unmount());
            emit events().unmounted(gone);
        }
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_FALSE(m.volumeMarks().twins().contains(a.uuid));
        EXPECT_FALSE(pluggedValue(m.plugged("twin:" + a.uuid), &DriveSession::other)) << "listed after it went";
        if (bothOut) {
            EXPECT_TRUE(record->of("needsAttention").isEmpty());
        } else {
            // Told of once the read of the drives asked since its check has landed.
            EXPECT_TRUE(runUntil([&] { return !record->of("needsAttention").isEmpty(); }));
            EXPECT_EQ(record->of("needsAttention"), QStringList{"needsAttention " + a.uuid});
            EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(a.uuid)) << "read and checked again";
        }
        release();
    }
}

// A card read that sees its card turn out a twin while it runs ends unchecked,
// and with it the busy line its scan set: no other read of the card comes.
TEST_F(VolumeSeen, ACardThatTurnsOutATwinWhileItIsReadKeepsNoBusyLine) {
    const QString uuid = "3f2a1c4e-2222-4222-8333-944455566677";
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    MountedVolume a(space.volumeRoot(), "FAKE-TWIN-A", uuid);
    REQUIRE_VOLUME(a);
    ASSERT_TRUE(QDir().mkpath(a.mountPoint() + "/DCIM/100TEST"));
    QFile clip(a.mountPoint() + "/DCIM/100TEST/CLIP1.MOV");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
    clip.write(QByteArray(4096, 'v'));
    clip.close();
    // Its read is held once it has walked the card.
    const auto hold = holdFirstWalk();
    emit events().mounted(a.mountPoint());
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 30000));

    MountedVolume b(space.volumeRoot(), "FAKE-TWIN-B", uuid);
    REQUIRE_VOLUME(b);
    ASSERT_EQ(a.uuid, b.uuid);
    ASSERT_TRUE(QDir().mkpath(b.mountPoint() + "/DCIM"));
    emit events().mounted(b.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m.volumeMarks().twins().contains(a.uuid); }, 30000));

    hold->goOn.release();
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(busyLine(m, a.uuid), std::nullopt) << "the busy line of the read that ended stays";
    EXPECT_FALSE(m.cards().values(&CardSession::check1).contains(a.uuid)) << "no twin is checked";
}

// A working drive and a backup drive each cloned (two volumes with one id),
// all four plugged in at start-up beside a card: which clone is the drive the
// catalog describes cannot be told, so neither counts as plugged in. No copy
// is planned to either, the card is checked as with its working drive
// unplugged, and no backup takes either.
TEST_F(VolumeSeen, ClonedDrivesAreNoTargetsNorBackups) {
    const QString workId = "3f2a1c4e-2222-4222-8333-944455566677";
    const QString vaultId = "3f2a1c4e-3333-4222-8333-944455566677";
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", workId);
    MountedVolume clone(space.volumeRoot(), "FAKE-WORK-CLONE", workId);
    MountedVolume vault(space.volumeRoot(), "FAKE-VAULT", vaultId);
    MountedVolume vaultClone(space.volumeRoot(), "FAKE-VAULT-CLONE", vaultId);
    for (MountedVolume* v : {&card, &work, &clone, &vault, &vaultClone}) REQUIRE_VOLUME(*v);
    ASSERT_EQ(work.uuid, clone.uuid);
    ASSERT_EQ(vault.uuid, vaultClone.uuid);
    const QString cardId = catalogueCardBeside(card, work, vault.mountPoint());
    ASSERT_FALSE(cardId.isEmpty());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.volumeMarks().twins().contains(workId));
    ASSERT_TRUE(m.volumeMarks().twins().contains(vaultId));

    EXPECT_FALSE(m.driveList().mountOf(workId));
    EXPECT_FALSE(m.driveList().mountOf(vaultId));
    EXPECT_TRUE(m.driveList().connectedWorking().empty());
    EXPECT_TRUE(m.driveList().backupMounts().empty());
    EXPECT_TRUE(m.copyTargets().pluggedTargets(cardId).empty());
    for (const Check1::Target& t : m.copyTargets().checkTargets(cardId)) EXPECT_FALSE(t.mount) << t.uuid.toStdString();
    ASSERT_TRUE(m.cards().value(cardId, &CardSession::check1));
    const QStringList* against = m.cards().value(cardId, &CardSession::checkedAgainst);
    ASSERT_TRUE(against);
    EXPECT_EQ(*against, QStringList{workId + u'~'}) << "checked against the working drive as one not plugged in";
    EXPECT_FALSE(m.cards().value(cardId, &CardSession::copyPlan)) << "no copy is planned to a clone";
    EXPECT_FALSE(m.backupRunner().target(workId));
    EXPECT_TRUE(m.backupRunner().cardTargets().empty());

    // Each clone pair is listed with a drive's words, not a card's.
    for (const QString& id : {workId, vaultId}) {
        const AppModel::OtherDrive* line = pluggedValue(m.plugged("twin:" + id), &DriveSession::other);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->note, "Can't be checked");
        EXPECT_EQ(line->detail, "Another drive with the same ID number is plugged in, so Veskar can't tell them apart "
                                "and copies to neither. Take one out and Veskar uses the other.");
    }
    EXPECT_TRUE(lastNote(m.catalog()).endsWith("another drive with the same ID number is plugged in"))
        << lastNote(m.catalog()).toStdString();
}

// Two volumes with one id that the catalog does not know: a pair of plain
// drives is listed with a drive's words, a pair with a camera's folders with a
// card's.
TEST_F(VolumeSeen, UnknownClonesAreListedByHowTheyLook) {
    struct Case {
        const char* uuid;
        bool cameraFolders;
        QString detail, why;
    };
    const Case cases[] = {
        {"3f2a1c4e-5555-4222-8333-944455566677", false,
         "Another drive with the same ID number is plugged in, so Veskar can't tell them apart and copies to neither. "
         "Take one out and Veskar uses the other.",
         "another drive with the same ID number is plugged in"},
        {"3f2a1c4e-6666-4222-8333-944455566677", true,
         "Another card with the same ID number is plugged in, so Veskar can't tell them apart. Take one out and "
         "Veskar checks the other.",
         "another card with the same ID number is plugged in"},
    };
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cameraFolders ? "camera folders" : "plain drive");
        MountedVolume a(space.volumeRoot(), "FAKE-PAIR-A", c.uuid);
        MountedVolume b(space.volumeRoot(), "FAKE-PAIR-B", c.uuid);
        REQUIRE_VOLUME(a);
        REQUIRE_VOLUME(b);
        ASSERT_EQ(a.uuid, b.uuid);
        if (c.cameraFolders) {
            ASSERT_TRUE(QDir().mkpath(a.mountPoint() + "/DCIM/100TEST"));
            ASSERT_TRUE(QDir().mkpath(b.mountPoint() + "/DCIM/100TEST"));
        }
        m.volumeJudging().seen(a.mountPoint(), false);
        ASSERT_TRUE(finished(m.volumeJudging().seen(b.mountPoint(), false)));
        ASSERT_TRUE(finished(m.idle()));
        ASSERT_TRUE(m.volumeMarks().twins().contains(a.uuid));
        const AppModel::OtherDrive* line = pluggedValue(m.plugged("twin:" + a.uuid), &DriveSession::other);
        ASSERT_TRUE(line);
        EXPECT_EQ(line->note, "Can't be checked");
        EXPECT_EQ(line->detail, c.detail);
        EXPECT_TRUE(lastNote(m.catalog()).endsWith(c.why)) << lastNote(m.catalog()).toStdString();
    }
}

// A clone of the working drive plugged in after the card was checked against
// the drive: the card is checked again as with its drive unplugged, and the
// drive counts again once the clone is taken out.
TEST_F(VolumeSeen, ACloneArrivingLaterTakesTheDriveOutOfTheCardsTargets) {
    const QString workId = "3f2a1c4e-4444-4222-8333-944455566677";
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", workId);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const QString cardId = catalogueCardBeside(card, work);
    ASSERT_FALSE(cardId.isEmpty());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const auto against = [&]() -> QStringList {
        const QStringList* key = m.cards().value(cardId, &CardSession::checkedAgainst);
        return key ? *key : QStringList{"none"};
    };
    ASSERT_EQ(against(), QStringList{workId});

    MountedVolume clone(space.volumeRoot(), "FAKE-WORK-CLONE", workId);
    REQUIRE_VOLUME(clone);
    ASSERT_TRUE(finished(m.volumeJudging().seen(clone.mountPoint(), false)));
    ASSERT_TRUE(m.volumeMarks().twins().contains(workId));
    ASSERT_TRUE(runUntil([&] { return against() == QStringList{workId + u'~'}; })) << against().join(' ').toStdString();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(m.copyTargets().pluggedTargets(cardId).empty());

    const QString gone = clone.mountPoint();
    ASSERT_TRUE(clone.volume->unmount());
    emit events().unmounted(gone);
    ASSERT_TRUE(runUntil([&] { return !m.volumeMarks().twins().contains(workId); }));
    ASSERT_TRUE(runUntil([&] { return against() == QStringList{workId}; })) << against().join(' ').toStdString();
}

// Checks switched off stop every watcher and job; switched on again, every
// volume is met again without a pop-up.
TEST_F(VolumeSeen, ChecksOffStopsEverythingOnAgainSeesEveryVolumeQuietly) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    QString id;
    {
        Catalog c(space.catalogPath());
        id = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    pluggedSession(m, id).watch(work.mountPoint());
    HeldJob settling, knowing;
    m.openCard("CARD").setVerifyJob(settling.future());
    m.openDrive(id).holdJob(DriveSession::Job::fingerprinting, knowing.future());
    m.openCard("CARD").setReading({1, 3});

    m.gone().stopAllWork();
    EXPECT_FALSE(StandInDrives::anyWatched(m));
    EXPECT_TRUE(settling.future().isCanceled());
    EXPECT_TRUE(knowing.future().isCanceled());
    EXPECT_TRUE(m.cards().values(&CardSession::reading).empty());

    auto fresh = mount("FAKE-NEW");
    ASSERT_TRUE(fresh->ok());
    record->calls.clear();
    m.rescanVolumes();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(m.roleQuestions().asked());
    EXPECT_EQ(m.roleQuestions().asked()->mount, fresh->mountPoint());
    EXPECT_TRUE(record->of("needsAttention").isEmpty());
    EXPECT_TRUE(pluggedSays(m, id, &DriveSession::watched)) << "read as a working drive to the end";
}

}  // namespace
