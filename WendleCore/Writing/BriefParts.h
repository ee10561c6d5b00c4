#pragma once
#include "WendleCore/Writing/HouseStyleFields.h"

#include <QString>
#include <QStringList>
#include <map>
#include <vector>

// A long client brief cut into parts the writer takes one at a time, and the
// writer's answers for the parts joined into one.
namespace wendle::HouseStyle {

// One answer of the writer: a box's text under its key.
using BoxAnswers = std::map<QString, QString>;

// The brief cut at line breaks and sentence ends into at most `maxParts` parts of
// at most `limit` characters (limit >= 1); none for a blank brief. A brief that
// fits in one part is that part, whatever `maxParts` says.
QStringList briefParts(const QString& brief, qsizetype limit, qsizetype maxParts);
// One answer from the answers of the parts, in part order: a text box takes the
// first answer that says something, a list box the lines of all parts without
// repeats (for "deliverables" only the lines that name film or photographs).
BoxAnswers merge(const std::vector<BoxAnswers>& answers, const std::vector<Field>& fields);
// Whether a line of deliverables names something the client receives as film or photographs.
bool isMediaDeliverable(const QString& line);

}  // namespace wendle::HouseStyle
