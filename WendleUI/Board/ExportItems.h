#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"

#include <QUuid>
#include <functional>

class QMenu;
class QWidget;

namespace wendle {

class BarButton;
class WendleModel;

// The board screen's ways into the client preview and the PDF exports: the
// "Preview" button and the Export menu's PDF items. Each PDF item ends typing
// first and exports the board the screen holds with its measured heights.
namespace ExportItems {

struct Screen {
    std::function<QUuid()> board;
    std::function<void()> endTyping;
    std::function<CardHeights()> heights;
};

// "Preview": nothing picked or edited, then the board's client preview.
BarButton* previewButton(WendleModel& model, Screen screen, QWidget* parent);
// "Board as PDF…" and "Shot list as PDF…" (only with a shot that has a
// summary or a frame).
void addBoardItems(QMenu& menu, WendleModel& model, const Board& board, const Screen& screen);
// "Budget as PDF…", for a board with a budget section.
void addBudgetItem(QMenu& menu, WendleModel& model, const Screen& screen);
// Some shot has a summary (not only white space) or a frame.
bool hasShotContent(const Board& board);

}  // namespace ExportItems
}  // namespace wendle
