#pragma once
#include "Common/JsonKit.h"

#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

// The two structured answers the writer asks the server for: each record's
// JSON schema (its properties in order, each with the description that steers
// the model, every one required, no others) and its strict reading (a missing
// or mistyped property fails the whole answer).
namespace wendle::WriterRecords {

// The entries of a list box.
struct Lines {
    static constexpr const char* kName = "Lines";
    std::vector<QString> lines;

    static Json schema();
    static Lines fromJson(const Json& v);
};

// Every brief box read from a client's brief.
struct BriefBoxes {
    static constexpr const char* kName = "BriefBoxes";
    QString goal;
    std::vector<QString> deliverables, wants, locations, shootDays, tone, talent, kit;
    QString idea, approach;
    std::vector<QString> nextSteps;

    static Json schema();
    static BriefBoxes fromJson(const Json& v);

    // From box key to its entries, always these eleven keys in this order:
    // goal, deliverables, wants, location, days, tone, talent, kit, idea,
    // approach, nextSteps. Text properties give one entry (maybe empty), the
    // tone one entry of its phrases joined by " · ".
    std::vector<std::pair<QString, QStringList>> table() const;
};

}  // namespace wendle::WriterRecords
