#include "Harness.h"

#include "WendleModel/Formatting/BoardFormatting.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

using namespace wendle;
using namespace WendleHarness;

namespace {

class FormattingTest : public ModelTest {
protected:
    // Board 1 in front with two notes (the second already a bullet list) and a heading card.
    void SetUp() override {
        ModelTest::SetUp();
        Board b = board(1);
        b.free = {FreeCard(id(10), FreeKind::note, 0, 0, 200, "milk\neggs"),
                  FreeCard(id(11), FreeKind::note, 300, 0, 200, "\u2022 flour"),
                  FreeCard(id(12), FreeKind::heading, 600, 0, 200, "Day one")};
        storeBoards({b});
        makeModel();
        model->setScreen(WendleModel::Screen::board(id(1)));
    }
    const FreeCard& card(int n) const {
        const Board& b = *model->boardHandle(id(1));
        return *std::find_if(b.free.begin(), b.free.end(), [&](const FreeCard& c) { return c.id == id(n); });
    }
    // The stored card as the boards file holds it.
    QJsonObject storedCard(int n) const {
        model->saveNow();
        WendleModel::waitForSaveQueue();
        const QJsonArray boards = QJsonDocument::fromJson(readFile("boards.json")).array();
        for (const QJsonValue& c : boards.first().toObject().value("free").toArray())
            if (QUuid(c.toObject().value("id").toString()) == id(n)) return c.toObject();
        return {};
    }
};

}  // namespace

// Picked notes take the edit on their whole text as one undo step of its own;
// other kinds of card are left alone.
TEST_F(FormattingTest, PickedNotesAsOneUndoStep) {
    model->setMarked({id(10), id(11), id(12)});
    model->setIsTyping([] { return true; });
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::bullets));
    EXPECT_EQ(card(10).text, "\u2022 milk\n\u2022 eggs");
    EXPECT_EQ(card(11).text, "\u2022 flour");
    EXPECT_EQ(card(12).text, "Day one");
    EXPECT_FALSE(card(10).rich) << "bullets are plain text";
    EXPECT_FALSE(storedCard(10).contains("rich"));

    ASSERT_TRUE(model->formatting().format(RichFormatCommand::bold));
    ASSERT_TRUE(card(10).rich);
    EXPECT_EQ(card(10).rich->paras.front().runs.front().b, true);
    EXPECT_TRUE(storedCard(11).contains("rich"));

    // Bold again on all-bold notes makes them plain: no rich text stored.
    ASSERT_TRUE(model->formatting().format(RichFormatCommand::bold));
    EXPECT_FALSE(card(10).rich);
    EXPECT_FALSE(storedCard(10).contains("rich"));

    // Each command is a step of its own, even while typing merges.
    model->undo();
    EXPECT_TRUE(card(10).rich);
    model->undo();
    EXPECT_FALSE(card(10).rich);
    EXPECT_EQ(card(10).text, "\u2022 milk\n\u2022 eggs");
    model->undo();
    EXPECT_EQ(card(10).text, "milk\neggs");
}

TEST_F(FormattingTest, FalseWithNothingToFormat) {
    EXPECT_FALSE(model->formatting().format(RichFormatCommand::bold)) << "nothing picked";
    model->setSelection(id(12));
    EXPECT_FALSE(model->formatting().format(RichFormatCommand::bold)) << "only a heading card picked";
    model->setSelection(id(10));
    model->setEditing(id(10));
    EXPECT_FALSE(model->formatting().format(RichFormatCommand::bold)) << "a note being written without an editor";
    EXPECT_FALSE(card(10).rich);

    // The views' hook takes the command first.
    std::vector<RichEdit> sent;
    model->formatting().setFormatHook([&](const RichEdit& edit) {
        sent.push_back(edit);
        return true;
    });
    EXPECT_TRUE(model->formatting().format(RichFormatCommand::highlight));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front(), RichEdit::mark("yellow"));

    model->setScreen(WendleModel::Screen::home());
    model->formatting().setFormatHook(nullptr);
    model->setEditing(std::nullopt);
    model->setSelection(id(10));
    EXPECT_FALSE(model->formatting().format(RichFormatCommand::bold)) << "no board in front";
}
