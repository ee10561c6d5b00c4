#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleUI/Canvas/CardFace.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

class WendleModel;

// The card fields: every editable line of a free card is read and written by
// its key ("title", "detail" or "text"). A shot card's text is its shot's
// summary, a board card's title the name of the board it opens, and a
// read-only board shows a talent's detail without sizes unless the studio
// shows them.
namespace CardFields {

QString read(const FreeCard& card, const QString& key, const FaceContext& context);
// One change: the shot's summary, the board's title or the card's field.
void write(WendleModel& model, const QUuid& board, const QUuid& card, const QString& key, const QString& text);
// A list row's text; a row past the end of the list changes nothing.
void writeItem(WendleModel& model, const QUuid& board, const QUuid& card, std::size_t row, const QString& text);
// A list row ticked or not; a row past the end of the list changes nothing.
void tickItem(WendleModel& model, const QUuid& board, const QUuid& card, std::size_t row, bool done);
// An empty row appended, then the card edited; the new row's field takes the
// keyboard when it opens.
void addItem(WendleModel& model, const QUuid& board, const QUuid& card);
// The row "Add item" added last to the card, taken once by the fields that
// open for it; none for another card (and then forgotten).
std::optional<std::size_t> takeRowToType(const QUuid& card);

}  // namespace CardFields
}  // namespace wendle
