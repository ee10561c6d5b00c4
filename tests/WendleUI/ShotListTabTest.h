/*
 * Builds boards with predictable ids and shows one of them in a real ShotListView. A test makes
 * the model from such boards first, then calls open, which sets the model's screen and replaces
 * the view; scene and row look widgets up through the current view and model. The view works on
 * the model it was opened with, so let it go before making another model.
 */
#pragma once
// The Shots tab's fixture: a real model and store, the tab open on a board in
// an offscreen window with its view choice in settings of its own, and boards
// of planned shots.
#include "PlanningFixture.h"
#include "TickService.h"

#include "WendleCore/Production/ShootDays.h"
#include "WendleModel/Shots/BoardShots.h"
#include "WendleModel/SystemPasteboard.h"
#include "WendleUI/ShotList/MustChip.h"
#include "WendleUI/ShotList/PlainField.h"
#include "WendleUI/ShotList/SceneAddButton.h"
#include "WendleUI/ShotList/SceneBlock.h"
#include "WendleUI/ShotList/SceneHeader.h"
#include "WendleUI/ShotList/ShotDescription.h"
#include "WendleUI/ShotList/ShotDrop.h"
#include "WendleUI/ShotList/ShotDropZones.h"
#include "WendleUI/ShotList/ShotFrame.h"
#include "WendleUI/ShotList/ShotHandle.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/ShotList/ShotListWords.h"
#include "WendleUI/ShotList/ShotMenu.h"
#include "WendleUI/ShotList/ShotProgressStrip.h"
#include "WendleUI/ShotList/ShotRow.h"
#include "WendleUI/ShotList/ShotStandIn.h"
#include "WendleUI/ShotList/ShotTick.h"
#include "WendleUI/ShotList/StoryTile.h"
#include "WendleUI/Small/WeekdayWarning.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QToolButton>

namespace PlanningFixture {

inline wendle::Shot plannedShot(int n, bool done = false) {
    wendle::Shot s;
    s.id = id(1000 + n);
    s.summary = QStringLiteral("Shot %1").arg(n);
    s.framing = wendle::Framing::medium;
    s.movement = wendle::Movement::handheld;
    s.angle = QStringLiteral("Eye level");
    s.lens = QStringLiteral("35mm");
    s.fps = QStringLiteral("25");
    s.done = done;
    return s;
}

// Scenes of the given sizes; shots numbered across them, `done` the shot numbers ticked.
inline wendle::Board plannedBoard(int n, const QString& title, std::vector<int> sizes, std::set<int> done = {}) {
    wendle::Board b = board(n, title);
    b.scenes.clear();
    // Runs on across the scenes from 0, while `done` counts from 1: with sizes {5, 4, 3}, a 7 in
    // `done` ticks index 6, the second shot of the second scene.
    int shot = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        wendle::ShotScene scene;
        scene.id = id(n * 100 + int(i));
        scene.title = QStringLiteral("Scene title %1").arg(i + 1);
        // Board 1's first shot gets id(1100) and board 2's id(1200), so shot ids stay apart while
        // a board has at most 100 shots.
        for (int k = 0; k < sizes[i]; ++k, ++shot) scene.shots.push_back(plannedShot(n * 100 + shot, done.count(shot + 1) > 0));
        b.scenes.push_back(scene);
    }
    // plannedShot sets no number; the shots get theirs here, once the scenes are in place.
    wendle::ShotList::renumber(b.scenes);
    return b;
}

// `at` is in the widget's own coordinates; QTest takes {0, 0} as the widget's middle.
inline void clickAt(QWidget* widget, QPoint at) { QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, at); }

class ShotListTabTest : public PlanningTest {
protected:
    // The view choice is kept in settings of this test's own: test programs run side by side.
    void SetUp() override {
        PlanningTest::SetUp();
        // setPath reaches only QSettings made after it, so it must come before open builds a view.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    }
    void TearDown() override {
        view.reset();
        // The path is process-wide and would otherwise carry over into later tests.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope,
                           QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    }

    wendle::ShotListView& open(int board, QSize size = {1400, 900}) {
        model->setScreen(wendle::WendleModel::Screen::board(id(board)));
        // The new view is built before the assignment destroys the old one; widget pointers from
        // an earlier open dangle afterwards.
        view = std::make_unique<wendle::ShotListView>(*model, id(board), pasteboard,
                                                      [](const QString&) { return QString(); });
        showAt(*view, size);
        return *view;
    }
    wendle::SceneBlock* scene(std::size_t i) const { return view->scenes().at(i); }
    wendle::ShotRow* row(std::size_t sceneIndex, std::size_t shot) const {
        return scene(sceneIndex)->row(model->board(view->board())->scenes.at(sceneIndex).shots.at(shot).id);
    }

    // Initialised with the fixture, before SetUp, so QApplication must already exist.
    std::shared_ptr<wendle::SystemPasteboard> pasteboard =
        std::make_shared<wendle::SystemPasteboard>(QApplication::clipboard());
    std::unique_ptr<wendle::ShotListView> view;
};

}  // namespace PlanningFixture
