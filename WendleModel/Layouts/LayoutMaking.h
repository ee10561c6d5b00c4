#pragma once
#include "Common/Date.h"
#include "WendleCore/Board/Board.h"
#include "WendleCore/Board/SavedLayout.h"

#include <QString>
#include <QUuid>

namespace wendle {

// Keeping a board's arrangement as a saved layout, and starting a new board
// from one. Both give everything new ids; neither reads or writes a file.
namespace LayoutMaking {

// The card kinds a layout keeps: notes, headings, lists and columns.
bool keepsCard(FreeKind kind);

// The board as a layout: its sections where they are drawn (words, pictures
// and budget figures left out, hero videos as one empty video box), its
// notes, headings, lists and columns, and the lines between what is kept.
SavedLayout layoutOf(const Board& board, const QString& name, Date now);

// A new project board from the layout: its sections, cards and lines under new
// ids, fresh budget lines, and one "Scene 1" holding six blank shots when the
// layout has a shot list section, else none.
Board boardFrom(const SavedLayout& layout, const QUuid& id, const QString& title, const QString& client, Date now);

}  // namespace LayoutMaking
}  // namespace wendle
