#include "CardFaults.h"
#include "HoldBeforeItem.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/LastCheck.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"

#include <QSemaphore>
#include <ostream>
#include <algorithm>
#include <atomic>
#include <functional>
#include <memory>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Copies that meet a fault half-way on real volumes: the card or the working
// drive pulled out, the drive filling up, a clone of the drive plugged in; and
// two copies side by side. Whatever happens, what is under a final name on the
// drive is the card's bytes, no temporary file is left, the card is never
// called safe when it is not, and the user is shown what happened.

namespace {

// Fills the volume to the last block.
void fillUp(const QString& mount) {
    const QByteArray path = QFile::encodeName(mount + QStringLiteral("/filler"));
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    struct statvfs vfs {};
    ASSERT_EQ(::fstatvfs(fd, &vfs), 0);
    ::posix_fallocate(fd, 0, static_cast<off_t>(vfs.f_bavail * vfs.f_frsize));
    const QByteArray block(1 << 16, 'f');
    while (::write(fd, block.constData(), static_cast<size_t>(block.size())) > 0) {
    }
    ::fsync(fd);
    ::close(fd);
}

// Does something to a volume when the copy is about to start the chosen clip,
// the clips before it finished and verified.
struct BeforeItem : VerifiedCopy::Seam::Faults {
    BeforeItem(int item, std::function<void()> act) : item(item), act(std::move(act)) {}
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || step.item != item) return;
        act();
        done = true;
    }
    bool finishEachBeforeNext() const override { return true; }
    const int item;
    const std::function<void()> act;
    std::atomic<bool> done = false;
};

// The card or the working drive pulled out mid-copy: the copy ends with its
// result shown, stopped by the volume that went; what follows is the case's own.
class PulledOut;
struct Pulled {
    const char* name;
    bool card;  // the card pulled, else the working drive
    VerifiedCopy::CopyError::Kind cause;
    void (*then)(PulledOut& t, MountedVolume& card, MountedVolume& work);
};
void PrintTo(const Pulled& p, std::ostream* os) { *os << p.name; }

class PulledOut : public CardFaults, public ::testing::WithParamInterface<Pulled> {
public:
    // The clips verified before stay on the drive and are catalogued, nothing
    // else is there. Plugged in again, only the clips not copied are red, and a
    // second copy reaches "Safe to format".
    static void cardFinishesWithASecondCopy(PulledOut& t, MountedVolume& card, MountedVolume& work) {
        const Setup& s = t.setup;
        AppModel& m = t.m();
        const QString folder = work.mountPoint() + u'/' + s.dest;
        const QStringList copied = onlyWholeClips(folder);
        EXPECT_LT(copied.size(), 3);
        for (const QString& name : copied) {
            const std::optional<FileRecord> row = m.catalog().file(s.work, s.dest + u'/' + name);
            ASSERT_TRUE(row) << name.toStdString();
            EXPECT_TRUE(row->hash && !row->hash->isEmpty()) << "catalogued with its fingerprint: " << name.toStdString();
        }
        while (m.copyOutcomes().result()) m.copyOutcomes().setResult(std::nullopt);

        t.copyPace = 0;
        ASSERT_TRUE(card.volume->remount());
        emit t.events().mounted(card.mountPoint());
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::check1).contains(s.card); }, 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
        EXPECT_EQ(m.cards().values(&CardSession::check1).at(s.card).redCount(), 3 - copied.size()) << "only what was not copied is red";
        ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
        EXPECT_EQ(m.cards().values(&CardSession::copyPlan).at(s.card).items.size(), static_cast<size_t>(3 - copied.size()));

        m.card(s.card)->copy(false);
        ASSERT_TRUE(t.copyEnds());
        EXPECT_FALSE(m.copyOutcomes().result());
        EXPECT_EQ(Summary::cardHeadline(askCard(m.card(s.card), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(s.card)), QString("Safe to format"));
        EXPECT_EQ(onlyWholeClips(folder), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    }

    // The card is checked again and is not called safe; plugged in again, the
    // drive holds only whole clips.
    static void cardStaysUnsafe(PulledOut& t, MountedVolume&, MountedVolume& work) {
        const Setup& s = t.setup;
        AppModel& m = t.m();
        ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(s.card)) << "the card is checked again";
        EXPECT_NE(Summary::cardHeadline(askCard(m.card(s.card), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(s.card)), QString("Safe to format"));
        EXPECT_GT(m.cards().values(&CardSession::check1).at(s.card).redCount(), 0);
        EXPECT_FALSE(busyLine(m, s.card).has_value());

        ASSERT_TRUE(work.volume->remount());
        EXPECT_LT(onlyWholeClips(work.mountPoint() + u'/' + s.dest).size(), 3);
    }

    // The card's last check stays with it once it is out and after the
    // program starts again over the same catalog: not yet, with files still to
    // copy; then, copied in full and taken out, safe.
    static void verdictOutlivesTheCardAndARestart(PulledOut& t, MountedVolume& card, MountedVolume&) {
        const Setup& s = t.setup;
        while (t.m().copyOutcomes().result()) t.m().copyOutcomes().setResult(std::nullopt);  // OK on "Copy stopped"
        ASSERT_TRUE(finished(t.m().idle(), 30000));
        const auto light = [&] { return t.m().summary().status(t.m().drive(s.card).value()); };
        EXPECT_EQ(light(), Status::red);
        const std::optional<LastCheck> unsafe = t.m().lastChecks().of(s.card);
        ASSERT_TRUE(unsafe);
        EXPECT_NE(unsafe->verdict, CardVerdict::safe);
        EXPECT_GT(unsafe->toCopy, 0);
        EXPECT_TRUE(unsafe->line("FAKE-CARD").contains(" to copy. Plug it in to check again."))
            << unsafe->line("FAKE-CARD").toStdString();

        t.release();
        t.copyPace = 0;
        ASSERT_TRUE(finished(t.start().idle(), 30000));
        EXPECT_EQ(t.m().lastChecks().of(s.card), unsafe) << "read back from the catalog";
        EXPECT_EQ(light(), Status::red);

        ASSERT_TRUE(card.volume->remount());
        emit t.events().mounted(card.mountPoint());
        ASSERT_TRUE(runUntil([&] { return t.m().cards().values(&CardSession::check1).contains(s.card); }, 30000));
        ASSERT_TRUE(finished(t.m().idle(), 30000));
        t.m().card(s.card)->copy(false);
        ASSERT_TRUE(t.copyEnds());
        ASSERT_EQ(askCard(t.m().card(s.card), &CardSession::verdict), CardVerdict::safe);
        ASSERT_TRUE(pullOut(card.mountPoint()));
        emit t.events().unmounted(card.mountPoint());
        ASSERT_TRUE(finished(t.m().idle(), 30000));

        t.release();
        ASSERT_TRUE(finished(t.start().idle(), 30000));
        EXPECT_EQ(askCard(t.m().card(s.card), &CardSession::verdict), std::nullopt) << "no check of this run";
        EXPECT_EQ(light(), Status::green);
        const std::optional<LastCheck> safe = t.m().lastChecks().of(s.card);
        ASSERT_TRUE(safe);
        EXPECT_EQ(safe->verdict, CardVerdict::safe);
        EXPECT_TRUE(safe->line("FAKE-CARD").startsWith("FAKE-CARD was last checked ")) << safe->line("FAKE-CARD").toStdString();
        EXPECT_TRUE(safe->line("FAKE-CARD").endsWith(": Safe to format. Plug it in to check again."));
    }

    Setup setup;  // the card beside its drive, once ready
};

TEST_P(PulledOut, MidCopy) {
    const Pulled& c = GetParam();
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    setup = ready(card, work);
    const Setup& s = setup;
    ASSERT_TRUE(m().cards().values(&CardSession::copyPlan).contains(s.card));
    ASSERT_TRUE(copyUntilSecondClip(s.card));
    const QString gone = (c.card ? card : work).mountPoint();
    ASSERT_TRUE(pullOut(gone));
    emit events().unmounted(gone);
    ASSERT_TRUE(copyEnds());

    ASSERT_TRUE(m().copyOutcomes().result());
    EXPECT_EQ(m().copyOutcomes().result()->card, s.card);
    EXPECT_FALSE(m().copyOutcomes().result()->report.complete());
    ASSERT_TRUE(m().copyOutcomes().result()->report.stopCause);
    EXPECT_EQ(m().copyOutcomes().result()->report.stopCause->kind, c.cause);
    c.then(*this, card, work);
}

INSTANTIATE_TEST_SUITE_P(
    CardFaults, PulledOut,
    ::testing::Values(Pulled{"TheCardFinishesWithASecondCopy", true, VerifiedCopy::CopyError::Kind::cardGone,
                             &PulledOut::cardFinishesWithASecondCopy},
                      Pulled{"TheWorkingDriveLeavesTheCardUnsafe", false, VerifiedCopy::CopyError::Kind::driveGone,
                             &PulledOut::cardStaysUnsafe},
                      Pulled{"TheCardKeepsItsVerdictOutAndAcrossARestart", true,
                             VerifiedCopy::CopyError::Kind::cardGone, &PulledOut::verdictOutlivesTheCardAndARestart}),
    [](const ::testing::TestParamInfo<Pulled>& info) { return std::string(info.param.name); });

// The drive fills up after the copy was planned (something else wrote to it):
// asked to copy, the model plans again, says why it cannot, and starts nothing;
// the card is not called safe and nothing is written.
TEST_F(CardFaults, ADriveTooFullForTheCopyStartsNothing) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_TRUE(m().cards().values(&CardSession::copyPlan).contains(s.card));
    fillUp(work.mountPoint());
    m().card(s.card)->copy(false);
    EXPECT_FALSE(m().copyRunning());
    ASSERT_TRUE(copyEnds());
    ASSERT_TRUE(m().messages().sentence());
    EXPECT_FALSE(m().messages().sentence()->isEmpty());
    ASSERT_TRUE(m().cards().values(&CardSession::copyPlan).contains(s.card));
    EXPECT_FALSE(m().cards().values(&CardSession::copyPlan).at(s.card).problems.empty()) << "the plan was made again, for the full drive";
    EXPECT_FALSE(m().copyOutcomes().result());
    EXPECT_NE(Summary::cardHeadline(askCard(m().card(s.card), &CardSession::verdict).value(), m().cards().values(&CardSession::check1).at(s.card)), QString("Safe to format"));
    EXPECT_TRUE(onlyWholeClips(work.mountPoint() + u'/' + s.dest).isEmpty());
}

// The catalog fails as the copy's own plan is made (the one held no longer
// fits the drive): nothing is copied, and the user is told why the copy did
// not start, naming the card.
TEST_F(CardFaults, AFirstPlanThatFailsIsTold) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    fillUp(work.mountPoint());
    cardPlanned = [](const QString&) { throw Catalog::CatalogError("disk I/O error"); };
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    cardPlanned = {};
    EXPECT_FALSE(m().copyOutcomes().result());
    EXPECT_TRUE(onlyWholeClips(work.mountPoint() + u'/' + s.dest).isEmpty());
    const std::optional<ModelMessage> shown = m().messages().shown();
    ASSERT_TRUE(shown.has_value()) << "the copy that never started was never told";
    EXPECT_EQ(shown->kind(), FailureKind::catalog);
    EXPECT_FALSE(shown->subject().isEmpty()) << "it names the card";
}

// Copy asked for again once the copy ended, while what follows it (the copies
// catalogued, the card read and checked again) still waits its turn: the card
// still holds the check and plan of before, which no longer hold. Nothing is
// planned or asked from them, and nothing more is copied.
TEST_F(CardFaults, CopyAskedForAgainBeforeTheCopyIsFollowedUpDoesNothing) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    QPromise<void> ahead;
    ASSERT_TRUE(copyHeldBeforeFollowUp(s.card, ahead));
    ASSERT_TRUE(m().card(s.card)->copyPlan()) << "the plan of before is still held";

    m().card(s.card)->copy(false);
    ASSERT_NO_FATAL_FAILURE(expectCopyAskedInVain(s));

    ahead.finish();
    ASSERT_NO_FATAL_FAILURE(expectCopiedOnceAndSafe(s, work));
}

// The same while the card is read and checked again after its copy: until
// that check lands, the check of before still stands, and Copy plans nothing
// from it.
TEST_F(CardFaults, CopyAskedForAgainWhileTheCardIsReadAgainAfterItsCopyDoesNothing) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    // The read after the copy is held once it has walked the card.
    const auto hold = holdFirstWalk();
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return hold->reached.tryAcquire(); }, 60000));
    ASSERT_TRUE(m().cards().values(&CardSession::copying).empty());

    m().card(s.card)->copy(false);
    EXPECT_FALSE(askCard(m().card(s.card), &CardSession::copyPlanning)) << "planned from the check of before the copy";
    ASSERT_NO_FATAL_FAILURE(expectCopyAskedInVain(s));

    hold->goOn.release();
    ASSERT_NO_FATAL_FAILURE(expectCopiedOnceAndSafe(s, work));
}

// Something else put a file of a planned name into the folder after the plan
// was made (another card's copy, the user): asked to copy, the model plans
// again and asks about that name, rather than running the old plan, which
// stops at the name and leaves the clips after it uncopied. Told to leave it
// alone, the other clips are copied and the file already there is untouched.
TEST_F(CardFaults, ANameTakenAfterThePlanWasMadeIsAskedAbout) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u);
    const QString folder = work.mountPoint() + u'/' + s.dest;
    const QByteArray theirs = bytes(clipSize, 77);
    write(folder + "/CLIP2.MOV", theirs);

    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    EXPECT_FALSE(m().copyOutcomes().result()) << "no copy ran on the old plan";
    ASSERT_TRUE(m().copyOutcomes().clashes());
    EXPECT_EQ(m().copyOutcomes().clashes()->card, s.card);
    QStringList asked;
    for (const VerifiedCopy::Item& c : m().copyOutcomes().clashes()->plan.clashes) asked << c.name;
    EXPECT_EQ(asked, QStringList{"CLIP2.MOV"});
    EXPECT_EQ(filesUnder(folder), QStringList{"CLIP2.MOV"});

    m().card(s.card)->copy(true);
    ASSERT_TRUE(copyEnds());
    EXPECT_EQ(filesUnder(folder), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    EXPECT_EQ(read(folder + "/CLIP2.MOV"), theirs);
    for (const QString name : {"CLIP1.MOV", "CLIP3.MOV"})
        EXPECT_EQ(read(folder + u'/' + name), read(card.mountPoint() + "/DCIM/100TEST/" + name)) << name.toStdString();
    EXPECT_NE(Summary::cardHeadline(askCard(m().card(s.card), &CardSession::verdict).value(),
                                    m().cards().values(&CardSession::check1).at(s.card)),
              QString("Safe to format"));
}

// Folders the copy was planned into were deleted since (the user tidied the
// drive in the file manager): asked to copy, nothing is copied and no folder
// is made up for it. The card says what it needs instead of keeping a Copy
// that does nothing: the folders inside a project that is still there are
// offered to be made; the files of a project gone altogether have no folder.
TEST_F(CardFaults, FoldersDeletedAfterThePlanAreAskedAboutNotMadeUp) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    const QString folder = work.mountPoint() + u'/' + s.dest;
    const QString project = folder.section(u'/', 0, -2);
    const auto copyAfterDeleting = [&](const QString& deleted) {
        ASSERT_TRUE(m().card(s.card)->copyPlan()) << "planned into the folders still there";
        ASSERT_FALSE(askCard(m().card(s.card), &CardSession::missingDestination, std::nullopt));
        ASSERT_TRUE(QDir(deleted).removeRecursively());
        m().card(s.card)->copy(false);
        ASSERT_TRUE(copyEnds());
        EXPECT_FALSE(QFileInfo::exists(deleted)) << "a folder was made up for the copy";
        EXPECT_FALSE(m().copyOutcomes().result());
        EXPECT_FALSE(m().card(s.card)->copyPlan()) << "the plan into folders no longer there is still offered";
        EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    };

    {
        SCOPED_TRACE("the folder inside the project");
        ASSERT_NO_FATAL_FAILURE(copyAfterDeleting(folder));
        const std::optional<AppModel::AddFolders> offer =
            askCard(m().card(s.card), &CardSession::missingDestination, std::nullopt);
        ASSERT_TRUE(offer.has_value()) << "the missing folder is not asked about";
        EXPECT_EQ(offer->missing.destination, s.dest);
        EXPECT_EQ(offer->files, 3);
    }

    ASSERT_TRUE(QDir().mkpath(folder));
    m().openCard(s.card).recheck();
    ASSERT_TRUE(finished(m().idle(), 30000));
    {
        SCOPED_TRACE("the whole project");
        ASSERT_NO_FATAL_FAILURE(copyAfterDeleting(project));
        EXPECT_FALSE(askCard(m().card(s.card), &CardSession::missingDestination, std::nullopt)) << "no project to make folders in";
        EXPECT_EQ(askCard(m().card(s.card), &CardSession::homelessGroups).size(), 1u) << "its files have no folder";
    }
}

// "Check again" on the card while its copy runs reads the working drive and
// the card again beside the copy: the copy goes on to its end, every clip
// copied once, and the card is never called safe before that end.
TEST_F(CardFaults, CheckAgainWhileTheCopyRunsNeverCallsItSafeEarly) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    bool safeEarly = false;
    QObject::connect(&m(), &AppModel::changed, [&](AppModel::Field) {
        if (m().cards().values(&CardSession::copying).contains(s.card) &&
            askCard(m().card(s.card), &CardSession::verdict) == CardVerdict::safe)
            safeEarly = true;
    });
    ASSERT_TRUE(copyUntilSecondClip(s.card));
    ASSERT_TRUE(m().plugged(s.card));
    m().plugged(s.card)->checkAgain();
    copyPace = 0;
    ASSERT_NO_FATAL_FAILURE(expectCopiedOnceAndSafe(s, work));
    EXPECT_FALSE(safeEarly) << "called safe while its copy still ran";
}

// The drive fills up while the copy runs (something else writes to it): the
// copy stops with the engine's sentence; the clips verified before stay, whole
// and catalogued; nothing half-written is under a final name, no temporary
// file is left, and the card is not called safe: what did not fit stays red.
TEST_F(CardFaults, ADriveThatFillsUpMidCopyStopsItAndKeepsWhatWasVerified) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_TRUE(m().cards().values(&CardSession::copyPlan).contains(s.card));
    // The drive is filled the moment the last clip is about to start, once the
    // two before it are settled: however busy the machine, the fill lands
    // between the clips and not after the copy.
    BeforeItem filler(2, [&] { fillUp(work.mountPoint()); });
    const VerifiedCopy::Seam::Install installed(filler);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_TRUE(filler.done) << "the copy never reached its last clip";

    ASSERT_TRUE(m().copyOutcomes().result()) << "the copy cannot have gone through";
    const VerifiedCopy::Report& report = m().copyOutcomes().result()->report;
    EXPECT_FALSE(report.complete());
    ASSERT_TRUE(report.stopCause);
    EXPECT_EQ(report.stopCause->kind, VerifiedCopy::CopyError::Kind::driveFull);
    EXPECT_EQ(report.stopped, QString("The copy stopped: FAKE-WORK is full."));
    EXPECT_TRUE(report.leftovers.isEmpty());

    const QString folder = work.mountPoint() + u'/' + s.dest;
    const QStringList there = onlyWholeClips(folder);
    QStringList verified;
    for (const VerifiedCopy::Outcome& o : report.outcomes)
        if (o.result.kind == VerifiedCopy::Result::Case::copied) verified << o.item.name;
    verified.sort();
    EXPECT_EQ(there, verified) << "under a final name: exactly the clips verified";
    EXPECT_LT(there.size(), 3);
    expectCatalogued(s, there);
    expectNotSafe(s.card, 3 - static_cast<int>(there.size()), "only what did not fit is red");
    EXPECT_NE(m().summary().status(*m().drive(s.card)), Status::green);
}

// Holds the finish of the chosen clip once it is durable on the drive and
// before it is read back, the files finished in batches as in a normal run.
struct HoldBeforeReadBack : HoldBeforeItem {
    HoldBeforeReadBack(int item, int64_t size) : HoldBeforeItem(item), size(size) {}
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point == VerifiedCopy::Seam::Point::durable && step.item == item && step.offset == size) holdHere();
    }
    bool finishEachBeforeNext() const override { return false; }
    const int64_t size;
};

// Stop pressed while the last clip is being read back: every clip was read
// from the card already, so the copy goes through; each clip under its final
// name was read back and matched, and is catalogued, and the card is safe.
TEST_F(CardFaults, AStopWhileTheLastClipIsReadBackLeavesNothingUnchecked) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    HoldBeforeReadBack hold(2, clipSize);
    const VerifiedCopy::Seam::Install installed(hold);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 60000)) << "the copy never reached the last clip's read-back";
    m().card(s.card)->stopCopy();
    hold.letGo();
    ASSERT_TRUE(copyEnds());

    EXPECT_FALSE(m().copyOutcomes().result()) << "the whole copy was checked";
    const QStringList there = onlyWholeClips(work.mountPoint() + u'/' + s.dest);
    EXPECT_EQ(there, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    expectCatalogued(s, there);
    EXPECT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

// A clone of the working drive (a second volume with its id) plugged in while
// the card's copy is under way: the card and the drive ready, the copy planned.
class CloneOfTheWorkingDrive : public CardFaults {
protected:
    void SetUp() override {
        card.emplace(space.volumeRoot(), "FAKE-CARD");
        work.emplace(space.volumeRoot(), "FAKE-WORK", workId, roomy);
        REQUIRE_VOLUME(*card);
        REQUIRE_VOLUME(*work);
        s = ready(*card, *work);
        ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u);
    }

    // Plugs the clone in; the model has marked the twin once this returns.
    void plugClone() {
        clone.emplace(space.volumeRoot(), "FAKE-WORK-CLONE", workId, roomy);
        ASSERT_TRUE(clone->volume->ok()) << clone->volume->skipReason().toStdString();
        ASSERT_EQ(clone->uuid, work->uuid);
        ASSERT_TRUE(finished(m().volumeJudging().seen(clone->mountPoint(), false)));
        ASSERT_TRUE(m().volumeMarks().twins().contains(workId));
    }

    // The copy stopped for the clone and said so in the words of the drive's
    // line, and nothing it wrote counts: no clip is told as copied, none is
    // catalogued on the drive, nothing is handed to the backups, and the card
    // is not called safe.
    void expectNoneCounted() {
        for (const QString name : {"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"})
            EXPECT_FALSE(m().catalog().file(s.work, s.dest + u'/' + name)) << name.toStdString();
        EXPECT_TRUE(m().backupRunner().jobs().empty()) << "nothing is handed to the backups";
        EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
        ASSERT_TRUE(m().copyOutcomes().result()) << "the copy is told as stopped";
        const VerifiedCopy::Report& report = m().copyOutcomes().result()->report;
        EXPECT_EQ(report.stopped, QString("The copy stopped: another drive with the same ID number is plugged in."));
        EXPECT_TRUE(report.copied().empty()) << "nothing it wrote counts";
        EXPECT_TRUE(report.leftovers.isEmpty());
    }

    const QString workId = "3f2a1c4e-8888-4222-8333-944455566677";
    std::optional<MountedVolume> card, work, clone;
    Setup s;
};

// The clone is plugged in while the copy runs, held between its first and
// second clip. The copy stops at once; nothing is written after the mark, and
// none of it counts.
TEST_F(CloneOfTheWorkingDrive, StopsTheCopyRunningToIt) {
    HoldBeforeItem hold(1);
    const VerifiedCopy::Seam::Install installed(hold);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 60000)) << "the copy never reached its second clip";
    ASSERT_NO_FATAL_FAILURE(plugClone());
    hold.letGo();
    ASSERT_TRUE(copyEnds());

    ASSERT_NO_FATAL_FAILURE(expectNoneCounted());
    EXPECT_EQ(onlyWholeClips(work->mountPoint() + u'/' + s.dest), QStringList{"CLIP1.MOV"})
        << "nothing written after the mark";
}

// The clone is plugged in and pulled out again while the copy is being
// planned (held there), so that it is gone before the copy starts: the plan
// may have read the clone's folders for the drive's. The card is checked
// without the drive while the clone is in, and against it again once the
// clone went (the plan is let go once that check landed, so that the copy
// goes ahead on what it was planned from). None of the copy counts.
TEST_F(CloneOfTheWorkingDrive, PluggedInAndOutWhileTheCopyIsPlannedLeavesNoneOfItCounted) {
    const auto checked = [&] { return m().cards().values(&CardSession::check1).snapshot(); };
    const std::map<QString, Check1Result> before = checked();
    // Shared with the planning thread, which may outlive a failed step here.
    const auto planned = std::make_shared<Latch>(), goOn = std::make_shared<Latch>();
    const std::unique_ptr<Latch, void (*)(Latch*)> opened(goOn.get(), [](Latch* l) { l->open(); });
    cardPlanned = [planned, goOn](const QString&) {
        if (planned->isOpen()) return;
        planned->open();
        goOn->wait(60000);
    };
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return planned->isOpen(); }, 60000)) << "the copy was never planned";
    ASSERT_NO_FATAL_FAILURE(plugClone());
    ASSERT_TRUE(runUntil([&] { return checked() != before; }, 60000)) << "the card was never checked without the drive";
    const QString clonePoint = clone->mountPoint();
    ASSERT_TRUE(clone->volume->unmount());
    emit events().unmounted(clonePoint);
    ASSERT_TRUE(runUntil([&] { return !m().volumeMarks().twins().contains(workId); }));
    ASSERT_TRUE(runUntil([&] { return checked() == before; }, 60000)) << "the card was never checked against the drive again";
    goOn->open();
    ASSERT_TRUE(copyEnds());
    cardPlanned = {};

    ASSERT_NO_FATAL_FAILURE(expectNoneCounted());
}

// While the copy runs, something writes to the card (a file manager, a camera
// on the cable): a clip already copied is rewritten, or a new clip appears.
// The catalog still lists the card as it was before the copy, so a check from
// those rows alone would find every clip copied. The card is not called safe:
// what changed on it has no copy.
struct CardWrittenTo {
    const char* what;
    QString path;  // under DCIM/100TEST
};
void PrintTo(const CardWrittenTo& c, std::ostream* os) { *os << c.what; }

class CardWrittenMidCopy : public CardFaults, public ::testing::WithParamInterface<CardWrittenTo> {};

TEST_P(CardWrittenMidCopy, IsNotCalledSafe) {
    const CardWrittenTo& c = GetParam();
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u);
    // The clip is written when the copy is about to start its last clip.
    const QString written = card.mountPoint() + "/DCIM/100TEST/" + c.path;
    BeforeItem writer(2, [&] { write(written, bytes(clipSize, 99)); });
    {
        const VerifiedCopy::Seam::Install installed(writer);
        m().card(s.card)->copy(false);
        ASSERT_TRUE(copyEnds());
    }
    ASSERT_TRUE(writer.done) << "the copy never reached its last clip";
    ASSERT_TRUE(finished(m().idle(), 30000));

    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    const Check1Result& result = m().cards().values(&CardSession::check1).at(s.card);
    const auto file = std::find_if(result.files.begin(), result.files.end(), [&](const Check1Result::File& f) {
        return f.path == "DCIM/100TEST/" + c.path;
    });
    ASSERT_NE(file, result.files.end()) << "the card's check lists what is on it now";
    EXPECT_EQ(file->status, Status::red);
    EXPECT_EQ(result.redCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(CardFaults, CardWrittenMidCopy,
                         ::testing::Values(CardWrittenTo{"AClipCopiedIsRewritten", "CLIP1.MOV"},
                                           CardWrittenTo{"ANewClipAppears", "CLIP4.MOV"}),
                         [](const ::testing::TestParamInfo<CardWrittenTo>& info) { return std::string(info.param.what); });

// Two cards, each with its own clips, beside two working drives with a
// project each; the model started and each card's copy planned to its own drive.
class TwoCardsTwoDrives : public CardFaults {
protected:
    void SetUp() override {
        CardFaults::SetUp();
        for (const char* name : {"FAKE-CARD-A", "FAKE-CARD-B"}) cardVolumes.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), name));
        for (const char* name : {"FAKE-WORK-A", "FAKE-WORK-B"})
            workVolumes.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), name, QString(), roomy));
    }

    // Call it under ASSERT_NO_FATAL_FAILURE, then return when IsSkipped().
    void plan() {
        for (const auto& v : cardVolumes) REQUIRE_VOLUME(*v);
        for (const auto& v : workVolumes) REQUIRE_VOLUME(*v);
        {
            Catalog c(space.catalogPath());
            for (int i = 0; i < 2; ++i) {
                fillCard(cardVolumes[i]->mountPoint(), clipSize);
                // Each card's clips are its own.
                write(cardVolumes[i]->mountPoint() + "/DCIM/100TEST/CLIP1.MOV", bytes(clipSize, 100 + i));
                cards[i] = catalogueVolume(c, cardVolumes[i]->mountPoint(), DriveRole::card).uuid;
                c.setSetting(RoleKeeping::cardAnswerKey(cards[i]), "1");
                works[i] = catalogueVolume(c, workVolumes[i]->mountPoint(), DriveRole::working).uuid;
                dests[i] = project(c, works[i], workVolumes[i]->mountPoint(), "Launch");
                catalogueVolume(c, workVolumes[i]->mountPoint(), DriveRole::working);
            }
        }
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle(), 30000));
        for (int i = 0; i < 2; ++i) {
            m.copyTargets().choose(works[i], cards[i]);
            ASSERT_TRUE(finished(m.idle(), 30000));
            ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cards[i]));
            rememberFolder(m, cards[i], works[i], dests[i]);
            m.openCard(cards[i]).recheck();
            ASSERT_TRUE(finished(m.idle(), 30000));
            ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(cards[i]));
            EXPECT_EQ(m.cards().values(&CardSession::copyPlan).at(cards[i]).target.uuid, works[i]);
        }
    }

    // Both cards "Safe to format", each with its own clips whole on its drive.
    void expectBothCopied() {
        AppModel& m = model();
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(Summary::cardHeadline(askCard(m.card(cards[i]), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(cards[i])), QString("Safe to format"));
            const QString folder = workVolumes[i]->mountPoint() + u'/' + dests[i];
            EXPECT_EQ(filesUnder(folder), (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
            for (int n = 1; n <= 3; ++n) {
                const QString name = QStringLiteral("CLIP%1.MOV").arg(n);
                EXPECT_EQ(read(folder + u'/' + name), read(cardVolumes[i]->mountPoint() + "/DCIM/100TEST/" + name));
            }
        }
    }

    std::vector<std::unique_ptr<MountedVolume>> cardVolumes, workVolumes;
    QString cards[2], works[2], dests[2];
};

// Two cards onto two working drives at once: both copies write at the same
// time, and both cards end "Safe to format" with their own clips on their drive.
TEST_F(TwoCardsTwoDrives, CopySideBySide) {
    ASSERT_NO_FATAL_FAILURE(plan());
    if (IsSkipped()) return;  // a volume could not be mounted here
    AppModel& m = model();
    copyPace = 0.05;
    m.card(cards[0])->copy(false);
    m.card(cards[1])->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).size() == 2u; })) << "both accepted";
    EXPECT_TRUE(m.cards().values(&CardSession::copyWaiting).empty()) << "neither waits for the other";
    ASSERT_TRUE(runUntil([&] {
        return pluggedSays(m, works[0], &DriveSession::copyingTo) &&
               pluggedSays(m, works[1], &DriveSession::copyingTo);
    }, 30000)) << "both write at once";
    ASSERT_TRUE(copyEnds());
    EXPECT_FALSE(m.copyOutcomes().result());
    expectBothCopied();
}

// A copy asked for while the plan of a copy to another drive is still being
// made (that drive slow to list its folders, say) starts at once: only the
// copies to one drive wait for each other.
TEST_F(TwoCardsTwoDrives, ACopyNeverWaitsForThePlanOfACopyToAnotherDrive) {
    ASSERT_NO_FATAL_FAILURE(plan());
    if (IsSkipped()) return;  // a volume could not be mounted here
    AppModel& m = model();
    const std::shared_ptr<HeldStep> held = holdFirstPlan();
    m.card(cards[0])->copy(false);
    ASSERT_TRUE(runUntil([&] { return held->times > 0; }, 30000)) << "the first copy was never planned";
    m.card(cards[1])->copy(false);
    EXPECT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).contains(cards[1]); }, 10000))
        << "the copy to the other drive waits for the first copy's plan";
    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains(cards[0])) << "its plan is still being made";
    held->goOn.release();
    ASSERT_TRUE(copyEnds());
    EXPECT_FALSE(m.copyOutcomes().result());
    expectBothCopied();
}

}  // namespace
