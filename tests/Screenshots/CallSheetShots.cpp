/*
 * Walks one root view through three boards, each with a single logistics section, and saves the
 * call sheet after each change of board, active row or content. All the pictures share one model,
 * so the order matters: each step starts from what the last one left, and the deleted rows are
 * undone before the read-only picture. That last picture leaves the root view and draws the board
 * through a scene and a plain graphics view.
 */
#include "CallSheetShots.h"
#include "Settle.h"
#include "ShotStore.h"

#include "WendleCore/Board/CallSheetRows.h"
#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QGraphicsView>
#include <QTemporaryDir>

namespace {
namespace call_sheet_shots {

// Wendle's names for this file only: in CI's unity build other files share its unit.
using namespace wendle;

// Each box holds one entry per line of its text, with parts divided by a middle dot. The fill is
// set only when one is given.
Board callSheetBoard(const QString& title, std::optional<QString> fill) {
    Board b(QUuid::createUuid(), title, QString(), LayoutKind::blank, Date::now());
    BoardSection s(QUuid::createUuid(), SectionKind::logistics, QStringLiteral("Logistics"), {},
                   {{"days", QStringLiteral("Wed 18 Nov \u00B7 call 5:10 am\nThu 19 Nov \u00B7 call 6 am \u00B7 studio 2\n"
                                            "Sat 20 Nov \u00B7 wrap")},
                    {"location", QStringLiteral("Pier 4, Harbour Road: permit 22-114\nStudio 2, Mill Lane")},
                    {"talent", QStringLiteral("Mia Chen \u00B7 lead \u00B7 size 10\nTom Ash \u00B7 runner \u00B7 M")}});
    s.x = 160;
    s.y = 236;
    s.width = 900;
    s.height = 620;
    if (fill) s.fills = TextMap{{QStringLiteral("sheet"), *fill}};
    b.sections = {s};
    return b;
}

}  // namespace call_sheet_shots
}  // namespace

void callSheetStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    using namespace wendle;
    using namespace call_sheet_shots;
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board plain = callSheetBoard(QStringLiteral("Harbour shoot"), std::nullopt);
    const Board dark = callSheetBoard(QStringLiteral("Night shoot"), QStringLiteral("#2B3440"));
    // Sized down to the narrowest a section goes: the days wrap beside the labels.
    Board narrow = callSheetBoard(QStringLiteral("Pier pickups"), std::nullopt);
    narrow.sections[0].width = 240;
    store->saveBoards({plain, dark, narrow});
    WendleModel m(store);
    WendleRootView root(m);
    root.resize(1280, 900);
    root.show();
    const QUuid section = plain.sections[0].id;
    const auto at = [&](const Board& b) {
        m.setScreen(WendleModel::Screen::board(b.id));
        m.setZoom(1);
        // The section runs from x 160 to 1060, so 610 is its middle. The narrow board keeps this
        // camera although its own middle is at 280.
        m.setCamera({610, 520});
        settle();
    };
    at(plain);
    save(root, "call-sheet" + suffix);
    // The flag is what separates the two states: false for a row picked, true for a row being
    // typed in.
    m.setActiveBox(ActiveBox{section, QStringLiteral("location"), false});
    settle();
    save(root, "call-sheet-picked" + suffix);
    m.setActiveBox(ActiveBox{section, QStringLiteral("talent"), true});
    settle();
    save(root, "call-sheet-typing" + suffix);
    // The active box names a section of the plain board, so it is cleared before another board is
    // shown.
    m.setActiveBox(std::nullopt);
    at(dark);
    save(root, "call-sheet-dark-fill" + suffix);
    at(narrow);
    save(root, "call-sheet-narrowest" + suffix);
    at(plain);
    for (const CallSheetRow& row : callSheetRows()) m.sections().removeRow(row.key, section, plain.id);
    settle();
    save(root, "call-sheet-every-row-deleted" + suffix);
    // Brings the deleted rows back for the client's picture. The count is fixed while the removals
    // follow callSheetRows(), so the two must be kept in step.
    for (int i = 0; i < 5; ++i) m.undo();
    settle();
    // What a client sees: no shoot days unless the studio shows them, no sizes.
    m.studio().updateSettings([](StudioSettings& s) { s.showShootDays = false; });
    BoardScene client(m);
    client.showSheet(m.boardHandle(plain.id));
    // The view does not own the scene, which is declared first and so outlives it.
    QGraphicsView view(&client);
    view.resize(1000, 720);
    // The section with a margin: 20 points on either side, 36 above and 24 below.
    view.setSceneRect(QRectF(140, 200, 940, 680));
    view.show();
    settle();
    save(view, "call-sheet-read-only" + suffix);
}
