// The add bar's tools in the running program: on a board of the planning
// area in the real main window, clicked and typed at as a user would.
#include "ShellFixture.h"
#include "Support/FileDialogAnswer.h"

#include "VeskarApp/PhotoChooser.h"
#include "WendleModel/Pictures/PhotoIntake.h"
#include "VeskarApp/Wendle/TwoAreas.h"
#include "VeskarUI/MainWindow/MainView.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/AddBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/ToolBar/ToolButton.h"
#include "WendleUI/Chrome/AreaSwitch.h"
#include "WendleUI/Chrome/SidebarFooter.h"
#include "WendleUI/FormatStrip/FormatStrip.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QApplication>
#include <QFileDialog>
#include <QImage>
#include <QMainWindow>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using wendle::FreeCard;
using wendle::FreeKind;

namespace {

class PlanningToolsShell : public Shell {
protected:
    // The program started, the planning area shown on a new blank board, the window active.
    void openBoard() {
        introDone(true);
        launch();
        QMainWindow* window = delegate->mainWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
        auto* two = qobject_cast<TwoAreas*>(window->centralWidget());
        ASSERT_NE(two, nullptr);
        auto* foot = two->offload()->findChild<wendle::SidebarFooter*>();
        ASSERT_NE(foot, nullptr);
        QTest::mouseClick(foot->areaSwitch(), Qt::LeftButton);
        board = delegate->planning().createBoard(QStringLiteral("Launch"), QStringLiteral("Acme"),
                                                 wendle::LayoutKind::blank);
        ASSERT_TRUE(runUntil(
            [&] {
                view = two->planning()->boardView();
                return view && view->isVisible();
            }));
        window->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    wendle::AddBar& bar() const { return *view->addBar(); }
    wendle::SharedList<FreeCard> cards() const { return delegate->planning().boardHandle(board)->free; }
    // Keys as the keyboard sends them: to whatever has the keyboard now.
    static void typeAnywhere(const QString& text) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr) << "no widget has the keyboard";
        QTest::keyClicks(focused, text);
    }
    static QString written(const FreeCard& card) {
        return card.rich ? card.rich->plain() : card.text + card.title + card.detail;
    }

    QUuid board;
    QPointer<wendle::BoardView> view;
};

}  // namespace

// A note or a link made with its tool is written in at once: the typed keys
// reach it, also after a click on a format tool beside it.
TEST_F(PlanningToolsShell, ACardMadeWithItsToolTakesTheTypedKeys) {
    openBoard();
    QTest::mouseClick(bar().tool(QStringLiteral("note")), Qt::LeftButton);
    ASSERT_EQ(cards().size(), 1u);
    ASSERT_EQ(delegate->planning().editing(), cards()[0].id);
    typeAnywhere(QStringLiteral("Call sheet"));
    EXPECT_EQ(written(cards()[0]), QStringLiteral("Call sheet"));

    ASSERT_TRUE(bar().showsStrip());
    ASSERT_FALSE(bar().strip()->tools().empty());
    QTest::mouseClick(bar().strip()->tools().front(), Qt::LeftButton);
    typeAnywhere(QStringLiteral(" 9am"));
    EXPECT_EQ(written(cards()[0]), QStringLiteral("Call sheet 9am"));
    // The Format keys the menu lists work while writing: Ctrl+Shift+X strikes the text through.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::ControlModifier | Qt::ShiftModifier);
    const auto struck = cards()[0];
    ASSERT_TRUE(struck.rich && !struck.rich->paras.empty());
    for (const wendle::RichText::Run& run : struck.rich->paras.front().runs)
        EXPECT_TRUE(run.s.value_or(false)) << run.text.toStdString();
    EXPECT_EQ(written(cards()[0]), QStringLiteral("Call sheet 9am"));

    delegate->planning().setEditing(std::nullopt);
    delegate->planning().setSelection(std::nullopt);
    ASSERT_TRUE(runUntil([&] { return !bar().showsStrip(); }, 2000));
    QTest::mouseClick(bar().tool(QStringLiteral("link")), Qt::LeftButton);
    ASSERT_EQ(cards().size(), 2u);
    ASSERT_EQ(delegate->planning().editing(), cards()[1].id);
    typeAnywhere(QStringLiteral("example.com"));
    EXPECT_TRUE(written(cards()[1]).contains(QStringLiteral("example.com"))) << written(cards()[1]).toStdString();
}

// The Image tool asks for pictures in a file dialog that offers picture
// files; the chosen picture lands on the board as an image card.
TEST_F(PlanningToolsShell, TheImageToolOpensAPictureDialogAndAddsWhatIsChosen) {
    QTemporaryDir pictures;
    const QString photo = pictures.filePath(QStringLiteral("scout.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(photo));
    openBoard();

    FileDialogAnswer answer(photo, QStringLiteral("photoChooser"));
    QTest::mouseClick(bar().tool(QStringLiteral("image")), Qt::LeftButton);
    ASSERT_TRUE(answer.answered()) << "no picture dialog opened";
    const QStringList filters = answer.filters();
    ASSERT_EQ(filters.size(), 1);
    for (const char* pattern : {"*.png", "*.jpg", "*.jpeg"})
        EXPECT_TRUE(filters[0].contains(QLatin1String(pattern))) << filters[0].toStdString();
    // Only what the intake takes in: no drawing, nor a kind only an installed
    // image-format package reads, is offered only to be refused once chosen.
    const QStringList taken = wendle::PhotoIntake::chooserPatterns().split(u' ');
    const QString offered = filters[0].section(u'(', 1).chopped(1);
    for (const QString& pattern : offered.split(u' '))
        EXPECT_TRUE(taken.contains(pattern)) << pattern.toStdString() << " is offered";
    ASSERT_TRUE(runUntil([&] { return !cards().empty(); }, 10000));
    EXPECT_EQ(cards()[0].kind, FreeKind::image);
    EXPECT_TRUE(cards()[0].media.has_value());
}
