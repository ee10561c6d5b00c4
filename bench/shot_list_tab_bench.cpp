// The Shots tab over a stored board of 500 shots in 8 scenes: shown as a
// table and as a storyboard until its first paint, and one keystroke in a
// description (the model's update and the tab's follow), against making 500
// bare rows of 12 line edits in the same run. Goals: showing at most 1.5 times
// the bare rows and at most 400 ms; a keystroke at most 8 ms. Release build;
// offscreen. The tab runs over the program's own model in a data folder of
// its own: its saves wait half a second and run on the save queue, off the
// GUI thread, as they do while the user types. Then the tab of one shot
// described by 800,000 letters with no place to break (a pasted code), against
// the same letters broken into words every eight: at most 4 times as long.
#include "WendleCore/Store/Storage.h"
#include "WendleModel/SystemPasteboard.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/ShotList/SceneBlock.h"
#include "WendleUI/ShotList/ShotDescription.h"
#include "WendleUI/ShotList/ShotListView.h"
#include "WendleUI/ShotList/ShotRow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QSettings>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <memory>

using namespace wendle;

namespace {

constexpr int kShots = 500;
constexpr int kScenes = 8;
constexpr int kRuns = 5;
constexpr int kKeys = 40;

Board longBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Feature, week one"), QString(), LayoutKind::blank, Date::now());
    b.scenes.clear();
    for (int s = 0; s < kScenes; ++s) {
        ShotScene scene;
        scene.id = QUuid::createUuid();
        scene.title = QStringLiteral("Scene %1").arg(s + 1);
        scene.day = QStringLiteral("Day %1").arg(s + 1);
        b.scenes.push_back(scene);
    }
    for (int i = 0; i < kShots; ++i) {
        Shot shot = Board::blankShot();
        shot.summary = QStringLiteral("Shot %1: the harbour from the north pier, long lens, boats leaving").arg(i);
        shot.talent = QStringLiteral("Maya");
        shot.done = i % 3 == 0;
        b.scenes[std::size_t(i % kScenes)].shots.push_back(shot);
    }
    ShotList::renumber(b.scenes);
    return b;
}

// A board of one shot described by 800,000 letters, broken into words every
// `word` letters, or not at all when `word` is 0.
Board describedBoard(int word) {
    Board b(QUuid::createUuid(), QStringLiteral("Code"), QString(), LayoutKind::blank, Date::now());
    const QString hex = QStringLiteral("0123456789abcdef");
    QString code;
    code.reserve(900'000);
    for (int i = 0; i < 800'000; ++i) {
        if (word > 0 && i > 0 && i % word == 0) code += u' ';
        code += hex[(i * 7) % 16];
    }
    ShotScene scene;
    scene.id = QUuid::createUuid();
    scene.title = QStringLiteral("Scene 1");
    Shot shot = Board::blankShot();
    shot.summary = code;
    scene.shots.push_back(shot);
    b.scenes = {scene};
    ShotList::renumber(b.scenes);
    return b;
}

// 500 rows of 12 plain line edits in a scroll area, shown and painted: the milliseconds.
double bareRows() {
    QElapsedTimer clock;
    clock.start();
    QScrollArea area;
    auto* content = new QWidget;
    auto* column = new QVBoxLayout(content);
    for (int r = 0; r < kShots; ++r) {
        auto* row = new QHBoxLayout;
        for (int c = 0; c < 12; ++c) row->addWidget(new QLineEdit(QStringLiteral("cell %1").arg(c), content));
        column->addLayout(row);
    }
    area.setWidget(content);
    area.setWidgetResizable(true);
    area.resize(1400, 900);
    area.show();
    QCoreApplication::processEvents();
    area.repaint();
    return clock.nsecsElapsed() / 1e6;
}

double showTab(WendleModel& model, const QUuid& board, bool storyboard) {
    QSettings().setValue(QLatin1String(ShotListView::kViewKey), storyboard);
    QElapsedTimer clock;
    clock.start();
    ShotListView view(model, board, std::make_shared<SystemPasteboard>(QApplication::clipboard()),
                      [](const QString&) { return QString(); });
    view.resize(1400, 900);
    view.show();
    QCoreApplication::processEvents();
    view.repaint();
    return clock.nsecsElapsed() / 1e6;
}

// The slowest of a run of keystrokes typed into the first row's description: the milliseconds.
double keystrokes(WendleModel& model, const QUuid& board) {
    QSettings().setValue(QLatin1String(ShotListView::kViewKey), false);
    ShotListView view(model, board, std::make_shared<SystemPasteboard>(QApplication::clipboard()),
                      [](const QString&) { return QString(); });
    view.resize(1400, 900);
    view.show();
    QCoreApplication::processEvents();
    ShotRow* row = view.scenes().at(0)->row(model.board(board)->scenes.at(0).shots.at(0).id);
    ShotDescription* field = row->description();
    field->setFocus();
    double slowest = 0;
    for (int k = 0; k < kKeys; ++k) {
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
        QApplication::sendEvent(field->viewport(), &press);
        QCoreApplication::processEvents();
        slowest = std::max(slowest, clock.nsecsElapsed() / 1e6);
    }
    return slowest;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VeskarBench"));
    QTemporaryDir dir;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir.path());
    qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit());
    const QString name = QStringLiteral("veskar wendle");
    QDir().mkpath(dir.path() + u'/' + name);
    const Board board = longBoard();
    const Board coded = describedBoard(0);
    const Board worded = describedBoard(8);
    Storage(dir.path() + u'/' + name, dir.path()).saveBoards({board, coded, worded});
    const std::unique_ptr<WendleModel> live = WendleModel::live(name);
    WendleModel& model = *live;
    model.setScreen(WendleModel::Screen::board(board.id));
    double bare = 1e300, table = 1e300, story = 1e300;
    for (int run = 0; run < kRuns; ++run) {
        bare = std::min(bare, bareRows());
        table = std::min(table, showTab(model, board.id, false));
        story = std::min(story, showTab(model, board.id, true));
    }
    const double key = keystrokes(model, board.id);
    double code = 1e300, words = 1e300;
    for (int run = 0; run < 3; ++run) {
        for (const bool storyboard : {false, true}) {
            model.setScreen(WendleModel::Screen::board(coded.id));
            code = std::min(code, showTab(model, coded.id, storyboard));
            model.setScreen(WendleModel::Screen::board(worded.id));
            words = std::min(words, showTab(model, worded.id, storyboard));
        }
    }
    std::printf("shots tab of %d shots in %d scenes, best of %d:\n", kShots, kScenes, kRuns);
    std::printf("  table      %8.2f ms to the first paint, ratio %.2f\n", table, table / std::max(bare, 0.001));
    std::printf("  storyboard %8.2f ms to the first paint, ratio %.2f\n", story, story / std::max(bare, 0.001));
    std::printf("  bare rows  %8.2f ms\n", bare);
    std::printf("  slowest of %d keystrokes in a description %6.2f ms\n", kKeys, key);
    std::printf("  one shot of an unbroken code %8.2f ms, of words %8.2f ms, ratio %.2f\n", code, words,
                code / std::max(words, 0.001));
    const bool met = std::max(table, story) <= 400 && std::max(table, story) <= 1.5 * std::max(bare, 0.001) && key <= 8 &&
                     code <= 4 * std::max(words, 0.001);
    std::printf("goal (<= 400 ms and <= 1.5x the bare rows to show, <= 8 ms a keystroke, a code <= 4x words): %s\n",
                met ? "met" : "NOT met");
    return 0;
}
