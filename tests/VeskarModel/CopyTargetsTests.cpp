#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Drives/WorkingDrive.h"

#include <QFile>
#include <QSemaphore>
#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/mount.h>

namespace {

using Reason = CopyTarget::Reason;

class CopyTargets : public ModelFixture {
protected:
    // Working drives by id and name; a name with "*" is plugged in, one with "@" is a folder on this computer.
    static void give(AppModel& m, const QStringList& list) {
        std::vector<DriveRecord> drives;
        AppModel::ByDrive<QString> mounts;
        for (const QString& entry : list) {
            const QStringList w = entry.split(' ');
            DriveRecord d;
            d.uuid = w[0];
            d.name = w[1];
            d.role = DriveRole::working;
            if (d.name.contains('@')) d.fileSystem = ComputerFolders::fileSystem;
            if (d.name.contains('*')) mounts[d.uuid] = "/media/" + d.name;
            drives.push_back(d);
        }
        StandInDrives::records(m) = std::move(drives);
        StandInDrives::mounts(m) = std::move(mounts);
    }
    static QString targets(const std::vector<Check1::Target>& list) {
        QStringList out;
        for (const auto& t : list) out << t.uuid + (t.mount ? "" : "~");
        return out.join(' ');
    }
};

// The drive in use, a card's target, why, what it is checked against and why
// a preview waits, over plugged and unplugged drives.
TEST_F(CopyTargets, ChoicesOverPluggedAndUnpluggedDrives) {
    const struct {
        const char* name;
        QStringList drives;
        std::optional<QString> choice;
        std::optional<AppModel::CardTarget> cardTarget;
        QString working, target, because, checks;
        Check1Result::Waiting waiting;
    } cases[] = {
        {"last pick plugged", {"A a*", "B b*"}, "B", {}, "B", "B", "", "B A", Check1Result::Waiting::workingDrive},
        {"last pick unplugged: first plugged by name", {"A b*", "B a*", "C c"}, "C", {}, "B", "B", "", "B A",
         Check1Result::Waiting::workingDrive},
        {"none plugged: the last pick", {"A a", "C c"}, "C", {}, "C", "C", "", "C~ A~", Check1Result::Waiting::workingDrive},
        {"none plugged, no pick: first by name", {"A b", "C a"}, {}, {}, "C", "C", "", "C~ A~",
         Check1Result::Waiting::workingDrive},
        {"no working drives", {}, {}, {}, "", "", "", "", Check1Result::Waiting::noWorkingDrive},
        {"the card's own target with its reason", {"A a*", "B b*"}, "A", AppModel::CardTarget{"B", Reason::footage(3)},
         "A", "B", "3 of this card's files are already there", "B A", Check1Result::Waiting::workingDrive},
        {"its target unplugged: the drive in use, no reason", {"A a*", "B b", "C c*"}, {},
         AppModel::CardTarget{"B", Reason::of(Reason::Case::room)}, "A", "A", "", "A C",
         Check1Result::Waiting::workingDrive},
        {"one plugged: no reason whatever", {"A a*", "B b"}, {}, AppModel::CardTarget{"A", Reason::of(Reason::Case::room)},
         "A", "A", "", "A", Check1Result::Waiting::workingDrive},
        {"folders on this computer are left out of a check from memory", {"A a", "M m@"}, {}, {}, "A", "A", "", "A~",
         Check1Result::Waiting::workingDrive},
        {"only folders on this computer, one reachable", {"M m@*", "N n@"}, {}, {}, "M", "M", "", "M",
         Check1Result::Waiting::workingDrive},
        {"only folders on this computer, none reachable", {"M m@", "N n@"}, {}, {}, "M", "M", "", "",
         Check1Result::Waiting::computerFolderMissing},
    };
    AppModel& m = start();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        give(m, c.drives);
        m.copyTargets().restore(c.choice);
        clearCardValues(m, &CardSession::dropCardTarget);
        if (c.cardTarget) m.openCard("CARD").setCardTarget(*c.cardTarget);
        EXPECT_EQ(m.copyTargets().workingDrive() ? m.copyTargets().workingDrive()->uuid : "", c.working);
        EXPECT_EQ(m.copyTargets().target("CARD") ? m.copyTargets().target("CARD")->uuid : "", c.target);
        EXPECT_EQ(askCard(m.card("CARD"), &CardSession::targetBecause).value_or(""), c.because);
        EXPECT_EQ(targets(m.copyTargets().checkTargets("CARD")), c.checks);
        EXPECT_EQ(m.copyTargets().previewWaiting(), c.waiting);
    }
}

// Picking: an unplugged drive changes nothing, not even the catalog; the
// card's own target again only says it was picked; another drive checks the
// card again; a pick for no card checks every card.
TEST_F(CopyTargets, PickingATarget) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    REQUIRE_VOLUME(card);
    QString cardId;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    // Each full check of the card shows its checking line once.
    int checks = 0;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f == AppModel::Field::busy && busyLine(m, cardId).has_value() && (*busyLine(m, cardId)).startsWith("Checking against"))
            ++checks;
    });
    give(m, {"A a*", "B b*", "C c"});
    StandInDrives::records(m).push_back(*m.catalog().drive(cardId));
    StandInDrives::mounts(m)[cardId] = card.mountPoint();
    m.openCard(cardId).setCardTarget({"A", Reason::footage(2)});
    m.openCard(cardId).setAskingTarget(true);

    m.copyTargets().choose("C", cardId);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(cardId), (AppModel::CardTarget{"A", Reason::footage(2)}));
    EXPECT_FALSE(WorkingDrive::lastCopyTarget(m.catalog()));
    EXPECT_FALSE(m.copyTargets().choice());

    m.copyTargets().choose("A", cardId);
    EXPECT_EQ(m.cards().values(&CardSession::cardTarget).at(cardId), (AppModel::CardTarget{"A", Reason::of(Reason::Case::picked)}));
    EXPECT_TRUE(m.cards().flagged(&CardSession::askingTarget).isEmpty());
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(WorkingDrive::lastCopyTarget(m.catalog()), QString("A"));
    EXPECT_EQ(checks, 0);

    m.copyTargets().choose("B", cardId);
    EXPECT_EQ(m.copyTargets().choice(), QString("B"));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(checks, 1);

    m.copyTargets().choose("A", std::nullopt);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(checks, 2);

    // Two quick picks while the setting writes wait: both show at once, none
    // is written on the GUI thread, and the last one is the one stored.
    const auto writesHeld = std::make_shared<QSemaphore>();
    const struct LetGo {
        std::shared_ptr<QSemaphore> held;
        ~LetGo() { held->release(1000); }  // a test that stopped early must not hold its model's end
    } letGo{writesHeld};
    m.writeSettingsLater([writesHeld](Catalog&) { writesHeld->acquire(); });
    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.copyTargets().choose("A", std::nullopt);
        EXPECT_EQ(m.copyTargets().choice(), QString("A"));
        m.copyTargets().choose("B", cardId);
        EXPECT_EQ(m.copyTargets().choice(), QString("B"));
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the pick was stored on the GUI thread";
    EXPECT_EQ(WorkingDrive::lastCopyTarget(m.catalog()), QString("A")) << "as stored before: nothing written yet";
    writesHeld->release();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(WorkingDrive::lastCopyTarget(m.catalog()), QString("B"));

    // A card its check asks about has no target of its own: it was checked
    // against the drive in use, A. Picking B for it (B becomes the last pick,
    // and so the drive in use, too) checks it again.
    clearCardValues(m, &CardSession::dropCardTarget);
    m.copyTargets().restore(std::nullopt);
    const auto targetOf = [&m, &cardId] { return m.copyTargets().target(cardId).value_or(DriveRecord{}).uuid; };
    ASSERT_EQ(targetOf(), QString("A"));
    const int checkedBefore = checks;
    m.copyTargets().choose("B", cardId);
    EXPECT_EQ(targetOf(), QString("B"));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(checks, checkedBefore + 1) << "the card stays checked against the drive it no longer goes to";
}

// Room elsewhere: the plan's drive lacks room by one byte; another plugged-in
// working drive qualifies with exactly the room needed (its real free space,
// as the card's facts read it), and not with one byte less.
TEST_F(CopyTargets, RoomElsewhereAtItsBoundary) {
    TestVolumes::Volume::Options options;
    options.name = "FAKE-ROOMY";
    options.sizeMiB = 160;
    options.at = space.volumeRoot() + "/FAKE-ROOMY";
    TestVolumes::Volume roomy(TestVolumes::Volume::Type::ext4, options);
    if (!roomy.ok()) GTEST_SKIP() << roomy.skipReason().toStdString();
    const int64_t free = ReadOnlyFile::volumeInfo(roomy.mountPoint()).free.value_or(-1);
    ASSERT_GT(free, 100000000);

    AppModel& m = start();
    give(m, {"A a*", "R r*"});
    StandInDrives::mounts(m)["R"] = roomy.mountPoint();
    // The room of the plugged-in drives is read with the card's facts, off the GUI thread.
    ASSERT_TRUE(finished(m.openCard("CARD").readFacts()));
    VerifiedCopy::Plan plan;
    plan.target.uuid = "A";
    plan.free = free - 1;

    const struct {
        int64_t bytes;
        std::optional<QString> answer;
    } cases[] = {
        {free - 100000000, "R"},          // exactly the room needed
        {free - 100000000 + 1, std::nullopt},  // one byte short
        {free - 100000000 - 1, std::nullopt},  // the plan's own drive has room
    };
    for (const auto& c : cases) {
        plan.bytes = c.bytes;
        m.openCard("CARD").setCopyPlan(plan);
        const std::optional<DriveRecord> found = askCard(m.card("CARD"), &CardSession::roomElsewhere);
        EXPECT_EQ(found ? std::optional(found->uuid) : std::nullopt, c.answer) << c.bytes;
    }
    EXPECT_FALSE(askCard(m.card("NO PLAN"), &CardSession::roomElsewhere));

    // Mounted read-only, its room takes no copy: it is offered no more.
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(roomy.mountPoint()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0)
        << std::strerror(errno);
    ASSERT_TRUE(finished(m.openCard("CARD").readFacts()));
    plan.bytes = free - 100000000;
    m.openCard("CARD").setCopyPlan(plan);
    const std::optional<DriveRecord> readOnly = askCard(m.card("CARD"), &CardSession::roomElsewhere);
    EXPECT_FALSE(readOnly) << "offered " << readOnly->uuid.toStdString() << ", mounted read-only";
}

}  // namespace
