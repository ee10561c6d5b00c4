#include "CardFixture.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Status/CardStatus.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QSemaphore>
#include <QtConcurrent>
#include <sys/stat.h>
#include <unistd.h>

// A card's work ended half-way, at each of its long steps (the copy, the
// check against the working drive, the settle of the look-alike files on the
// working drive), by the card pulled
// out, the working drive pulled out or the model going. Whatever ends it:
// nothing of the work outlives the end (no file of either volume stays open),
// its progress and busy texts are withdrawn, nothing about a card that left is
// published afterwards, and the working drive holds whole clips under their
// final names and no temporary file.

namespace {

constexpr int endsClipSize = 2000000;
// The settle's wait before each clip: two more of them could not fit in the
// time the model is given to go.
constexpr double settleEndsPace = 5;
constexpr int endsGoneBoundMs = 5000;

enum class LongStep { copy, check, settle };
enum class HowItEnds { cardPulled, drivePulled, modelGone };

struct WorkEnd {
    const char* name;
    LongStep step;
    HowItEnds end;
};
void PrintTo(const WorkEnd& e, std::ostream* os) { *os << e.name; }

// Takes the volume away at once although files are open on it, as pulling it
// out would: what is open stays readable, nothing new opens.
bool pullVolumeOut(const QString& mount) {
    QProcess p;
    p.start(QStringLiteral("umount"), {QStringLiteral("-l"), mount});
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

dev_t deviceOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_dev : dev_t(0);
}

// The files this process holds open on the device, by what each descriptor
// names (a volume pulled out lazily still counts: its files keep their device).
QStringList openOn(dev_t device) {
    QStringList open;
    for (const QString& fd : QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QByteArray link = QFile::encodeName(QStringLiteral("/proc/self/fd/") + fd);
        struct stat st {};
        if (::stat(link.constData(), &st) != 0 || st.st_dev != device) continue;
        char target[4096];
        const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
        open << (n > 0 ? QString::fromUtf8(target, int(n)) : fd);
    }
    return open;
}

class CardWorkEnds : public Cards, public ::testing::WithParamInterface<WorkEnd> {
protected:
    AppModel& m() { return model(); }

    // The card checked beside its working drive, its copy planned.
    void ready() {
        s = catalogueCardBeside(*card, *work, endsClipSize);
        AppModel& m = start();
        ASSERT_TRUE(finished(m.idle(), 30000));
        rememberFolder(m, s.card, s.work, s.dest);
        m.openCard(s.card).recheck();
        ASSERT_TRUE(finished(m.idle(), 30000));
        ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(s.card));
    }

    // Starts the card's copy, slowed, and waits until it copies its second clip.
    void copyUntilSecondClip() {
        copyPace = 0.05;
        m().card(s.card)->copy(false);
        ASSERT_TRUE(runUntil([&] { return m().cards().values(&CardSession::copying).contains(s.card) && m().cards().values(&CardSession::copying).at(s.card).file >= 2; },
                             30000));
    }

    // Copies the card to the end (it is safe to format), then checks it again
    // with every thread of the model's pool for such reads held: the check
    // has begun (its busy text shows) and waits for its read of the catalog.
    void checkHeldHalfWay() {
        m().card(s.card)->copy(false);
        ASSERT_TRUE(finished(m().idle(), 60000));  // accepted once the drive's room was looked at
        ASSERT_TRUE(runUntil([&] { return m().cards().values(&CardSession::copying).empty(); }, 60000));
        ASSERT_TRUE(finished(m().idle(), 60000));
        ASSERT_EQ(Summary::cardHeadline(askCard(m().card(s.card), &CardSession::verdict).value(), m().cards().values(&CardSession::check1).at(s.card)), QString("Safe to format"));
        QThreadPool& pool = m().pool(AppModel::Pool::userInitiated);
        held = pool.maxThreadCount();
        QSemaphore holding;
        for (int i = 0; i < held; ++i) {
            (void)QtConcurrent::run(&pool, [this, &holding] {
                holding.release();
                gate.acquire();
            });
        }
        holding.acquire(held);
        m().openCard(s.card).recheck();
        ASSERT_TRUE(runUntil([&] { return busyLine(m(), s.card).has_value() && (*busyLine(m(), s.card)).startsWith("Checking against"); },
                             30000));
        ASSERT_FALSE(m().cards().values(&CardSession::reading).contains(s.card));
    }
    // Lets the held threads go (the check's read runs then).
    void letThePoolGo() { gate.release(std::exchange(held, 0)); }
    void TearDown() override {
        letThePoolGo();
        Cards::TearDown();
    }

    // Copies the card to the end, forgets every fingerprint of the card and of
    // its copies, and checks it again, slowed: it settles its clips against
    // the copies; waits until the first is settled.
    void settleUntilFirstClip() {
        m().card(s.card)->copy(false);
        ASSERT_TRUE(finished(m().idle(), 60000));  // accepted once the drive's room was looked at
        ASSERT_TRUE(runUntil([&] { return m().cards().values(&CardSession::copying).empty(); }, 60000));
        ASSERT_TRUE(finished(m().idle(), 60000));
        ASSERT_EQ(Summary::cardHeadline(askCard(m().card(s.card), &CardSession::verdict).value(), m().cards().values(&CardSession::check1).at(s.card)), QString("Safe to format"));
        for (const QString& drive : {s.card, s.work})
            for (const FileRecord& f : m().catalog().files(drive)) m().catalog().clearHash(drive, f.path);
        settlePace = settleEndsPace;
        m().openCard(s.card).recheck();
        ASSERT_TRUE(runUntil([&] { return m().cards().values(&CardSession::reading).contains(s.card) && m().cards().values(&CardSession::reading).at(s.card).done >= 1; },
                             30000));
    }

    // Each name under the copies' folder holds the card's clip of that name,
    // whole; no temporary file is anywhere on the drive.
    void onlyWholeClipsOnTheDrive() {
        for (const QString& name : filesUnder(work->mountPoint())) {
            EXPECT_FALSE(name.section(u'/', -1).startsWith(u'.')) << "a temporary file was left: " << name.toStdString();
        }
        const QString folder = work->mountPoint() + u'/' + s.dest;
        for (const QString& name : filesUnder(folder)) {
            const int n = name.mid(4, 1).toInt();
            EXPECT_EQ(read(folder + u'/' + name), bytes(endsClipSize, quint32(n))) << name.toStdString();
        }
    }

    // What the model publishes about the card: its check, progress and busy text.
    QStringList aboutTheCard() {
        QStringList out;
        if (m().cards().values(&CardSession::check1).contains(s.card)) out << "check: " + Summary::cardHeadline(askCard(m().card(s.card), &CardSession::verdict).value(), m().cards().values(&CardSession::check1).at(s.card));
        if (m().cards().values(&CardSession::copying).contains(s.card)) out << "copying";
        if (m().cards().values(&CardSession::reading).contains(s.card)) out << "settling";
        if (busyLine(m(), s.card).has_value()) out << "busy: " + (*busyLine(m(), s.card));
        return out;
    }

    std::unique_ptr<MountedVolume> card, work;
    CardBeside s;
    QSemaphore gate;
    int held = 0;
};

TEST_P(CardWorkEnds, NothingOutlivesItAndNoFileIsLeftHalfNamed) {
    const WorkEnd& c = GetParam();
    card = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
    work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
    REQUIRE_VOLUME(*card);
    REQUIRE_VOLUME(*work);
    const dev_t cardDevice = deviceOf(card->mountPoint()), workDevice = deviceOf(work->mountPoint());
    ASSERT_NE(cardDevice, workDevice);
    ready();
    if (c.step == LongStep::copy)
        copyUntilSecondClip();
    else if (c.step == LongStep::check)
        checkHeldHalfWay();
    else
        settleUntilFirstClip();
    if (HasFatalFailure()) return;

    if (c.end == HowItEnds::modelGone) {
        QElapsedTimer took;
        took.start();
        letThePoolGo();
        release();
        // The settle still had two clips to go, a paced wait of settleEndsPace
        // before each, twice the bound: it stopped rather than ran on. The
        // copy's stop shows in the files below.
        EXPECT_LT(took.elapsed(), endsGoneBoundMs);
        ReadOnlyFile::volumeReleased(card->mountPoint());
        ReadOnlyFile::volumeReleased(work->mountPoint());
        EXPECT_EQ(openOn(cardDevice), QStringList());
        EXPECT_EQ(openOn(workDevice), QStringList());
        onlyWholeClipsOnTheDrive();
        if (c.step == LongStep::copy) {
            EXPECT_LT(filesUnder(work->mountPoint() + u'/' + s.dest).size(), 3) << "the copy stopped half-way";
        }
        return;
    }

    const bool cardPulled = c.end == HowItEnds::cardPulled;
    // The card's check or settle, which ends once nothing of it can come any more.
    const AppModel::Task* running = m().cards().value(s.card, &CardSession::verifyJob);
    const std::optional<AppModel::Task> cardJob = running ? std::optional(*running) : std::nullopt;
    const QString gone = (cardPulled ? card : work)->mountPoint();
    ASSERT_TRUE(pullVolumeOut(gone));
    emit events().unmounted(gone);
    letThePoolGo();
    ASSERT_TRUE(runUntil([&] { return m().cards().values(&CardSession::copying).empty() && !m().cards().values(&CardSession::reading).contains(s.card); }, 60000));
    ASSERT_TRUE(finished(m().idle(), 60000));
    EXPECT_EQ(openOn(cardPulled ? cardDevice : workDevice), QStringList()) << "the work let go of the volume that went";
    if (cardPulled) {
        // The card's session went with it: nothing about it is published, now or later.
        EXPECT_EQ(aboutTheCard(), QStringList());
        int announced = 0;
        QObject::connect(&m(), &AppModel::changed, [&](AppModel::Field f) {
            using F = AppModel::Field;
            if (f == F::check1 || f == F::copying || f == F::reading || f == F::readingBytes) ++announced;
        });
        if (cardJob) {
            ASSERT_TRUE(finished(*cardJob, 60000));
        }
        ASSERT_TRUE(poolIdle(m().pool(AppModel::Pool::userInitiated), 60000) && finished(m().idle(), 60000));
        ASSERT_TRUE(drained());
        EXPECT_EQ(aboutTheCard(), QStringList());
        EXPECT_EQ(announced, 0);
    } else {
        // The card stays; it is not called safe once its copies went.
        const QStringList about = aboutTheCard();
        EXPECT_FALSE(about.contains("check: Safe to format")) << about.join(" | ").toStdString();
        EXPECT_FALSE(about.contains("copying") || about.contains("settling")) << about.join(" | ").toStdString();
        ASSERT_TRUE(work->volume->remount());
    }
    onlyWholeClipsOnTheDrive();
}

INSTANTIATE_TEST_SUITE_P(
    CardWork, CardWorkEnds,
    ::testing::Values(WorkEnd{"CopyCardPulled", LongStep::copy, HowItEnds::cardPulled},
                      WorkEnd{"CopyDrivePulled", LongStep::copy, HowItEnds::drivePulled},
                      WorkEnd{"CopyModelGone", LongStep::copy, HowItEnds::modelGone},
                      WorkEnd{"CheckCardPulled", LongStep::check, HowItEnds::cardPulled},
                      WorkEnd{"CheckDrivePulled", LongStep::check, HowItEnds::drivePulled},
                      WorkEnd{"CheckModelGone", LongStep::check, HowItEnds::modelGone},
                      WorkEnd{"SettleCardPulled", LongStep::settle, HowItEnds::cardPulled},
                      WorkEnd{"SettleDrivePulled", LongStep::settle, HowItEnds::drivePulled},
                      WorkEnd{"SettleModelGone", LongStep::settle, HowItEnds::modelGone}),
    [](const ::testing::TestParamInfo<WorkEnd>& info) { return std::string(info.param.name); });

}  // namespace
