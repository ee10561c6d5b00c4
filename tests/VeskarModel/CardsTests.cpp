#include "CardFixture.h"
#include "SecondCopyWaits.h"

#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarCore/Status/CardStatus.h"
#include "VeskarModel/CardSummary.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <algorithm>
#include <map>

// A card's road through the model on real volumes: read, checked, settled,
// copied and checked again until it reads "Safe to format"; stops, turns and
// the faults that must never leave a card called safe that is not.

namespace {

// End to end: a working drive with a remembered destination is plugged in, then
// a card. The card's busy line runs "Waiting…" → the scanner's texts → the
// checking line, it is selected, popped up and announced once; the copy
// reports progress and, to its end, never reaches the catalog on the GUI
// thread; afterwards the card reads "Safe to format", its status is
// green and every clip is byte-identical on the drive, with no hidden file.
TEST_F(Cards, ACardReachesSafeToFormatThroughTheModel) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(work);
    QString workId, dest;
    {
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        dest = project(c, workId, work.mountPoint(), "Launch");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    popUpGrace = 0.05;
    AppModel& m = start();
    int notes = 0;
    m.hooks().notifications.notify = [&](const QString&, const QString&, const QString&) { ++notes; };
    ASSERT_TRUE(finished(m.idle()));

    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    fillCard(card.mountPoint());
    const QString cardId = card.uuid;
    QStringList busyLines;
    std::map<QString, ModelRecords::FileCount> busyCounts;  // the count each line last carried
    bool progressed = false;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::busy) {
            const QString text = busyLine(m, cardId).value_or(QString("-"));
            if (busyLines.isEmpty() || busyLines.last() != text) busyLines << text;
            const DriveSession* plugged = m.plugged(cardId);
            if (plugged && plugged->busyCount()) busyCounts[text] = *plugged->busyCount();
        }
        if (f == AppModel::Field::copying && m.cards().values(&CardSession::copying).contains(cardId) && m.cards().values(&CardSession::copying).at(cardId).bytesDone > 0)
            progressed = true;
    });
    record->calls.clear();
    emit events().mounted(card.mountPoint());
    ASSERT_TRUE(runUntil([&] { return m.lastCard() == cardId; }));
    ASSERT_TRUE(finished(m.idle()));

    ASSERT_GE(busyLines.size(), 3);
    EXPECT_EQ(busyLines.first(), QString("Waiting\u2026"));
    EXPECT_EQ(busyLines.at(busyLines.size() - 2), QString("Checking against FAKE-WORK\u2026"));
    EXPECT_EQ(busyLines.last(), QString("-"));
    // The read's lines carry how far it came; the check's line counts nothing.
    EXPECT_FALSE(busyCounts.count(QString("Checking against FAKE-WORK\u2026")));
    // The stages that count nothing carry no count, never one left from the stage before.
    EXPECT_TRUE(busyLines.contains(QString("Sorting originals from proxies and sidecars\u2026")));
    EXPECT_FALSE(busyCounts.count(QString("Sorting originals from proxies and sidecars\u2026")));
    EXPECT_FALSE(busyCounts.count(QString("Indexing FAKE-CARD\u2026")));
    EXPECT_TRUE(std::any_of(busyCounts.begin(), busyCounts.end(), [](const auto& c) { return c.second.total == 3; }))
        << "the card's three clips counted by its read";
    EXPECT_EQ(m.selection(), cardId);
    EXPECT_EQ(m.popover().focus(), cardId);
    // Popped up once after the grace time while it was being checked, once announced.
    EXPECT_EQ(record->of("needsAttention"), (QStringList{"needsAttention " + cardId, "needsAttention " + cardId}));
    EXPECT_EQ(notes, 1);
    EXPECT_FALSE(StandInDrives::freshMounts(m).contains(cardId));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::check1).at(cardId).redCount(), 3);
    EXPECT_FALSE(m.cards().values(&CardSession::copyPlan).contains(cardId)) << "no folder for the clips yet";

    rememberFolder(m, cardId, workId, dest);
    m.openCard(cardId).recheck();
    ASSERT_TRUE(finished(m.idle()));
    for (const Check1Result::Group& g : m.cards().values(&CardSession::check1).at(cardId).groups) {
        EXPECT_EQ(g.suggest, QString(dest));
        EXPECT_EQ(g.suggestWhy, QString("the folder you chose"));
    }
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(cardId));
    EXPECT_EQ(m.cards().values(&CardSession::copyPlan).at(cardId).items.size(), 3u);

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.card(cardId)->copy(false);
        // Accepted once the drive's room was looked at off the GUI thread.
        EXPECT_TRUE(runUntil([&] { return m.copyRunning(); }));
        ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the copy read the catalog on the GUI thread";
    EXPECT_TRUE(progressed);
    EXPECT_FALSE(m.copyOutcomes().result()) << "a copy where every file was copied shows no result";
    EXPECT_FALSE(m.copyRunning());
    EXPECT_TRUE(m.backupRunner().jobs().empty()) << "no backup drive takes the card's files";

    const Check1Result& result = m.cards().values(&CardSession::check1).at(cardId);
    EXPECT_EQ(Summary::cardHeadline(askCard(m.card(cardId), &CardSession::verdict).value(), result), QString("Safe to format"));
    EXPECT_EQ(m.summary().status(*m.drive(cardId)), Status::green);
    EXPECT_EQ(filesUnder(work.mountPoint() + u'/' + dest),
              (QStringList{"CLIP1.MOV", "CLIP2.MOV", "CLIP3.MOV"}));
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("CLIP%1.MOV").arg(i);
        EXPECT_EQ(read(work.mountPoint() + u'/' + dest + u'/' + name),
                  read(card.mountPoint() + "/DCIM/100TEST/" + name));
    }
    EXPECT_FALSE(busyLine(m, cardId).has_value());
    EXPECT_FALSE(busyLine(m, workId).has_value());
    EXPECT_FALSE(ShootHistory::worked(m.catalog(), workId).empty()) << "the project the copy wrote into";
}

// Look-alikes: the drive holds files of the same names and sizes in the
// card's folder. Where the bytes differ, settling finds it out and the card
// stays red; where they are the same, settling confirms them.
TEST_F(Cards, LookAlikesAreSettledByTheirBytes) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    fillCard(card.mountPoint(), 50000);
    for (int i = 1; i <= 3; ++i) {
        const QString name = QStringLiteral("CLIP%1.MOV").arg(i);
        // CLIP2 has other bytes of the same size.
        write(work.mountPoint() + "/Copies/" + name, i == 2 ? bytes(50000, 99) : bytes(50000, quint32(i)));
    }
    const QString cardId = catalogueCardAndDrive(space.catalogPath(), card.mountPoint(), work.mountPoint());
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));
    const Check1Result& result = m.cards().values(&CardSession::check1).at(cardId);
    EXPECT_EQ(result.checkingCount(), 0) << "settling has ended";
    EXPECT_EQ(result.redCount(), 1);
    for (const Check1Result::File& f : result.files)
        EXPECT_EQ(f.status == Status::red, f.path.endsWith("CLIP2.MOV")) << f.path.toStdString();
    EXPECT_NE(Summary::cardHeadline(askCard(m.card(cardId), &CardSession::verdict).value(), result), QString("Safe to format"));
    EXPECT_FALSE(m.cards().values(&CardSession::reading).contains(cardId));
    EXPECT_TRUE(m.cards().values(&CardSession::verifyJob).empty());
}

// Turns and stops: two cards to one drive run strictly in turn; a stop asked
// while the second waits bumps its generation, so it never starts, and it
// leaves no stop key behind for the card's other work.
TEST_F(Cards, AWaitingCopyThatIsStoppedNeverStartsAndTheNextOneRuns) {
    MountedVolume a(space.volumeRoot(), "FAKE-CARD-A");
    MountedVolume b(space.volumeRoot(), "FAKE-CARD-B");
    MountedVolume c3(space.volumeRoot(), "FAKE-CARD-C");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(a);
    REQUIRE_VOLUME(b);
    REQUIRE_VOLUME(c3);
    REQUIRE_VOLUME(work);
    const CardsToOneDrive s = catalogueCardsToOneDrive({&a, &b, &c3}, work);
    const QStringList& cards = s.cards;
    const QString &workId = s.work, &dest = s.dest;
    AppModel& m = start();
    ASSERT_NO_FATAL_FAILURE(planEachToItsFolder(m, s));

    copyPace = 0.05;  // slow enough to see the turns
    m.card(cards[1])->stopCopy();  // a stop with no copy under way: the next copy runs all the same
    m.card(cards[0])->copy(false);
    m.card(cards[1])->copy(false);
    m.card(cards[2])->copy(false);
    m.card(cards[2])->copy(false);  // asked again before it is accepted: still one copy
    // Accepted in the order asked for, once the drive's room was looked at off the GUI thread.
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).size() == 3u; }));
    const CardSession* third = m.card(cards[2]);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->copyGeneration(), third->firstGeneration() + 1) << "asked twice, accepted twice";
    EXPECT_FALSE(m.stopFlags().shouldStop(cards[1]));
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(cards[0]));
    EXPECT_EQ(m.cards().values(&CardSession::copyWaiting).at(cards[1]), QString("FAKE-WORK"));
    EXPECT_EQ(m.cards().values(&CardSession::copyWaiting).at(cards[2]), QString("FAKE-WORK"));
    m.card(cards[1])->copy(false);  // already accepted: nothing
    EXPECT_EQ(m.cards().values(&CardSession::copying).size(), 3u);
    ASSERT_TRUE(runUntil([&] { return pluggedSays(m, workId, &DriveSession::copyingTo).has_value(); }));
    EXPECT_EQ(pluggedSays(m, workId, &DriveSession::copyingTo), 1) << "only the first writes";

    m.card(cards[1])->stopCopy();
    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains(cards[1]));
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(cards[1]));
    EXPECT_TRUE(m.copyRunning());

    // The third starts only once the first has ended, its after-copy job included.
    ASSERT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::copyWaiting).contains(cards[2]); }, 30000));
    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains(cards[0]));
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    EXPECT_EQ(Summary::cardHeadline(askCard(m.card(cards[0]), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(cards[0])), QString("Safe to format"));
    EXPECT_EQ(Summary::cardHeadline(askCard(m.card(cards[2]), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(cards[2])), QString("Safe to format"));
    EXPECT_NE(Summary::cardHeadline(askCard(m.card(cards[1]), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(cards[1])), QString("Safe to format"));
    EXPECT_TRUE(filesUnder(work.mountPoint() + u'/' + dest + "/Card 1").isEmpty()) << "the stopped copy never ran";
    EXPECT_FALSE(m.stopFlags().shouldStop(cards[1])) << "a copy's stop leaves no key to skip the card's other work";
    EXPECT_FALSE(m.copyOutcomes().result());
    EXPECT_FALSE(pluggedSays(m, workId, &DriveSession::copyingTo).has_value());
}

// Stopping a card's copy stops the copy alone. The card's read, waiting in
// the chain behind a job still running, runs in its turn: its "Waiting…" line
// goes and the card is checked again.
TEST_F(SecondCopyWaits, StoppingItLeavesTheCardsWaitingReadToRun) {
    AppModel& m = model();
    const QString& second = s.cards[1];
    // The chain is busy; the second card, seen again, waits there for its read.
    HeldJob ahead;
    m.addToChain([&ahead] { return ahead.future(); });
    emit events().mounted(b->mountPoint());
    ASSERT_TRUE(runUntil([&] { return busyLine(m, second) == QString("Waiting\u2026"); }));

    m.card(second)->stopCopy();
    EXPECT_FALSE(m.cards().values(&CardSession::copying).contains(second));
    ahead.release();
    ASSERT_NO_FATAL_FAILURE(expectFirstCopiedAlone());
    EXPECT_EQ(busyLine(m, second), std::nullopt) << "the read ran and its line went";
    EXPECT_TRUE(m.cards().values(&CardSession::check1).contains(second)) << "the card was checked again";
}

// Stopped while it waits and asked for again at once: the copy withdrawn
// never runs, and the one asked for again waits for the copy ahead in turn;
// the card's clips are copied once, and both cards end safe.
TEST_F(SecondCopyWaits, StoppedAndAskedForAgainAtOnceCopiesOnceInTurn) {
    AppModel& m = model();
    const QString& second = s.cards[1];
    m.card(second)->stopCopy();
    m.card(second)->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copyWaiting).contains(second); }))
        << "the copy asked for again does not wait for the one ahead";
    EXPECT_EQ(pluggedSays(m, s.work, &DriveSession::copyingTo), 1) << "only the first writes";
    hold.letGo();
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_FALSE(m.copyOutcomes().result()) << "every copy went through whole";
    EXPECT_EQ(filesUnder(folderOf(1)), filesUnder(b->mountPoint() + "/DCIM/100TEST")) << "each clip once, no hidden copy";
    for (const QString& card : s.cards)
        EXPECT_EQ(askCard(m.card(card), &CardSession::verdict), CardVerdict::safe) << card.toStdString();
}

// A card pulled out while its copy waits for its turn on the drive: the copy
// can never run, and it goes at once, as a stopped waiting copy does; nothing
// is told as copying from the card that left while the copy ahead of it runs.
TEST_F(SecondCopyWaits, PullingItsCardLeavesNoCopyBehind) {
    AppModel& m = model();
    const QString& second = s.cards[1];
    const QString gone = b->mountPoint();
    ASSERT_TRUE(b->volume->unmount());
    emit events().unmounted(gone);
    EXPECT_TRUE(runUntil([&] { return !m.cards().values(&CardSession::copying).contains(second); }, 20000))
        << "the copy of the card that left still shows while the one ahead runs";
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(second));
    EXPECT_TRUE(m.cards().values(&CardSession::copying).contains(s.cards[0])) << "the copy ahead goes on";
    ASSERT_NO_FATAL_FAILURE(expectFirstCopiedAlone());
}

// The catalog fails as the waiting copy's plan is made again at its turn: the
// copy is withdrawn, nothing is told as copying from the card, and the user is
// told why it did not start.
TEST_F(SecondCopyWaits, APlanThatFailsAtItsTurnIsToldAndWithdrawn) {
    AppModel& m = model();
    const QString second = s.cards[1];
    cardPlanned = [second](const QString& card) {
        if (card == second) throw Catalog::CatalogError("disk I/O error");
    };
    hold.letGo();
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 60000));
    ASSERT_TRUE(finished(m.idle(), 60000));
    EXPECT_FALSE(m.cards().values(&CardSession::copyWaiting).contains(second));
    EXPECT_TRUE(filesUnder(work->mountPoint() + u'/' + s.dest + "/Card 1").isEmpty()) << "the second copy never ran";
    const std::optional<ModelMessage> shown = m.messages().shown();
    ASSERT_TRUE(shown.has_value()) << "the withdrawn copy was never told";
    EXPECT_EQ(shown->kind(), FailureKind::catalog);
    EXPECT_FALSE(shown->subject().isEmpty()) << "it names the card";
    cardPlanned = nullptr;
}

// A running copy that is stopped ends with its result shown; what it verified
// stays on the drive under final names and nothing else does.
TEST_F(Cards, StoppingARunningCopyShowsItsResult) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    fillCard(card.mountPoint(), 2000000);
    QString cardId, workId, dest;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(cardId), "1");
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        dest = project(c, workId, work.mountPoint(), "Launch");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    rememberFolder(m, cardId, workId, dest);
    m.openCard(cardId).recheck();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(cardId));

    copyPace = 0.05;
    m.card(cardId)->copy(false);
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).contains(cardId) && m.cards().values(&CardSession::copying).at(cardId).file >= 2; }, 30000));
    m.card(cardId)->stopCopy();
    EXPECT_TRUE(m.cards().values(&CardSession::copying).contains(cardId)) << "a running copy stays until the engine returns";
    ASSERT_TRUE(runUntil([&] { return m.cards().values(&CardSession::copying).empty(); }, 30000));
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.copyOutcomes().result());
    EXPECT_EQ(m.copyOutcomes().result()->card, cardId);
    EXPECT_TRUE(m.copyOutcomes().result()->report.stopped);
    const QStringList there = filesUnder(work.mountPoint() + u'/' + dest);
    EXPECT_LT(there.size(), 3);
    for (const QString& name : there) {
        EXPECT_FALSE(name.startsWith(u'.')) << "no hidden temporary file: " << name.toStdString();
        EXPECT_EQ(read(work.mountPoint() + u'/' + dest + u'/' + name), read(card.mountPoint() + "/DCIM/100TEST/" + name));
    }
    EXPECT_NE(Summary::cardHeadline(askCard(m.card(cardId), &CardSession::verdict).value(), m.cards().values(&CardSession::check1).at(cardId)), QString("Safe to format"));
}

// Results queue: a second card's result waits behind the one shown, so no
// failure vanishes unread; the clash question stays single.
TEST_F(Cards, CopyResultsQueueBehindTheOneShown) {
    AppModel& m = start();
    CopyOutcomes::CopyResult first{"A", {}, {}};
    CopyOutcomes::CopyResult second{"B", {}, {}};
    second.report.stopped = QString("Stopped.");
    m.copyOutcomes().setResult(first);
    m.copyOutcomes().setResult(second);
    m.copyOutcomes().setResult(second);  // no duplicates
    EXPECT_EQ(m.copyOutcomes().result()->card, "A");
    m.copyOutcomes().setResult(std::nullopt);
    ASSERT_TRUE(m.copyOutcomes().result());
    EXPECT_EQ(m.copyOutcomes().result()->card, "B");
    m.copyOutcomes().setResult(std::nullopt);
    EXPECT_FALSE(m.copyOutcomes().result());
}

// The worked-on record of a drive's projects keeps the 200 latest; a value that
// is not a JSON object reads as empty and is replaced by the next touch.
TEST_F(Cards, ShootHistoryKeepsTheLatestProjects) {
    AppModel& m = start();
    Catalog& c = m.catalog();
    c.setSetting(ShootHistory::settingPrefix + "W", "[1, 2]");
    EXPECT_TRUE(ShootHistory::worked(c, "W").empty());
    for (int i = 0; i < 201; ++i)
        ShootHistory::touch(QStringLiteral("Shoots/P%1").arg(i, 3, 10, QChar('0')), c, "W",
                            Date::fromUnix(1000.5 + i));
    std::map<QString, Date> worked = ShootHistory::worked(c, "W");
    EXPECT_EQ(worked.size(), 200u);
    EXPECT_FALSE(worked.contains("Shoots/P000")) << "the oldest goes";
    EXPECT_EQ(worked.at("Shoots/P200"), Date::fromUnix(1200.5));
    ShootHistory::touch("Shoots/P001", c, "W", Date::fromUnix(5000));
    worked = ShootHistory::worked(c, "W");
    EXPECT_EQ(worked.size(), 200u);
    EXPECT_EQ(worked.at("Shoots/P001"), Date::fromUnix(5000)) << "touching a project only moves its time";
}

}  // namespace
