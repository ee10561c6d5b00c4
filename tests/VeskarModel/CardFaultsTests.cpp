#include "CardFixture.h"
#include "HoldBeforeItem.h"

#include "VeskarCore/Copy/CopyError.h"
#include "VeskarCore/Copy/Private/Seam.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarCore/Status/LastCheck.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Cards/LastChecks.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"

#include <QProcess>
#include <ostream>
#include <algorithm>
#include <atomic>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

// Copies that meet a fault half-way on real volumes: the card or the working
// drive pulled out, the drive filling up; and two copies side by side. Whatever
// happens, what is under a final name on the drive is the card's bytes, no
// temporary file is left, the card is never called safe when it is not, and
// the user is shown what happened.

namespace {

constexpr int clipSize = 2000000;

// Takes the volume away at once although the copy still has files open on it,
// as pulling it out would: what is open stays readable, nothing new opens.
bool pullOut(const QString& mount) {
    QProcess p;
    p.start(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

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

// Fills the working drive when the copy is about to start the chosen clip, the
// clips before it finished and verified.
struct FillBeforeItem : VerifiedCopy::Seam::Faults {
    FillBeforeItem(QString mount, int item) : mount(std::move(mount)), item(item) {}
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || step.item != item) return;
        fillUp(mount);
        filled = true;
    }
    bool finishEachBeforeNext() const override { return true; }
    const QString mount;
    const int item;
    std::atomic<bool> filled = false;
};

// Writes a clip named "CLIP", the byte 0xFF (not UTF-8) and "4.MOV" into the
// card's clip folder; its name as the walk reads it, or none when it could not be written.
std::optional<QString> writeClipNamedNotText(const QString& cardMount, const QByteArray& content) {
    if (!QDir().mkpath(cardMount + "/DCIM/100TEST")) return std::nullopt;
    const QByteArray raw = QFile::encodeName(cardMount + "/DCIM/100TEST/") + "CLIP\xff" "4.MOV";
    const int fd = ::open(raw.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) return std::nullopt;
    const bool written = ::write(fd, content.constData(), static_cast<size_t>(content.size())) == content.size();
    ::close(fd);
    if (!written) return std::nullopt;
    return QStringLiteral("DCIM/100TEST/CLIP\uFFFD4.MOV");
}

// The file of the check at that path, or none.
const Check1Result::File* checkedFile(const Check1Result& checked, const QString& path) {
    const auto file = std::find_if(checked.files.begin(), checked.files.end(),
                                   [&](const Check1Result::File& f) { return f.path == path; });
    return file == checked.files.end() ? nullptr : &*file;
}

class CardFaults : public Cards {
protected:
    AppModel& m() { return model(); }

    // A card with three clips and a working drive with a project folder for
    // them; the model started, the card checked and its copy planned.
    using Setup = CardBeside;
    Setup ready(MountedVolume& card, MountedVolume& work) {
        const Setup s = catalogueCardBeside(card, work, clipSize);
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle(), 30000));
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
        return s;
    }

    // Starts the card's copy, slowed, and waits until it copies its second clip.
    bool copyUntilSecondClip(const QString& card) {
        copyPace = 0.05;
        model().card(card)->copy(false);
        return runUntil([&] { return model().cards().values(&CardSession::copying).contains(card) && model().cards().values(&CardSession::copying).at(card).file >= 2; },
                        30000);
    }

    // The copy asked for is accepted or refused once the drive's room was looked at off the GUI thread.
    bool copyEnds() {
        return finished(model().idle(), 60000) && runUntil([&] { return model().cards().values(&CardSession::copying).empty(); }, 60000) &&
               finished(model().idle(), 60000);
    }

    // Each name under the project folder is catalogued with its fingerprint.
    void expectCatalogued(const Setup& s, const QStringList& names) {
        for (const QString& name : names) {
            const std::optional<FileRecord> row = m().catalog().file(s.work, s.dest + u'/' + name);
            ASSERT_TRUE(row) << name.toStdString();
            EXPECT_TRUE(row->hash && !row->hash->isEmpty()) << name.toStdString();
        }
    }

    // The card is not called safe, with this many files red.
    void expectNotSafe(const QString& card, int red, const char* why) {
        const Check1Result& result = m().cards().values(&CardSession::check1).at(card);
        EXPECT_NE(Summary::cardHeadline(askCard(m().card(card), &CardSession::verdict).value(), result),
                  QString("Safe to format"));
        EXPECT_EQ(result.redCount(), red) << why;
    }

    // Names under the folder on the drive; each must hold the card's clip of that name, whole.
    static QStringList onlyWholeClips(const QString& folder) {
        const QStringList there = filesUnder(folder);
        for (const QString& name : there) {
            EXPECT_FALSE(name.startsWith(u'.')) << "a temporary file was left: " << name.toStdString();
            const int n = name.mid(4, 1).toInt();
            EXPECT_EQ(read(folder + u'/' + name), bytes(clipSize, quint32(n))) << name.toStdString();
        }
        return there;
    }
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
    FillBeforeItem filler(work.mountPoint(), 2);
    const VerifiedCopy::Seam::Install installed(filler);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_TRUE(filler.filled) << "the copy never reached its last clip";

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

// A clone of the working drive (a second volume with its id) is plugged in
// while the card's copy runs, held between its first and second clip. The
// copy stops at once, saying why in the words of the drive's line; nothing is
// written after the mark, and nothing it wrote counts: no clip is told as
// copied, none is catalogued on the drive, and the card is not called safe.
TEST_F(CardFaults, ACloneOfTheWorkingDriveStopsTheCopyRunningToIt) {
    const QString workId = "3f2a1c4e-8888-4222-8333-944455566677";
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", workId, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const Setup s = ready(card, work);
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u);
    HoldBeforeItem hold(1);
    const VerifiedCopy::Seam::Install installed(hold);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 60000)) << "the copy never reached its second clip";

    MountedVolume clone(space.volumeRoot(), "FAKE-WORK-CLONE", workId, roomy);
    REQUIRE_VOLUME(clone);
    ASSERT_EQ(clone.uuid, work.uuid);
    ASSERT_TRUE(finished(m().volumeJudging().seen(clone.mountPoint(), false)));
    ASSERT_TRUE(m().volumeMarks().twins().contains(workId));
    hold.letGo();
    ASSERT_TRUE(copyEnds());

    ASSERT_TRUE(m().copyOutcomes().result()) << "the copy is told as stopped";
    const VerifiedCopy::Report& report = m().copyOutcomes().result()->report;
    EXPECT_EQ(report.stopped, QString("The copy stopped: another drive with the same ID number is plugged in."));
    EXPECT_TRUE(report.copied().empty()) << "nothing it wrote counts";
    EXPECT_TRUE(report.leftovers.isEmpty());
    EXPECT_EQ(onlyWholeClips(work.mountPoint() + u'/' + s.dest), QStringList{"CLIP1.MOV"})
        << "nothing written after the mark";
    for (const QString name : {"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"})
        EXPECT_FALSE(m().catalog().file(s.work, s.dest + u'/' + name)) << name.toStdString();
    EXPECT_TRUE(m().backupRunner().jobs().empty()) << "nothing is handed to the backups";
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

// A card file whose name the working drive cannot hold: a colon, as a card
// formatted elsewhere may have, onto exFAT; from an exFAT card, whose names
// count UTF-16 units, a name of 126 accented letters (256 bytes) onto ext4,
// whose names count bytes. That file alone is not copied, with the reason; the clips
// beside it are copied, verified and catalogued, the copy is not called
// stopped, and the card is not called safe while that file has no copy.
struct RefusedClip {
    const char* what;
    TestVolumes::Volume::Type card, work;
    QString name, reason;
};
void PrintTo(const RefusedClip& c, std::ostream* os) { *os << c.what; }

class RefusedClipName : public CardFaults, public ::testing::WithParamInterface<RefusedClip> {};

TEST_P(RefusedClipName, LeavesTheCardUnsafeAndTheRestCopied) {
    const RefusedClip& c = GetParam();
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 16, c.card);
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy, c.work);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    write(card.mountPoint() + "/DCIM/100TEST/" + c.name, bytes(clipSize, 4));
    const Setup s = ready(card, work);
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 4u);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());

    ASSERT_TRUE(m().copyOutcomes().result()) << "a file was not copied: the outcome is shown";
    const VerifiedCopy::Report& report = m().copyOutcomes().result()->report;
    EXPECT_FALSE(report.stopped) << report.stopped.value_or("").toStdString();
    EXPECT_TRUE(report.leftovers.isEmpty());
    QStringList copied, failed;
    for (const VerifiedCopy::Outcome& o : report.outcomes) {
        if (o.result.kind == VerifiedCopy::Result::Case::copied) copied << o.item.name;
        if (o.result.kind != VerifiedCopy::Result::Case::failed) continue;
        failed << o.item.name;
        EXPECT_EQ(o.result.text, c.reason);
        EXPECT_EQ(o.result.error->kind, VerifiedCopy::CopyError::Kind::nameRefused);
    }
    copied.sort();
    EXPECT_EQ(copied, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    EXPECT_EQ(failed, QStringList{c.name});

    const QString folder = work.mountPoint() + u'/' + s.dest;
    EXPECT_EQ(onlyWholeClips(folder), copied) << "nothing else under the folder, hidden files included";
    expectCatalogued(s, copied);
    expectNotSafe(s.card, 1, "only the file not copied is red");
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

INSTANTIATE_TEST_SUITE_P(
    CardFaults, RefusedClipName,
    ::testing::Values(
        RefusedClip{"AColonOntoExfat", TestVolumes::Volume::Type::ext4, TestVolumes::Volume::Type::exfat,
                    "CLIP:4.MOV", "has a name FAKE-WORK can't hold: it doesn't allow \u201c:\u201d in names."},
        RefusedClip{"TooLongForExt4", TestVolumes::Volume::Type::exfat, TestVolumes::Volume::Type::ext4,
                    QString(126, u'\u00e9') + ".MOV", "has a name too long for FAKE-WORK."}),
    [](const ::testing::TestParamInfo<RefusedClip>& info) { return std::string(info.param.what); });

// A card file whose name is not UTF-8 (bytes a card formatted elsewhere may
// hold): no path made from its name as text reaches it, so it cannot be
// copied. It stays out of the copy, red with a sentence that says why; the
// clips beside it are copied and the card is not called safe.
TEST_F(CardFaults, AClipWhoseNameIsNotTextIsNotCopiedAndTheCardIsNotSafe) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 16);
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const std::optional<QString> written = writeClipNamedNotText(card.mountPoint(), bytes(clipSize, 4));
    ASSERT_TRUE(written);
    const QString asText = *written;

    const Setup s = ready(card, work);
    QStringList planned;
    for (const VerifiedCopy::Item& i : m().cards().values(&CardSession::copyPlan).at(s.card).items) planned << i.name;
    planned.sort();
    EXPECT_EQ(planned, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    const Check1Result::File* file = checkedFile(m().cards().values(&CardSession::check1).at(s.card), asText);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, Status::red);
    EXPECT_EQ(file->noteKind, Check1Result::NoteKind::nameNotText);
    EXPECT_EQ(file->note, QString("This file's name can't be read as text, so Veskar can't copy it. "
                                  "Rename it on a computer and check again."));

    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    const QStringList copied = onlyWholeClips(work.mountPoint() + u'/' + s.dest);
    EXPECT_EQ(copied, (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    expectCatalogued(s, copied);
    expectNotSafe(s.card, 1, "only the file whose name is not text is red");
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

// Two card files whose names are different bytes read as one text: a clip
// named with the replacement character itself (valid UTF-8), copied and
// verified, and then a clip beside it whose name is not UTF-8 and reads the
// same. Whatever the catalog holds for that text, neither is green nor planned,
// and the card is not called safe while the second exists only on the card.
TEST_F(CardFaults, TwoNamesReadAsOneTextNeverShareAFingerprint) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD", {}, 16);
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    const QString asText = "DCIM/100TEST/CLIP\uFFFD4.MOV";
    ASSERT_TRUE(QDir().mkpath(card.mountPoint() + "/DCIM/100TEST"));
    write(card.mountPoint() + u'/' + asText, bytes(clipSize, 4));
    const Setup s = ready(card, work);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe) << "all four clips copied";

    // Made beside the first (never in its place): two files of one text on the card.
    ASSERT_EQ(writeClipNamedNotText(card.mountPoint(), bytes(clipSize, 5)), asText);

    m().plugged(s.card)->checkAgain();
    ASSERT_TRUE(finished(m().idle(), 60000));
    const Check1Result::File* file = checkedFile(m().cards().values(&CardSession::check1).at(s.card), asText);
    ASSERT_TRUE(file);
    EXPECT_EQ(file->status, Status::red);
    EXPECT_EQ(file->noteKind, Check1Result::NoteKind::nameNotText);
    if (const VerifiedCopy::Plan* plan = m().cards().value(s.card, &CardSession::copyPlan)) {
        for (const VerifiedCopy::Item& i : plan->items) EXPECT_NE(i.source, asText) << "never planned";
    }
    const std::optional<FileRecord> row = m().catalog().file(s.card, asText);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->hash) << "the row holds neither file's fingerprint";
    expectNotSafe(s.card, 1, "the two files of one text are red");
    EXPECT_NE(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
}

// Two cards onto two working drives at once: both copies write at the same
// time, and both cards end "Safe to format" with their own clips on their drive.
TEST_F(CardFaults, TwoCardsCopyToTwoDrivesSideBySide) {
    MountedVolume cardA(space.volumeRoot(), "FAKE-CARD-A");
    MountedVolume cardB(space.volumeRoot(), "FAKE-CARD-B");
    MountedVolume workA(space.volumeRoot(), "FAKE-WORK-A", {}, roomy);
    MountedVolume workB(space.volumeRoot(), "FAKE-WORK-B", {}, roomy);
    for (MountedVolume* v : {&cardA, &cardB, &workA, &workB}) REQUIRE_VOLUME(*v);
    QString cards[2], works[2], dests[2];
    MountedVolume* cardVolumes[2] = {&cardA, &cardB};
    MountedVolume* workVolumes[2] = {&workA, &workB};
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
    m().card(s.card)->copy(false);
    ASSERT_TRUE(copyEnds());
    ASSERT_EQ(askCard(m().card(s.card), &CardSession::verdict), CardVerdict::safe);
    ASSERT_TRUE(pullOut(card.mountPoint()));
    emit events().unmounted(card.mountPoint());
    ASSERT_TRUE(finished(m().idle(), 30000));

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
    EXPECT_TRUE(pluggedSays(m(), s.work, &DriveSession::watched)) << "the drive is watched again";
    EXPECT_FALSE(busyLine(m(), s.work).has_value());
    EXPECT_TRUE(finished(m().idle(), 30000));
}

}  // namespace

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
