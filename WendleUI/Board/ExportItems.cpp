/*
 * Makes the preview button and the PDF menu items, which reach the board through the callbacks in
 * `Screen`. The callbacks are stored when an item is made and called when it is triggered, so an
 * item acts on the board and card heights of that moment.
 */
#include "WendleUI/Board/ExportItems.h"

#include "WendleModel/Printing/BoardPrinting.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Preview/PreviewWords.h"

#include <QMenu>
#include <algorithm>

namespace wendle {
namespace ExportItems {

namespace {

using Kind = BoardPrinting::ExportKind;

// The callbacks are captured by value and may outlast the caller's `Screen`, but the model is held
// by pointer and must outlive the menu.
void addExport(QMenu& menu, const QString& text, Kind kind, WendleModel& model, const Screen& screen, bool enabled) {
    QAction* item = menu.addAction(text);
    item->setEnabled(enabled);
    WendleModel* owner = &model;
    QObject::connect(item, &QAction::triggered, &menu, [owner, screen, kind] {
        // Typing has to end before the board and its heights are asked for, so that both are read
        // after any change this makes.
        screen.endTyping();
        owner->printing().exportPDF(kind, screen.board(), screen.heights());
    });
}

}  // namespace

// A board without shots gives false, and so does one whose shots have no frame and a summary of
// spaces.
bool hasShotContent(const Board& board) {
    const std::vector<Shot> shots = board.shots();
    return std::any_of(shots.begin(), shots.end(),
                       [](const Shot& shot) { return !shot.summary.trimmed().isEmpty() || shot.frame.has_value(); });
}

BarButton* previewButton(WendleModel& model, Screen screen, QWidget* parent) {
    auto* button = new BarButton(PreviewWords::preview(), QStringLiteral("eye"), PreviewWords::previewTip(), true, parent);
    button->setObjectName(QStringLiteral("previewButton"));
    WendleModel* owner = &model;
    QObject::connect(button, &QAbstractButton::clicked, button, [owner, screen = std::move(screen)] {
        owner->setSelection(std::nullopt);
        owner->setEditing(std::nullopt);
        owner->printing().setClientPreview(screen.board());
    });
    return button;
}

// Whether the shot list item is enabled is settled here from `board` and does not change while the
// menu exists.
void addBoardItems(QMenu& menu, WendleModel& model, const Board& board, const Screen& screen) {
    addExport(menu, PreviewWords::boardAsPDF(), Kind::board, model, screen, true);
    addExport(menu, PreviewWords::shotListAsPDF(), Kind::shotList, model, screen, hasShotContent(board));
}

void addBudgetItem(QMenu& menu, WendleModel& model, const Screen& screen) {
    addExport(menu, PreviewWords::budgetAsPDF(), Kind::budget, model, screen, true);
}

}  // namespace ExportItems
}  // namespace wendle
