#include "ShareScreenFixture.h"

#include "WendleModel/Handoff/BoardHandoff.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Share/SharePanel.h"

#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QThreadPool>

using namespace wendle;

namespace PlanningFixture {

std::string upperId(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper().toStdString(); }

void ShareScreenTest::SetUp() {
    BoardScreenTest::SetUp();
    shareServer = [this] { return server(); };
}

void ShareScreenTest::TearDown() {
    standIn->release();
    // The switch-offs' calls land on the model: they end before it goes.
    ShareWork::servicePool().waitForDone();
    BoardHandoff::workPool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    root.reset();
    model.reset();
    // The second round of waits catches work queued while the views and the model were being
    // destroyed.
    ShareWork::servicePool().waitForDone();
    BoardHandoff::workPool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    settle();
}

ShareServer ShareScreenTest::server() const {
    ShareServer::Network network;
    network.authorities = shareStandIn::authority();
    network.mayReach = [](const QUrl&) { return true; };
    return ShareServer(standIn->base(), online, network);
}

std::vector<shareStandIn::Recorded> ShareScreenTest::sent(const std::string& method, const std::string& prefix) const {
    std::vector<shareStandIn::Recorded> out;
    // `rfind` from position 0 can match only at the very start, which makes this a prefix test.
    for (const shareStandIn::Recorded& r : standIn->requests())
        if (r.method == method && r.path.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
}

SharePanel& ShareScreenTest::openPanel(const std::vector<Board>& boards) {
    openBoardScreen(boards, id(1));
    click(boardView().topBar()->shareButton());
    EXPECT_TRUE(waitFor([&] { return boardView().sharePanel() != nullptr; }));
    return *boardView().sharePanel();
}

void ShareScreenTest::click(QWidget* control) {
    QPoint at = control->rect().center();
    // A check box can be stretched far beyond its text, where the middle of its rect may not take
    // the click, so the style is asked where the indicator lies.
    if (auto* box = qobject_cast<QCheckBox*>(control)) {
        QStyleOptionButton option;
        option.initFrom(box);
        at = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box).center();
    }
    QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, at);
    settle();
}

}  // namespace PlanningFixture
