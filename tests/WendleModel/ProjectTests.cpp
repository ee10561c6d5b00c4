/*
 * Checks which boards count as projects and how a newly made one is placed, opened, stored, undone
 * and redone. Each test starts from the same three stored boards, and the projects are compared by
 * their ids in order.
 */
#include "Harness.h"

using namespace wendle;
using namespace WendleHarness;

namespace {

class ProjectTest : public ModelTest {
protected:
    // Project 1, its sub-board 2, project 3.
    void SetUp() override {
        ModelTest::SetUp();
        // The boards have to be stored before the model is made, since it reads them from there.
        storeBoards({board(1), board(2, 1), board(3)});
        makeModel();
    }
    static std::vector<QUuid> ids(const WendleModel::Boards& boards) {
        std::vector<QUuid> out;
        for (const auto& b : boards) out.push_back(b->id);
        return out;
    }
};

TEST_F(ProjectTest, ProjectsAreTheBoardsWithoutParentInOrder) {
    EXPECT_EQ(ids(model->projects()), (std::vector<QUuid>{id(1), id(3)}));
}

TEST_F(ProjectTest, ANewBoardComesFirstOpensAndUndoesOnTheHomeScreen) {
    // Starts on another board and another tab, so that the new board opening on its board tab
    // shows as a change.
    model->setScreen(WendleModel::Screen::board(id(3)));
    model->setTab(WendleModel::BoardTab::shots);

    const QUuid made = model->createBoard(QString(), QString(), LayoutKind::production);

    EXPECT_EQ(ids(model->projects()), (std::vector<QUuid>{made, id(1), id(3)}));
    EXPECT_EQ(model->screen(), WendleModel::Screen::board(made));
    EXPECT_EQ(model->tab(), WendleModel::BoardTab::board);
    const auto fresh = model->board(made);
    ASSERT_TRUE(fresh);
    EXPECT_FALSE(fresh->sections.empty());  // the layout's plan
    EXPECT_EQ(fresh->created, time.now);
    EXPECT_FALSE(model->canUndo());  // the new board's own history starts empty
    WendleModel::waitForSaveQueue();
    ASSERT_FALSE(storedBoards().empty());
    EXPECT_EQ(storedBoards().front().id, made);

    model->setScreen(WendleModel::Screen::home());
    ASSERT_TRUE(model->canUndo());
    model->undo();
    EXPECT_EQ(ids(model->projects()), (std::vector<QUuid>{id(1), id(3)}));
    // Three boards against two projects: sub-board 2 is counted here.
    EXPECT_EQ(model->boards().size(), 3u);
    model->redo();
    EXPECT_EQ(ids(model->projects()), (std::vector<QUuid>{made, id(1), id(3)}));
    EXPECT_EQ(model->board(made), fresh);
}

}  // namespace
