#include "CardWithLookAlikes.h"
#include "StalledDrive.h"
#include "VeskarCore/Files/Fingerprint.h"
#include "Support/LogCatcher.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarModel/Drives/DrivesGone.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <utility>

// Settling a card's look-alike files on the model's clock: how often its
// progress is published and the card checked again; and the working drive's
// changes, held while a card settles and spaced by the least interval between
// reads.

namespace {

constexpr int clipCount = 10;

class CardSettling : public CardWithLookAlikes {
protected:
    // A card of ten clips whose look-alikes are on the working drive; the
    // model started on the test's clock and quiet, the working drive no longer
    // watched (the tests play its changes).
    CardSettling() : CardWithLookAlikes(clipCount) {}

    AppModel& startQuiet() {
        AppModel& m = start([this] { return clock; });
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(finished(m.gettingToKnow().done(), 30000));
        EXPECT_TRUE(finished(m.idle(), 30000));
        stopWatchingDrive(m, workId);
        return m;
    }

    // Forgets every fingerprint of the card and its look-alikes, so the next
    // check settles them all again.
    void forgetFingerprints(AppModel& m) {
        for (const QString& drive : {cardId, workId})
            for (const FileRecord& f : m.catalog().files(drive)) m.catalog().clearHash(drive, f.path);
    }

    int readsOfWork() const { return record->of("volumeInfo").filter(work->mountPoint()).size(); }

    Date clock = Date::fromReference(1000000);
};

// Progress is published at most every 0.5 s of the model's clock and the card
// is checked again at most every 2 s, and always at the last file; then the
// settle ends and the card is checked once more. Here the clock moves on by
// a step each time progress is published ("rN": N files done, "c": the card
// checked again, "end": the settle's progress withdrawn).
TEST_F(CardSettling, ProgressAndRechecksFollowTheModelClock) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = startQuiet();
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    ASSERT_EQ(m.cards().values(&CardSession::check1).at(cardId).checkingCount(), 0) << "the first settle confirmed every look-alike";

    const struct {
        double step;
        QStringList steps;
    } cases[] = {
        {0, {"r0", "r1", "r10", "c", "end", "c"}},
        {0.3, {"r0", "r1", "r10", "c", "end", "c"}},
        {0.6, {"r0", "r1", "r2", "r3", "r4", "r5", "c", "r6", "r7", "r8", "r9", "c", "r10", "c", "end", "c"}},
        {2.5, {"r0", "r1", "r2", "c", "r3", "c", "r4", "c", "r5", "c", "r6", "c", "r7", "c", "r8", "c", "r9", "c",
               "r10", "c", "end", "c"}},
        // The clock set back (an hour at each report here): the waits count
        // afresh from then, so the progress and the card's status never stand
        // still until the clock has caught up.
        {-3600, {"r0", "r1", "r2", "c", "r3", "c", "r4", "c", "r5", "c", "r6", "c", "r7", "c", "r8", "c", "r9", "c",
                 "r10", "c", "end", "c"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.step);
        QStringList seen;
        bool settling = false;
        const QMetaObject::Connection watch = QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
            if (f == AppModel::Field::reading) {
                const auto reading = m.cards().values(&CardSession::reading).find(cardId);
                if (reading == m.cards().values(&CardSession::reading).end()) {
                    if (settling) seen << "end";
                    settling = false;
                    return;
                }
                settling = true;
                seen << "r" + QString::number(reading->second.done);
                if (reading->second.done > 0) clock = Date::fromReference(clock.sinceReference + c.step);
            } else if (f == AppModel::Field::check1 && (settling || !seen.isEmpty())) {
                seen << "c";
            }
        });
        forgetFingerprints(m);
        m.openCard(cardId).recheck();
        ASSERT_TRUE(finished(m.idle(), 30000));
        QObject::disconnect(watch);
        EXPECT_EQ(seen, c.steps);
        EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId).checkingCount(), 0);
    }
}

// Which files to settle is read off the GUI thread, and the settle is the
// card's job from the start: stopped meanwhile or the card's session ended,
// its list lands on nothing, and no progress is published after it.
TEST_F(CardSettling, ASettleStoppedWhileItsFilesAreListedPublishesNothing) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = startQuiet();
    const struct {
        const char* what;
        std::function<void()> meanwhile;
        bool settles;
    } cases[] = {
        {"left alone", [] {}, true},
        {"stopped", [&] { m.card(cardId)->stopSettling(); }, false},
        {"the card's session ended", [&] { m.endCardSession(cardId); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(finished(m.idle(), 30000));
        forgetFingerprints(m);
        int progress = 0;
        const QMetaObject::Connection watch = QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
            if (f == AppModel::Field::reading && m.cards().values(&CardSession::reading).contains(cardId)) ++progress;
        });
        const QFuture<bool> started = m.openCard(cardId).settle();
        EXPECT_FALSE(started.isFinished()) << "the files are listed off this thread";
        EXPECT_TRUE(m.cards().values(&CardSession::verifyJob).contains(cardId)) << "the settle is the card's job while listed";
        c.meanwhile();
        ASSERT_TRUE(runUntil([&] { return started.isFinished(); }, 30000));
        EXPECT_EQ(started.result(), c.settles);
        ASSERT_TRUE(finished(m.idle(), 30000));
        QObject::disconnect(watch);
        EXPECT_EQ(progress > 0, c.settles);
        EXPECT_FALSE(m.cards().values(&CardSession::reading).contains(cardId));
        EXPECT_TRUE(m.cards().values(&CardSession::verifyJob).empty());
        if (!m.cards().values(&CardSession::check1).contains(cardId)) {
            m.openCard(cardId).recheck();  // the next case starts from a checked card
            ASSERT_TRUE(finished(m.idle(), 30000));
        }
    }
}

// The largest files are settled first (a tie goes by path): when N files are
// done, exactly the N largest clips carry a fingerprint on the card.
TEST_F(CardSettling, TheLargestFilesSettleFirst) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    AppModel& m = startQuiet();
    auto hashedClips = [&] {
        QStringList names;
        for (const FileRecord& f : m.catalog().files(cardId))
            if (f.hash) names << QFileInfo(f.path).fileName();
        names.sort();
        return names;
    };
    QList<QStringList> seen;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::reading) return;
        const auto reading = m.cards().values(&CardSession::reading).find(cardId);
        if (reading == m.cards().values(&CardSession::reading).end() || reading->second.done == 0) return;
        seen << hashedClips();
        clock = Date::fromReference(clock.sinceReference + 0.6);  // every file publishes its progress
    });
    forgetFingerprints(m);
    m.openCard(cardId).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_EQ(seen.size(), clipCount);
    for (int n = 1; n <= clipCount; ++n) {
        QStringList largest;  // clip i is 20000 + i bytes
        for (int i = clipCount; i > clipCount - n; --i) largest << QStringLiteral("CLIP%1.MOV").arg(i);
        largest.sort();
        EXPECT_EQ(seen.at(n - 1), largest) << n << " files done";
    }
}

// A settle stopped while it reads a large clip (checked again, the card's
// session ended, the program quitting) ends its reads at their next chunk
// rather than reading the clip through: neither the card's clip nor its
// likely copy gets a fingerprint, and the stop is no failure passed over.
TEST_F(CardSettling, AStopEndsTheReadOfTheClipBeingSettled) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    // Far larger than the volumes: holes, read as zeros, for as long as a
    // large clip on a slow card takes.
    const qint64 size = qint64(8) << 30;
    for (const QString& path : {card->mountPoint() + "/DCIM/100TEST/BIG.MOV", work->mountPoint() + "/Copies/BIG.MOV"}) {
        QFile clip(path);
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly) && clip.resize(size)) << path.toStdString();
    }
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, card->mountPoint(), DriveRole::card);
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
    }
    AppModel& m = startQuiet();
    forgetFingerprints(m);
    LogCatcher logs;
    const QFuture<bool> started = m.openCard(cardId).settle();
    // The largest clip is read first.
    ASSERT_TRUE(runUntil([&] { return ReadOnlyFile::openFiles(card->mountPoint()) > 0; }, 30000));
    m.card(cardId)->stopSettling();
    ASSERT_TRUE(finished(m.idle(), 60000));
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated), 60000));
    EXPECT_TRUE(started.isFinished());
    EXPECT_EQ(ReadOnlyFile::openFiles(card->mountPoint()), 0);
    EXPECT_EQ(ReadOnlyFile::openFiles(work->mountPoint()), 0);
    EXPECT_FALSE(m.catalog().file(cardId, "DCIM/100TEST/BIG.MOV")->hash) << "the clip was read through after the stop";
    EXPECT_FALSE(m.catalog().file(workId, "Copies/BIG.MOV")->hash) << "its copy was read through after the stop";
    EXPECT_EQ(logs.count("veskar.model", QtWarningMsg, "passed over"), 0);
    EXPECT_EQ(logs.count("veskar.checks", QtWarningMsg, "passed over"), 0);

    // So does the program quitting while it reads: the model goes without
    // waiting for the clip to be read through.
    m.openCard(cardId).settle();
    ASSERT_TRUE(runUntil([&] { return ReadOnlyFile::openFiles(card->mountPoint()) > 0; }, 30000));
    release();
    EXPECT_EQ(ReadOnlyFile::openFiles(card->mountPoint()), 0);
    Catalog after(space.catalogPath());
    EXPECT_FALSE(after.file(cardId, "DCIM/100TEST/BIG.MOV")->hash) << "the clip was read through as the program quit";
}

// Whether the card and its drive are still there is looked at off the GUI
// thread before each file: a card that stops answering (its file system
// stalled) never holds the window, and once it answers the settle goes on.
TEST_F(CardSettling, ACardThatStopsAnsweringNeverHoldsTheGuiThread) {
    MountedVolume slow(space.volumeRoot(), "FAKE-SLOW", {}, 16, TestVolumes::Volume::Type::exfat);
    REQUIRE_VOLUME(slow);
    REQUIRE_VOLUME(*work);
    const QByteArray clip = bytes(30000, 77);
    write(slow.mountPoint() + "/DCIM/100TEST/SLOW.MOV", clip);
    write(work->mountPoint() + "/Copies/SLOW.MOV", clip);
    QString slowId;
    {
        Catalog c(space.catalogPath());
        slowId = catalogueVolume(c, slow.mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(slowId), "1");
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
    }
    AppModel& m = startQuiet();
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(slowId));
    for (const QString& drive : {slowId, workId})
        for (const FileRecord& f : m.catalog().files(drive)) m.catalog().clearHash(drive, f.path);
    ASSERT_TRUE(flushFileSystemOf(slow.mountPoint().toLocal8Bit().constData()));
    {
        StalledDrive stalled(slow.volume->fuseDaemon(), std::chrono::seconds(20));
        ASSERT_TRUE(stalled.stopped());
        m.openCard(slowId).settle();
        EXPECT_TRUE(runUntil([&] { return m.cards().values(&CardSession::reading).contains(slowId); }, 30000));
        EXPECT_FALSE(stalled.waited()) << "the GUI thread looked at the stalled card";
    }
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(m.catalog().file(slowId, "DCIM/100TEST/SLOW.MOV")->hash, Fingerprint::of(clip)) << "the settle did not go on";
}

// A settle that ends with look-alikes still undecided (here: the first file,
// whose fingerprints are lost again while the others settle) is run once more
// for them; the retry is spent once per card read, so what it leaves
// undecided stays so, with no third run.
TEST_F(CardSettling, AnUndecidedSettleIsRetriedOnce) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    const struct {
        int forgetInRuns;  // the runs in which the first file's fingerprints are lost again
        int runs;          // settle runs seen
        int undecided;     // look-alikes still being checked at the end
    } cases[] = {
        {1, 2, 0},  // the retry decides it
        {2, 2, 1},  // lost again in the retry: left undecided
    };
    const QString largest = QStringLiteral("CLIP%1.MOV").arg(clipCount);  // settled first
    for (const auto& c : cases) {
        SCOPED_TRACE(c.forgetInRuns);
        AppModel& m = startQuiet();
        auto forgetLargest = [&] {
            for (const QString& drive : {cardId, workId})
                for (const FileRecord& f : m.catalog().files(drive))
                    if (f.path.endsWith(largest)) m.catalog().clearHash(drive, f.path);
        };
        int runs = 0;
        QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
            if (f != AppModel::Field::reading) return;
            const auto reading = m.cards().values(&CardSession::reading).find(cardId);
            if (reading == m.cards().values(&CardSession::reading).end()) return;
            if (reading->second.done == 0) ++runs;
            if (reading->second.done == 1 && runs <= c.forgetInRuns) forgetLargest();
        });
        forgetFingerprints(m);
        m.openCard(cardId).recheck();
        ASSERT_TRUE(finished(m.idle(), 30000));  // idle waits for the retry to be decided
        ASSERT_TRUE(drained());
        ASSERT_TRUE(finished(m.idle(), 30000));
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId).checkingCount(), c.undecided);
        release();
    }
}

// Settling stopped while the end of its run looks at the card again (the card
// checked again, pulled out and put back, settled against other drives): the
// run is spent, and its end neither retries it nor reaches the card's state
// of now.
TEST_F(CardSettling, ASettleStoppedAtItsEndIsNotRetried) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    const QString largest = QStringLiteral("CLIP%1.MOV").arg(clipCount);  // settled first
    AppModel& m = startQuiet();
    int runs = 0;
    bool stopped = false;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::reading) return;
        const auto reading = m.cards().values(&CardSession::reading).find(cardId);
        if (reading == m.cards().values(&CardSession::reading).end()) {
            // The run's progress is withdrawn as its end begins: the stop comes then.
            if (runs == 1 && !std::exchange(stopped, true)) m.openCard(cardId).stopSettling();
            return;
        }
        if (reading->second.done == 0) ++runs;
        // Its largest clip is left undecided: a run that ends is retried once.
        if (reading->second.done == 1 && runs == 1)
            for (const QString& drive : {cardId, workId})
                for (const FileRecord& file : m.catalog().files(drive))
                    if (file.path.endsWith(largest)) m.catalog().clearHash(drive, file.path);
    });
    forgetFingerprints(m);
    m.openCard(cardId).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(drained());
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(stopped);
    EXPECT_EQ(runs, 1) << "the stopped run was retried";
    EXPECT_FALSE(m.cards().has(cardId, &CardSession::verifyJob));
    release();
}

// A change on the working drive while a card settles is held; once the
// settle has ended the drive is read again, once.
TEST_F(CardSettling, DriveChangesWaitForTheSettle) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    beforeStart = [](AppModel::Setup& setup) { setup.watchMinInterval = 0; };
    AppModel& m = startQuiet();
    logVolumeFacts(record);
    settlePace = 0.1;
    forgetFingerprints(m);
    record->calls.clear();
    // The drive's reads when the settle's progress is withdrawn, as it ends.
    int readsWhenSettled = -1;
    bool settling = false;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::reading) return;
        if (m.cards().values(&CardSession::reading).contains(cardId)) settling = true;
        else if (settling && readsWhenSettled < 0) readsWhenSettled = readsOfWork();
    });
    m.openCard(cardId).recheck();
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::reading).contains(cardId) && m.cards().values(&CardSession::reading).at(cardId).done >= 1; }, 30000));
    // A copy of the card stands in to hold the settle at its next file (a card
    // is never read by both at once) until the changes have been looked at.
    m.openCard(cardId).setCopying({});
    const int before = readsOfWork();
    ASSERT_TRUE(m.plugged(workId));
    m.plugged(workId)->filesChanged();
    m.plugged(workId)->filesChanged();
    ASSERT_TRUE(drained());
    ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
    EXPECT_EQ(readsOfWork(), before) << "not read while the card settles";
    ASSERT_TRUE(m.cards().values(&CardSession::reading).contains(cardId)) << "the settle still runs";
    dropCardValue(m, cardId, &CardSession::dropCopying);
    ASSERT_TRUE(runUntil([&] { return readsOfWork() > before; }, 30000)) << "read once the settle ended";
    EXPECT_EQ(readsWhenSettled, before);
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(readsOfWork(), before + 1);
}

// Changes on the working drive are read at most once per least interval of
// the model's clock: a change long after the last read is read at once, one
// soon after waits for the rest of the interval; changes that arrive while a
// read waits add none. The interval is a minute, so no load lets a wait pass
// before it is looked at; the test then passes it at once.
TEST_F(CardSettling, DriveReadsAreSpacedOnTheModelClock) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    beforeStart = [](AppModel::Setup& setup) { setup.watchMinInterval = 60.0; };
    AppModel& m = startQuiet();
    logVolumeFacts(record);
    record->calls.clear();
    ASSERT_TRUE(m.plugged(workId));
    clock = Date::fromReference(clock.sinceReference + 300.0);  // long after the drive's first read
    m.plugged(workId)->filesChanged();
    ASSERT_TRUE(runUntil([&] { return readsOfWork() == 1; })) << "the first change is read at once";
    ASSERT_TRUE(finished(m.idle(), 30000));

    const struct {
        double since;  // model seconds since the last read
        double waits;  // the rest of the interval the read waits for (0: none)
    } cases[] = {
        {300.0, 0},
        {12.0, 48.0},
        {60.0, 0},
        // The clock set back an hour since the last read: it waits the
        // interval, not the hour as well.
        {-3600.0, 60.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.since);
        clock = Date::fromReference(clock.sinceReference + c.since);
        const int before = readsOfWork();
        ASSERT_TRUE(m.plugged(workId));
        m.plugged(workId)->filesChanged();
        m.plugged(workId)->filesChanged();
        // A read at once is asked for on the next turn; it has been read once that
        // turn and the chain it joined are over. One that waits has not been asked
        // for by then: those few turns are far shorter than the interval's rest.
        ASSERT_TRUE(drained());
        ASSERT_TRUE(finished(m.idle(), 30000) && drained());
        if (c.waits > 0) {
            EXPECT_EQ(readsOfWork(), before) << "too soon after the last read";
            QTimer* wait = m.plugged(workId)->findChild<QTimer*>(QStringLiteral("read after a change"));
            ASSERT_TRUE(wait && wait->isActive());
            EXPECT_NEAR(wait->remainingTime() / 1000.0, c.waits, 10.0);
            wait->start(0);  // the rest of the interval, over at once
            ASSERT_TRUE(runUntil([&] { return readsOfWork() > before; })) << "read once the interval is over";
        } else {
            EXPECT_EQ(readsOfWork(), before + 1) << "read at once";
        }
        ASSERT_TRUE(finished(m.idle(), 30000));
        EXPECT_EQ(readsOfWork(), before + 1) << "one read for the changes together";
    }
}

}  // namespace

// A card settling against its working drive when the drive is ejected: the
// settle stops (its reads of the leaving drive would fail, and each file would
// pass for one whose copy cannot be read), and checks the card again once the
// drive stayed, or against what is left once it went. A settle begun while the
// drive is being ejected waits the same way. No file is ever marked as one
// whose copy cannot be checked.
class SettleAcrossAnEject : public CardSettling {
protected:
    // The settle under way, a file done and held before the next however long
    // the eject takes; then the drive's eject refused.
    void settleThenRefuseTheEject() {
        AppModel& m = startSettlingSlowly();
        holdAfterAFile = true;
        m.openCard(cardId).recheck();
        ASSERT_TRUE(runUntil([&] { return doneOfSettle(m) >= 1; }, 30000));
        ASSERT_NO_FATAL_FAILURE(refuseTheEject(m));
        EXPECT_FALSE(m.cards().has(cardId, &CardSession::verifyJob)) << "the settle goes on reading the drive being ejected";
        ASSERT_TRUE(runUntil([&] { return doneOfSettle(m) < 0; }, 30000));
        EXPECT_LT(settledCopies(m), clipCount) << "the settle ran to its end before the eject stopped it";
        holdAfterAFile = false;
        ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
        expectNoneUncheckable(m);
    }

    // The drive's eject refused first; then the card is checked again, which settles it.
    void refuseTheEjectThenSettle() {
        AppModel& m = startSettlingSlowly();
        ASSERT_NO_FATAL_FAILURE(refuseTheEject(m));
        m.openCard(cardId).recheck();
        // The chain's next job runs once the check (and the settle it starts) has.
        ASSERT_TRUE(finished(m.addToChain([] { return Tasks::done(); }), 30000));
        EXPECT_FALSE(m.cards().has(cardId, &CardSession::verifyJob)) << "the settle reads the drive being ejected";
        // What such a settle would have marked shows once it is over.
        ASSERT_TRUE(runUntil([&] { return !m.cards().has(cardId, &CardSession::verifyJob); }, 30000));
        ASSERT_TRUE(poolIdle(m.pool(AppModel::Pool::userInitiated)) && drained());
        EXPECT_EQ(doneOfSettle(m), -1);
        expectNoneUncheckable(m);
    }

    // The eject's follow-up waits longer than any test: the let-go is held
    // until the test takes the drive back. Each file a settle reads waits
    // settlePace; while holdAfterAFile is set, one after a file was done waits
    // longer than any test (the wait is asked as each file starts).
    AppModel& startSettlingSlowly() {
        beforeStart = [this](AppModel::Setup& setup) {
            setup.ejectFollowUpSeconds = 3600;
            setup.settlePace = [this] { return holdAfterAFile && doneOfSettle(model()) >= 1 ? 3600.0 : settlePace; };
        };
        AppModel& m = startQuiet();
        settlePace = 0.2;
        forgetFingerprints(m);
        return m;
    }

    // Refused, as a file on the drive is held open for writing.
    void refuseTheEject(AppModel& m) {
        {
            QFile busy(work->mountPoint() + "/open.MOV");
            ASSERT_TRUE(busy.open(QIODevice::WriteOnly));
            ASSERT_TRUE(finished(m.plugged(workId)->eject(), 20000));
        }
        ASSERT_EQ(m.messages().sentence(), "Couldn't eject FAKE-WORK: Device or resource busy");
        ASSERT_TRUE(m.stopFlags().shouldStop(workId));
        m.messages().dismiss();
    }

    // The drive stays: taken back, the card settles again, whole.
    void takeBackAndSettleWhole() {
        AppModel& m = model();
        m.gone().setFollowUp(0.1, {});
        ASSERT_TRUE(finished(m.volumeWillUnmount(work->mountPoint())));
        ASSERT_TRUE(runUntil([&] { return !m.stopFlags().shouldStop(workId); })) << "taken back";
        ASSERT_TRUE(runUntil([&] { return doneOfSettle(m) >= 0; }, 30000)) << "settles again";
        ASSERT_TRUE(finished(m.idle(), 60000));
        expectNoneUncheckable(m);
        EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId).checkingCount(), 0);
        EXPECT_EQ(settledCopies(m), clipCount);
    }

    // How many of the card's copies on the working drive have a fingerprint.
    int settledCopies(AppModel& m) const {
        int n = 0;
        for (const FileRecord& f : m.catalog().files(workId))
            if (f.path.startsWith("Copies/") && f.hash) ++n;
        return n;
    }

    // The drive is ejected again and goes: nothing of the settle lands.
    void ejectAndMarkNothing() {
        AppModel& m = model();
        ASSERT_TRUE(finished(m.plugged(workId)->eject(), 20000));
        ASSERT_TRUE(runUntil([&] { return !mountedAt(m, workId); }));
        ASSERT_TRUE(finished(m.gone().letGoOver(workId), 30000));
        // What the let-go's end set off has landed, and what it started has run.
        ASSERT_TRUE(finished(m.idle(), 60000) && drained());
        ASSERT_TRUE(finished(m.idle(), 60000));
        expectNoneUncheckable(m);
        EXPECT_EQ(doneOfSettle(m), -1);
    }

    // How many files the card's settle has done; -1 when it does not settle.
    qsizetype doneOfSettle(AppModel& m) const {
        const auto reading = m.cards().values(&CardSession::reading).find(cardId);
        return reading == m.cards().values(&CardSession::reading).end() ? -1 : reading->second.done;
    }

    void expectNoneUncheckable(AppModel& m) const {
        const auto uncheckable = m.cards().value(cardId, &CardSession::uncheckable);
        EXPECT_TRUE(!uncheckable || uncheckable->isEmpty())
            << QStringList(uncheckable->values()).join(", ").toStdString();
    }

    bool holdAfterAFile = false;
};

TEST_F(SettleAcrossAnEject, SettlesAgainOnceTheDriveStays) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NO_FATAL_FAILURE(settleThenRefuseTheEject());
    takeBackAndSettleWhole();
}

TEST_F(SettleAcrossAnEject, MarksNothingOnceTheDriveWent) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NO_FATAL_FAILURE(settleThenRefuseTheEject());
    ejectAndMarkNothing();
}

TEST_F(SettleAcrossAnEject, BegunDuringTheEjectSettlesOnceTheDriveStays) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NO_FATAL_FAILURE(refuseTheEjectThenSettle());
    takeBackAndSettleWhole();
}

TEST_F(SettleAcrossAnEject, BegunDuringTheEjectMarksNothingOnceTheDriveWent) {
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    ASSERT_NO_FATAL_FAILURE(refuseTheEjectThenSettle());
    ejectAndMarkNothing();
}
