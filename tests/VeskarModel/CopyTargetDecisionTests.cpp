// The working drive the model decides a checked card goes to, from what the
// drives hold, and a decision made for an earlier state. Real volumes, real
// catalog.
#include "Shoots.h"

#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarModel/CardSummary.h"

#include <QSemaphore>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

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
        // The card's files not fingerprinted yet: the copies on B only look
        // like them when the card is first checked, whatever B's own
        // fingerprints are by then, so the copy target is decided.
        DriveScanner::Options cardRead;
        cardRead.role = DriveRole::card;
        cardRead.fingerprintCard = false;
        DriveScanner(c).scan(cardVolume->mountPoint(), cardRead);
        c.setRole(cardVolume->uuid, DriveRole::card);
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

// A working drive mounted read-only cannot take the copy, whatever it holds: a
// project of the card's day there does not make it the target, a writable
// drive is chosen instead; left as the only working drive, the card's copy says
// why nothing can be copied there and the card is not called safe.
TEST_F(Targets, ADriveMountedReadOnlyIsNeverChosenAndSaysWhy) {
    const QString launch = project(drives[0]->mountPoint(), cardDay, "Launch");
    ASSERT_EQ(::mount(nullptr, drives[0]->mountPoint().toLocal8Bit().constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0)
        << std::strerror(errno);
    AppModel& m = startAndPlug();
    ASSERT_TRUE(m.cards().values(&CardSession::cardTarget).contains(card));
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(card).uuid, ids[1]);
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(card).targetUUID, ids[1]);
    const auto answer = decide(m);
    ASSERT_TRUE(landed(answer));
    EXPECT_EQ(answerOf(answer), ids[1]);

    drives[1].reset();
    drives[2].reset();
    ASSERT_TRUE(finished(m.refreshOffThread()));
    m.card(card)->recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    const Check1Result result = m.cards().values(&CardSession::check1).at(card);
    EXPECT_EQ(result.targetUUID, ids[0]);
    EXPECT_GT(result.redCount(), 0);
    for (const Check1Result::Group& g : result.groups)  // the card's files are meant for the project there
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, card, ids[0], g), launch);
    m.card(card)->recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    m.card(card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.messages().sentence().has_value(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_TRUE(m.messages().sentence()->contains(
        "Veskar can't write to FAKE-A: it's mounted read-only, so nothing can be copied there."))
        << m.messages().sentence()->toStdString();
    EXPECT_FALSE(m.cards().has(card, &CardSession::copying));
    EXPECT_NE(Summary::cardHeadline(askCard(m.card(card), &CardSession::verdict).value(),
                                    m.cards().values(&CardSession::check1).at(card)),
              QString("Safe to format"));
}

}  // namespace
