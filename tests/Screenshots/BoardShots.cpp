#include "BoardShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/Board/ShortcutsSheet.h"
#include "WendleUI/Canvas/BoardCanvas.h"
#include "WendleUI/RootView/Presenter.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleCore/Layout/SectionFrames.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QMouseEvent>
#include <QTemporaryDir>

using namespace wendle;

namespace {


void mouse(BoardCanvas& canvas, QEvent::Type type, QPointF at, Qt::MouseButtons held) {
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, at, canvas.viewport()->mapToGlobal(at), button, held, Qt::NoModifier);
    QCoreApplication::sendEvent(canvas.viewport(), &event);
}

Board productionBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), LayoutKind::production,
            Date::now());
    b.scenes.at(0).shots.at(0).summary = QStringLiteral("Quay at first light, long lens");
    for (BoardSection& s : b.sections) {
        if (s.kind == SectionKind::moodboard)
            for (int i = 0; i < 3; ++i) s.items.push_back(MediaItem(QUuid::createUuid(), QStringLiteral("missing.jpg"), 1.5, std::nullopt, false));
        if (s.kind == SectionKind::logistics) s.text[QStringLiteral("days")] = QStringLiteral("Tue 12 and Wed 13 May");
    }
    return b;
}

}  // namespace

void boardScreenStates(const QString& suffix, const QString& folder,
                       const std::function<void(QWidget&, const QString&)>& save) {
    Q_UNUSED(folder);
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board full = productionBoard();
    Board empty(QUuid::createUuid(), QString(), QString(), LayoutKind::blank, Date::now());
    empty.sections.clear();
    empty.parent = full.id;
    store->saveBoards({full, empty});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 800);
    root.show();
    m.setScreen(WendleModel::Screen::board(full.id));
    settle();
    auto* view = qobject_cast<BoardView*>(root.shownPage());
    if (!view) return;
    save(root, "board-screen" + suffix);
    m.setTab(WendleModel::BoardTab::shots);
    settle();
    save(root, "board-screen-shots" + suffix);
    m.setTab(WendleModel::BoardTab::board);
    m.setScreen(WendleModel::Screen::board(empty.id));
    settle();
    save(root, "board-screen-untitled-child" + suffix);
    m.setScreen(WendleModel::Screen::board(full.id));
    settle();

    // A section on the move, then one being sized, with the pointer still down.
    BoardCanvas& canvas = *view->canvas();
    const Board& b = *m.boardHandle(full.id);
    const Rect frame = sectionFrames(b.sections, b).value(b.sections.at(1).id);
    const QPointF strip = canvas.viewportPoint({frame.minX() + 40, frame.minY() + 10});
    mouse(canvas, QEvent::MouseButtonPress, strip, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, strip + QPointF(60, 90), Qt::LeftButton);
    settle();
    save(root, "board-section-moving" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, strip + QPointF(60, 90), Qt::NoButton);
    m.undo();
    const QPointF corner = canvas.viewportPoint({frame.maxX() + 1, frame.maxY() + 1});
    mouse(canvas, QEvent::MouseButtonPress, corner, Qt::LeftButton);
    mouse(canvas, QEvent::MouseMove, corner + QPointF(-80, -60), Qt::LeftButton);
    settle();
    save(root, "board-section-sizing" + suffix);
    mouse(canvas, QEvent::MouseButtonRelease, corner + QPointF(-80, -60), Qt::NoButton);
    m.undo();
    settle();

    const auto question = [&](const QString& name, const std::function<void()>& ask) {
        ask();
        settle();
        if (QDialog* dialog = root.presenter().presented()) {
            save(*dialog, name + suffix);
            dialog->reject();
        }
        settle();
    };
    const BoardSection* mood = nullptr;
    const BoardSection* logistics = nullptr;
    for (const BoardSection& s : b.sections) {
        if (s.kind == SectionKind::moodboard) mood = &s;
        if (s.kind == SectionKind::logistics) logistics = &s;
    }
    if (mood) question(QStringLiteral("board-question-section"), [&] { m.setAskDeleteSection(mood->id); });
    if (logistics)
        question(QStringLiteral("board-question-row"),
                 [&] { m.setAskDeleteRow(ActiveBox{logistics->id, QStringLiteral("days"), false}); });
    question(QStringLiteral("board-question-shot"), [&] { m.setAskDeleteShot(b.scenes.at(0).shots.at(0).id); });

    view->openShortcuts();
    settle();
    if (auto* sheet = root.window()->findChild<ShortcutsSheet*>()) {
        save(*sheet, "board-shortcuts" + suffix);
        sheet->reject();
    }
    settle();
}
