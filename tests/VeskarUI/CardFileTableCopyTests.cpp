// The card file table following a real copy on real volumes while the card's
// plan is made again under it: a second working drive plugged in mid-copy
// makes the card's plan again, but the rows still follow the copy that runs.
#include "Application.h"
#include "VeskarModel/CardFaults.h"

#include "VeskarCore/Copy/Private/Seam.h"

#include "VeskarUI/CardPage/CardFileTable.h"

#include <condition_variable>
#include <mutex>
#include <set>

namespace {

// Holds a verified copy before each of the chosen files starts, the files
// before it finished and verified, until the test lets it go on there.
struct HoldBeforeItems : VerifiedCopy::Seam::Faults {
    explicit HoldBeforeItems(std::set<int> items) : items(std::move(items)) {}
    ~HoldBeforeItems() override {
        for (const int item : items) letGo(item);
    }
    void at(VerifiedCopy::Seam::Step& step) override {
        if (step.point != VerifiedCopy::Seam::Point::beforeItem || !items.contains(step.item)) return;
        std::unique_lock lock(mutex);
        held.insert(step.item);
        wake.wait(lock, [&] { return released.contains(step.item); });
    }
    bool finishEachBeforeNext() const override { return true; }
    bool heldAt(int item) {
        const std::lock_guard lock(mutex);
        return held.contains(item);
    }
    void letGo(int item) {
        const std::lock_guard lock(mutex);
        released.insert(item);
        wake.notify_all();
    }
    const std::set<int> items;
    std::mutex mutex;
    std::condition_variable wake;
    std::set<int> held, released;
};

class CopyFollowed : public CardFaults {
protected:
    void SetUp() override { ensureApplication(); }

    static QString status(CardFileTable& table, const QString& path) {
        return table.rows()->indexOf("DCIM/100TEST/" + path).siblingAtColumn(3).data().toString();
    }
};

// The card copies its three clips to FAKE-WORK; FAKE-WORK-2, a working drive
// too, is plugged in while the second clip waits to start, and the card's
// plan is made again for the drives plugged in now (the first clip's name
// taken, the plan holds the two others). Held again before the last clip, the
// rows tell the copy as it is: the first clip copied, the second being
// copied, the last waiting. None is told copied before the copy passed it.
TEST_F(CopyFollowed, ASecondWorkingDrivePluggedInMidCopyLeavesTheRowsOnTheCopy) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    MountedVolume other(space.volumeRoot(), "FAKE-WORK-2", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    REQUIRE_VOLUME(other);
    QString second;
    {
        Catalog c(space.catalogPath());
        second = catalogueVolume(c, other.mountPoint(), DriveRole::working).uuid;
    }
    ASSERT_TRUE(pullOut(other.mountPoint()));
    const Setup s = ready(card, work);
    ASSERT_EQ(m().cards().values(&CardSession::copyPlan).at(s.card).items.size(), 3u);
    const std::optional<DriveRecord> record = m().drive(s.card);
    ASSERT_TRUE(record);
    CardFileTable table(m(), *record);
    table.resize(900, 400);
    table.show();

    HoldBeforeItems holds({1, 2});
    const VerifiedCopy::Seam::Install installed(holds);
    m().card(s.card)->copy(false);
    ASSERT_TRUE(runUntil([&] { return holds.heldAt(1); }, 60000)) << "the copy never reached the second clip";

    // Plugged in, it is read and the card's plan made for the drives of now.
    ASSERT_TRUE(other.volume->remount());
    emit events().mounted(other.mountPoint());
    ASSERT_TRUE(runUntil([&] { return mountedAt(m(), second) != nullptr; }, 30000));
    ASSERT_TRUE(finished(m().idle(), 60000));

    holds.letGo(1);
    ASSERT_TRUE(runUntil([&] { return holds.heldAt(2); }, 60000)) << "the copy never reached the last clip";
    ASSERT_TRUE(runUntil([&] {
        const auto progress = m().cards().value(s.card, &CardSession::copying);
        return progress && progress->file == 2;
    }, 30000));
    QCoreApplication::processEvents();
    EXPECT_EQ(status(table, "CLIP1.MOV"), "Copied, being checked");
    EXPECT_EQ(status(table, "CLIP2.MOV"), "Copying\u2026");
    EXPECT_EQ(status(table, "CLIP3.MOV"), "Waiting to copy");
    holds.letGo(2);
    ASSERT_TRUE(copyEnds());
}

}  // namespace
