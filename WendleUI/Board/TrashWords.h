#pragma once
#include "WendleCore/Board/Board.h"

#include <QString>
#include <cstddef>

namespace wendle {

// The trash sheet's sentences.
namespace TrashWords {

QString title();
// "Things you delete wait here for 30 days."
QString keepNote(int days);
QString empty();
QString emptyTrashButton();
QString putBack();
// "Deleted " and the time since, in words.
QString deleted(const QString& since);

// The confirmation before emptying: its title, its buttons and its question,
// which tells that Undo still brings the things back until quitting.
QString askTitle();
QString askEmpty();
QString askCancel();
QString askMessage(std::size_t count);

// What a trashed thing is called: "Picture from <section>", "Picture",
// "Item", or the card's kind with its shot's summary, title or text ("Note:
// line one line two"), shown as it is.
QString itemTitle(const TrashItem& item, const Board& board);
// The kind of card as the list names it.
QString kindLabel(FreeKind kind);

}  // namespace TrashWords
}  // namespace wendle
