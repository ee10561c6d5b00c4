#include "CardFaults.h"
#include "CopyGate.h"
#include "TwoCardsToOneDrive.h"

#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/LastCheck.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>

// A card's check rests on what the card and its drives hold now: not on rows
// a card read has yet to replace, nor on a drive it no longer watches, nor on
// a role the drive no longer has.

// A card copied in full, taken out, formatted and shot again comes back while
// its read waits its turn and the working drive is read meanwhile. Until the
// card's own read has listed what is on it now, the catalog holds what it held
// last time, all of it copied: no check may call it safe from those rows.
TEST_F(CardFaults, ACardBackWithNewClipsIsNotSafeBeforeItsReadListsThem) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_NO_FATAL_FAILURE(copyAndPullOut(card, s.card));

    // Formatted in the camera and shot again: new clips under the same names.
    ASSERT_TRUE(card.volume->remount());
    for (int i = 1; i <= 3; ++i)
        write(card.mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i), bytes(clipSize, quint32(10 + i)));

    // The card's read waits behind a job the test holds; the drive is read first.
    QPromise<void> ahead;
    ahead.start();
    m().addToChain([&] { return ahead.future(); });
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return busyLine(m(), s.card) == QString("Waiting\u2026"); }, 30000));
    ASSERT_TRUE(finished(m().scanVolume(s.work, work.mountPoint(), DriveRole::working, false), 30000));
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe)
        << "checked from what the card held before it was formatted";

    ahead.finish();
    ASSERT_TRUE(runUntil([&] { return !busyLine(m(), s.card).has_value(); }, 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    expectNotSafe(s.card, 3, "every new clip is still to copy");
}

// A card read still under way when its card is pulled out, changed and put
// back at the same place: the scan goes on over what it walked before, but
// its end is no read of the card put back. That card waits for its own read
// to list it and is never checked, called safe or announced from the rows of
// before meanwhile.
TEST_F(CardFaults, AReadOfACardPulledAndPutBackMeanwhileNeverChecksTheCardPutBack) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_NO_FATAL_FAILURE(copyAndPullOut(card, s.card));

    // Put back: its read is held once it has walked the card.
    const auto hold = holdFirstWalk();
    ASSERT_TRUE(card.volume->remount());
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 30000));

    // Pulled out again meanwhile, a clip shot on it, and put back at the same place.
    ASSERT_TRUE(pullOutAndRemount(card, s.card));
    write(card.mountPoint() + "/DCIM/100TEST/CLIP4.MOV", bytes(clipSize, 4));
    bool aheadStarted = false;
    QPromise<void> ahead;
    ahead.start();
    m().addToChain([&] {
        aheadStarted = true;
        return ahead.future();
    });
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return askCard(m().card(s.card), &CardSession::awaitsListing); }, 30000));

    // The read of before ends; the card put back still waits behind the held job.
    hold->goOn.release();
    ASSERT_TRUE(runUntil([&] { return aheadStarted; }, 30000));
    EXPECT_TRUE(askCard(m().card(s.card), &CardSession::awaitsListing)) << "its own read has not listed it";
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe)
        << "checked from what the read of before walked";

    ahead.finish();
    ASSERT_TRUE(finished(m().idle(), 30000));
    expectNotSafe(s.card, 1, "only the clip shot since is red");
}

// The same once the read of before has listed the card and is about to check
// it: it ends unchecked and leaves the card put back to its own read, which
// tells the user of it, once.
TEST_F(CardFaults, ACardPutBackWhileTheReadOfBeforeChecksIsToldOfByItsOwnRead) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    int notes = 0;
    m().hooks().notifications.notify = [&](const QString&, const QString&, const QString&) { ++notes; };
    ASSERT_TRUE(pullOut(card.mountPoint()));
    emit events().unmounted(card.mountPoint());
    ASSERT_TRUE(finished(m().idle(), 30000));

    // Put back: its read is held once it has listed the card.
    const auto hold = holdFirstListing();
    ASSERT_TRUE(card.volume->remount());
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 30000));

    // Pulled out again meanwhile and put back at the same place.
    ASSERT_TRUE(pullOutAndRemount(card, s.card));
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return askCard(m().card(s.card), &CardSession::awaitsListing); }, 30000));

    hold->goOn.release();
    ASSERT_TRUE(runUntil([&] { return hold->times.load() >= 2; }, 30000)) << "the card put back is read";
    ASSERT_TRUE(finished(m().idle(), 30000));
    ASSERT_TRUE(runUntil([&] { return notes > 0; }, 30000)) << "the card put back is never told of";
    EXPECT_EQ(notes, 1);
}

// A card check that fails while the working drive is read (the card's row went
// from the catalog just as the drive's read landed): the failure is shown, and
// the drive is still watched, so its later changes are seen and no card keeps
// a verdict the drive no longer backs.
TEST_F(CardFaults, ACardCheckThatFailsDuringADriveReadStillLeavesTheDriveWatched) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_TRUE(pluggedSays(m(), s.work, &DriveSession::watched));
    stopWatchingDrive(m(), s.work);
    m().messages().dismiss();

    // The first refresh after the drive's scan lists the card; its row goes
    // before the card's check reads it.
    bool removed = false;
    const QMetaObject::Connection gone = QObject::connect(&m(), &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::drives || removed) return;
        removed = true;
        m().catalog().removeDrive(s.card);
    });
    ASSERT_TRUE(finished(m().scanVolume(s.work, work.mountPoint(), DriveRole::working, false), 30000));
    QObject::disconnect(gone);
    ASSERT_TRUE(removed);

    ASSERT_TRUE(m().messages().sentence());
    EXPECT_TRUE(m().messages().sentence()->contains(QStringLiteral("hasn't been scanned yet"))) << m().messages().sentence()->toStdString();
    // The watcher starts on its own thread after the read: wait for it.
    EXPECT_TRUE(runUntil([&] { return pluggedSays(m(), s.work, &DriveSession::watched); }, 30000))
        << "the drive is watched again";
    EXPECT_FALSE(busyLine(m(), s.work).has_value());
    EXPECT_TRUE(finished(m().idle(), 30000));
}


// A card the user makes a working drive is no longer a card: nothing of its
// card check stays, and it is never checked as a card again, so it cannot be
// checked against itself once it is the only working drive plugged in (every
// file then "copied", the drive itself "Safe to format", kept as its last
// check). Made a card again, it shows no verdict until its read has listed it.
TEST_F(CardFaults, ACardMadeAWorkingDriveIsNoLongerCheckedAsACard) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    // Clips at the top, as no camera writes them: it may become a working drive.
    for (int i = 1; i <= 3; ++i) write(card.mountPoint() + QStringLiteral("/CLIP%1.MOV").arg(i), bytes(300000, quint32(i)));
    const QString id = catalogueCardAndDrive(space.catalogPath(), card.mountPoint(), work.mountPoint());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    m.openCard(id).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_EQ(m.cards().values(&CardSession::check1).at(id).redCount(), 3) << "nothing is copied";

    m.roleKeeping().setRole(*m.drive(id), DriveRole::working);
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_EQ(m.drive(id)->role, DriveRole::working);
    EXPECT_FALSE(cardValue(m.card(id), &CardSession::check1)) << "its card check outlived the card";

    // The other working drive goes: it is the only one plugged in.
    ASSERT_TRUE(pullOut(work.mountPoint()));
    emit events().unmounted(work.mountPoint());
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_NE(askCard(m.card(id), &CardSession::verdict), CardVerdict::safe) << "checked as a card against itself";
    const std::optional<LastCheck> last = m.lastChecks().of(id);
    EXPECT_TRUE(!last || last->verdict != CardVerdict::safe) << "kept as the card's last check";

    // A card again: its read waits behind a job the test holds.
    QPromise<void> ahead;
    ahead.start();
    m.addToChain([&] { return ahead.future(); });
    m.roleKeeping().changeRole(*m.drive(id), DriveRole::card);
    ASSERT_TRUE(runUntil([&] { return busyLine(m, id) == QString("Waiting\u2026"); }, 30000));
    EXPECT_NE(askCard(m.card(id), &CardSession::verdict), CardVerdict::safe);
    ahead.finish();
    ASSERT_TRUE(finished(m.idle(), 30000));
}

// A card pulled out as soon as its copy ends, before it is listed and checked
// again, with a clip written to it since its read (by a camera on the cable, a
// file manager): the new clip has no copy, so nothing calls the card safe while
// it is out, its last check included, not even once the working drive is read
// again with the copies. Plugged in again it is read again, and the new clip
// is the one red file.
TEST_F(CardFaults, ACardPulledRightAfterItsCopyIsNotSafeUntilReadAgain) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    QPromise<void> ahead;
    ASSERT_TRUE(copyHeldBeforeFollowUp(s.card, ahead));
    write(card.mountPoint() + "/DCIM/100TEST/CLIP4.MOV", bytes(clipSize, 4));
    ASSERT_TRUE(pullOut(card.mountPoint()));
    emit events().unmounted(card.mountPoint());
    ahead.finish();
    ASSERT_TRUE(finished(m().idle(), 30000));
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    ASSERT_TRUE(finished(m().scanVolume(s.work, work.mountPoint(), DriveRole::working, false), 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    const std::optional<LastCheck> last = m().lastChecks().of(s.card);
    ASSERT_TRUE(last);
    EXPECT_EQ(std::pair(last->verdict, last->toCopy), std::pair(CardVerdict::toCopy, int64_t(3)))
        << "its check from before the copy";

    ASSERT_TRUE(card.volume->remount());
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return cardValue(m().card(s.card), &CardSession::check1) != nullptr; }, 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    expectNotSafe(s.card, 1, "only the clip written since the read is red");
}

// The working drive's copies of a card that was safe to format go (deleted,
// moved off the drive), and its read after the change fails (a folder on it
// can't be listed). The failure is told, the card, checked again against the
// drive as it is now, no longer says "Safe to format" of copies gone, and the
// drive is watched, so that its next change is read and checked against too.
TEST_F(CardFaults, ACardIsCheckedAgainWhenItsWorkingDrivesReadFails) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const auto failing = std::make_shared<std::atomic<bool>>(false);
    beforeStart = [failing](AppModel::Setup& setup) {
        setup.workingWalked = [failing](const QString&) {
            if (*failing) throw DriveScanner::ScanError::cannotList("Private", "FAKE-WORK", EACCES, "ext4");
        };
    };
    const Setup s = ready(card, work);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    ASSERT_TRUE(finished(m().idle(), 30000));
    m().messages().dismiss();
    stopWatchingDrive(m(), s.work);

    for (const QString& name : filesUnder(work.mountPoint() + u'/' + s.dest))
        ASSERT_TRUE(QFile::remove(work.mountPoint() + u'/' + s.dest + u'/' + name));
    *failing = true;
    ASSERT_TRUE(finished(m().scanVolume(s.work, work.mountPoint(), DriveRole::working, false), 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));

    ASSERT_TRUE(m().messages().sentence()) << "the failed read is told";
    EXPECT_TRUE(m().messages().sentence()->startsWith("FAKE-WORK: ")) << m().messages().sentence()->toStdString();
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    expectNotSafe(s.card, 3, "every copy is gone from the drive");
    // The watcher starts on its own thread after the read: wait for it.
    EXPECT_TRUE(runUntil([&] { return pluggedSays(m(), s.work, &DriveSession::watched); }, 30000));
    EXPECT_TRUE(finished(m().idle(), 30000));
}

// The working drive plugged in again after the card was copied to it, and a
// copy changed while the drive's first read is under way: its walk over, what
// it found not yet written. Nothing changes on the drive after that, yet the
// catalog does not keep the copy as it was, nor the card its "Safe to format"
// on a copy no longer there.
struct ChangedDuringTheFirstRead {
    const char* what;
    // Changes the copy of CLIP2 (its path on the drive's top) on the drive mounted there.
    std::function<void(const QString& mount, const QString& copy)> change;
    bool staysSafe;  // the card's bytes are all still on the drive
};

class WorkingDriveChangedWhileRead : public CardFaults,
                                     public ::testing::WithParamInterface<ChangedDuringTheFirstRead> {};

TEST_P(WorkingDriveChangedWhileRead, TheCatalogFollowsTheChange) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    // Set only while no read of the working drive runs.
    const auto walked = std::make_shared<std::function<void(const QString&)>>();
    beforeStart = [walked](AppModel::Setup& setup) {
        setup.watchMinInterval = 0;
        setup.workingWalked = [walked](const QString& drive) {
            if (*walked) (*walked)(drive);
        };
    };
    const Setup s = ready(card, work);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    const QString copy = s.dest + "/CLIP2.MOV";
    const std::optional<FileRecord> before = m().catalog().file(s.work, copy);
    ASSERT_TRUE(before && before->hash);

    ASSERT_TRUE(pullOut(work.mountPoint()));
    emit events().unmounted(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return mountedAt(m(), s.work) == nullptr; }, 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    const auto hold = HeldStep::atFirst(*walked);
    ASSERT_TRUE(work.volume->remount());
    emit events().mounted(work.mountPoint());
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 30000));
    GetParam().change(work.mountPoint(), copy);
    hold->goOn.release();
    ASSERT_TRUE(finished(m().idle(), 30000));

    ASSERT_TRUE(runUntil(
        [&] {
            const std::optional<FileRecord> now = m().catalog().file(s.work, copy);
            return !now || now->hash != before->hash;
        },
        30000))
        << "the catalog keeps the copy as it was before the change";
    ASSERT_TRUE(finished(m().idle(), 30000));
    if (!GetParam().staysSafe) expectNotSafe(s.card, 1, "CLIP2 is no longer on the drive");
}

INSTANTIATE_TEST_SUITE_P(
    CardFaults, WorkingDriveChangedWhileRead,
    ::testing::Values(
        ChangedDuringTheFirstRead{"Deleted",
                                  [](const QString& mount, const QString& copy) {
                                      ASSERT_TRUE(QFile::remove(mount + u'/' + copy));
                                  },
                                  false},
        ChangedDuringTheFirstRead{"MovedToAnotherFolder",
                                  [](const QString& mount, const QString& copy) {
                                      ASSERT_TRUE(QDir().mkpath(mount + "/Elsewhere"));
                                      ASSERT_TRUE(QFile::rename(mount + u'/' + copy, mount + "/Elsewhere/CLIP2.MOV"));
                                  },
                                  true},
        // Other bytes of the same size, its modification time put back.
        ChangedDuringTheFirstRead{"ReplacedWithTheSameSizeAndTime",
                                  [](const QString& mount, const QString& copy) {
                                      const QByteArray path = QFile::encodeName(mount + u'/' + copy);
                                      struct stat was {};
                                      ASSERT_EQ(::stat(path.constData(), &was), 0);
                                      write(QFile::decodeName(path), bytes(int(was.st_size), 99));
                                      const timespec times[2] = {was.st_atim, was.st_mtim};
                                      ASSERT_EQ(::utimensat(AT_FDCWD, path.constData(), times, 0), 0);
                                  },
                                  false}),
    [](const ::testing::TestParamInfo<ChangedDuringTheFirstRead>& info) { return std::string(info.param.what); });

// The copies of a card that is safe to format change on the watched working
// drive. The drive's own re-read keeps its pace (held here far past the test),
// but the card is checked against the drive as it is now once the change is
// seen: a copy deleted or moved away takes its "Safe to format" at once, a
// change that leaves the copies be leaves it safe.
struct SeenOnTheDrive {
    const char* what;
    // Changes the card's project folder on the working drive.
    std::function<void(const QString& folder)> change;
    int red;  // the card's red files once the change is seen; 0: it stays safe
};

class WatchedCopiesChange : public CardFaults, public ::testing::WithParamInterface<SeenOnTheDrive> {};

TEST_P(WatchedCopiesChange, TheCardIsCheckedAgainWhenTheChangeIsSeen) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const auto quietChecks = std::make_shared<std::atomic<int>>(0);
    beforeStart = [quietChecks](AppModel::Setup& setup) {
        setup.watchMinInterval = 3600;
        setup.quietCheckStarts = [quietChecks](const QString&) { ++*quietChecks; };
    };
    const Setup s = ready(card, work);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m(), s.work, &DriveSession::watched); }, 30000));
    ASSERT_TRUE(finished(m().idle(), 30000));
    const int checksBefore = *quietChecks;

    GetParam().change(work.mountPoint() + u'/' + s.dest);
    if (GetParam().red > 0) {
        ASSERT_TRUE(runUntil([&] { return askCard(m().card(s.card), &CardSession::verdict) != CardVerdict::safe; }, 30000))
            << "still safe to format on a copy no longer there";
        ASSERT_TRUE(finished(m().idle(), 30000));
        expectNotSafe(s.card, GetParam().red, "the copy that went is red");
    } else {
        ASSERT_TRUE(runUntil([&] { return *quietChecks > checksBefore; }, 30000)) << "the change was never seen";
        ASSERT_TRUE(finished(m().idle(), 30000));
        EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    }
}

INSTANTIATE_TEST_SUITE_P(
    CardFaults, WatchedCopiesChange,
    ::testing::Values(
        SeenOnTheDrive{"CopyDeleted", [](const QString& folder) { ASSERT_TRUE(QFile::remove(folder + "/CLIP2.MOV")); }, 1},
        SeenOnTheDrive{"EveryCopyDeleted",
                       [](const QString& folder) {
                           for (const QString& name : filesUnder(folder)) ASSERT_TRUE(QFile::remove(folder + u'/' + name));
                       },
                       3},
        SeenOnTheDrive{"CopyMovedToAnotherFolder",
                       [](const QString& folder) {
                           ASSERT_TRUE(QDir().mkpath(folder + "/Elsewhere"));
                           ASSERT_TRUE(QFile::rename(folder + "/CLIP2.MOV", folder + "/Elsewhere/CLIP2.MOV"));
                       },
                       1},
        SeenOnTheDrive{"AnotherFileWritten", [](const QString& folder) { write(folder + "/NOTES.TXT", bytes(100, 7)); }, 0}),
    [](const ::testing::TestParamInfo<SeenOnTheDrive>& info) { return std::string(info.param.what); });

// A copy of a card that is safe to format deleted while another card's copy
// writes to the drive: the drive is not read again before that copy ends, yet
// the card is checked against it as soon as the change is seen.
TEST_F(TwoCardsToOneDrive, ACopyDeletedWhileAnotherCardCopiesTakesTheSafeCardsVerdict) {
    AppModel& m = model();
    m.card(s.cards[0])->copy(false);
    ASSERT_TRUE(finished(m.idle(), 60000));
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    ASSERT_EQ(askCard(m.card(s.cards[0]), &CardSession::verdict), CardVerdict::safe);
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, s.work, &DriveSession::watched); }, 30000));

    CopyGate gate;
    copyHold = gate.at(1);
    m.card(s.cards[1])->copy(false);
    ASSERT_TRUE(runUntil([&] { return gate.reached(); }, 60000)) << "the second copy never started";
    // Its first clip's bytes are the first card's alone.
    const QStringList copies = filesUnder(folderOf(0)).filter("CLIP1.MOV");
    ASSERT_EQ(copies.size(), 1);
    ASSERT_TRUE(QFile::remove(folderOf(0) + u'/' + copies.front()));
    EXPECT_TRUE(runUntil([&] { return askCard(m.card(s.cards[0]), &CardSession::verdict) != CardVerdict::safe; }, 30000))
        << "still safe to format on a copy no longer there";
    EXPECT_TRUE(m.cards().values(&CardSession::copying).contains(s.cards[1])) << "the other copy still writes";
    gate.letGo();
}

// A card safe to format on the one working drive, which then stops being a
// working drive (made a card or a backup drive, ignored, not set up, or
// forgotten) while
// the card stays plugged in: with no working drive left, nothing the card was
// called safe on is known any more. It no longer says so, and the notification
// that did is taken back.
struct NoLongerWorking {
    const char* what;
    std::optional<DriveRole> role;  // none: the drive is forgotten
};

class WorkingDriveNoMore : public CardFaults, public ::testing::WithParamInterface<NoLongerWorking> {};

TEST_P(WorkingDriveNoMore, TakesBackTheCardsSafeToFormat) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    QStringList withdrawn;
    m().hooks().notifications.withdraw = [&](const QString& id) { withdrawn << id; };
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    ASSERT_TRUE(withdrawn.isEmpty());

    if (const std::optional<DriveRole> role = GetParam().role; role == DriveRole::card)
        m().roleKeeping().changeRole(*m().drive(s.work), *role);
    else if (role)
        m().roleKeeping().setRole(*m().drive(s.work), *role);
    else
        m().roleKeeping().remove(*m().drive(s.work));
    ASSERT_TRUE(finished(m().idle(), 30000));
    ASSERT_TRUE(m().drive(s.work) ? m().drive(s.work)->role != DriveRole::working : true);
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    EXPECT_EQ(withdrawn, QStringList{s.card}) << "the safe notification stays out";
}

INSTANTIATE_TEST_SUITE_P(CardFaults, WorkingDriveNoMore,
                         ::testing::Values(NoLongerWorking{"MadeACard", DriveRole::card},
                                           NoLongerWorking{"MadeABackupDrive", DriveRole::backup},
                                           NoLongerWorking{"Ignored", DriveRole::ignore},
                                           NoLongerWorking{"NotSetUp", DriveRole::unassigned},
                                           NoLongerWorking{"Forgotten", std::nullopt}),
                         [](const ::testing::TestParamInfo<NoLongerWorking>& info) { return std::string(info.param.what); });
