#include "ProjectSendFixture.h"

#include "WendleModel/Sharing/UploadSet.h"

#include <QCoreApplication>

using namespace wendle;
using namespace WendleHarness;

namespace {

class ProjectSendQuit : public ProjectSendTest {};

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
