#pragma once
#include <QString>
#include <QStringList>

// The planning area's house style for the on-device writer: plain functions of
// texts, with no state of their own, safe on any thread.
namespace wendle::HouseStyle {

// The standing instructions of every conversation the writer holds with the model.
const QString& rules();
// The stock phrases a good answer avoids, lower case.
const QStringList& tells();
// The phrases of `extra` (lower-cased, first) and then the stock phrases that occur
// in the text as whole words, in that order.
QStringList tellsIn(const QString& text, const QStringList& extra = {});
// The model's answer without openers, markdown marks, bullets, surrounding
// quotation marks, dashes, exclamation marks, inflated words, doubled dots and
// runs of blanks.
QString clean(const QString& answer);
// Whether the text only says that nothing is known ("N/A", "Not specified.").
bool saysNothing(const QString& text);
// The line without its "·"-separated parts that say nothing or only name a slot.
QString tidyLine(const QString& line);

}  // namespace wendle::HouseStyle
