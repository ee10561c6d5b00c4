#include "ProjectSendFixture.h"

#include "WendleModel/Sharing/UploadSet.h"

#include <QCoreApplication>

using namespace wendle;
using namespace WendleHarness;

namespace {

class ProjectSendQuit : public ProjectSendTest {
protected:
    std::string listingPath(int project) const {
        return "/api/handoffs/" + id(project).toString(QUuid::WithoutBraces).toUpper().toStdString();
    }
};

}  // namespace

// A send cannot be stopped, but quitting ends it: the last save must not
// keep the project away when nothing was listed for the other computer.
TEST_F(ProjectSendQuit, QuittingMidSendLeavesTheProjectHereInTheBoardsFile) {
    Board project = board(1);
    putPicture(project, distinct(500, 1));
    makeSendingModel({project, board(2, 1)});
    standIn->hold("POST", "/api/handoffs/missing");
    const Tasks::Task sending = send(2);
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 1; }));
    ASSERT_TRUE(model->isAway(id(1)));
    model->appWillTerminate();

    EXPECT_TRUE(sending.isFinished());
    EXPECT_FALSE(model->isAway(id(1)));
    EXPECT_TRUE(handoff().handoffProgress().empty());
    for (const Board& b : storedBoards()) EXPECT_EQ(b.away, std::nullopt);
    // The answer that comes after finds nothing to go on with.
    standIn->release();
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 0; }));
    ShareWork::servicePool().waitForDone();
    QCoreApplication::processEvents();
    EXPECT_FALSE(listing(1));
    EXPECT_FALSE(model->isAway(id(1)));
}

// Quitting while the listing is on its way: it may still reach the service and
// the other computer take the project, so the last save keeps it away here;
// taking it back on the next run withdraws the listing.
TEST_F(ProjectSendQuit, QuittingWhileTheListingGoesKeepsTheProjectAwayForTakingBack) {
    Board project = board(1);
    putPicture(project, distinct(500, 1));
    makeSendingModel({project, board(2, 1)});
    standIn->hold("PUT", listingPath(1));
    const Tasks::Task sending = send(2);
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 1; }));
    model->appWillTerminate();

    EXPECT_TRUE(sending.isFinished());
    EXPECT_TRUE(handoff().handoffProgress().empty());
    EXPECT_TRUE(model->isAway(id(1)));
    bool found = false;
    for (const Board& b : storedBoards())
        if (b.id == id(1)) {
            found = true;
            EXPECT_TRUE(b.away);
        }
    EXPECT_TRUE(found);
    // The listing reaches the service after all.
    standIn->release();
    ASSERT_TRUE(waitLong([&] { return standIn->held() == 0; }));
    ShareWork::servicePool().waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(listing(1));

    model.reset();
    openSendingModel();
    ASSERT_TRUE(model->isAway(id(2)));
    ASSERT_TRUE(ended(handoff().takeBack(id(2))));
    EXPECT_FALSE(model->isAway(id(2)));
    EXPECT_EQ(sent("DELETE", listingPath(1)).size(), 1u);
    model->saveAndWait();
    for (const Board& b : storedBoards()) EXPECT_EQ(b.away, std::nullopt);
}
