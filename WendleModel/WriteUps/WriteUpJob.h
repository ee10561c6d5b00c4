#pragma once
#include "WendleCore/Writing/HouseStyleFields.h"

#include <QString>
#include <QUuid>
#include <optional>

namespace wendle {

// One write-up of one box: the user's notes, and the writer's text once it
// has come. Writing while `working`; written once `result` is set and nothing
// failed; failed while `failed` holds the writer's sentence.
struct WriteUpJob {
    QUuid id;         // new for every job
    QUuid boardID;
    QUuid sectionID;  // the section that holds the box
    QString key;      // the box's key in the section's texts
    HouseStyle::Field field;
    QString notes;    // the box's text when the job began, trimmed; never empty
    std::optional<QString> result;  // the writer's text, as it gave it
    bool working = true;
    std::optional<QString> failed;  // the message of the last failed run

    bool operator==(const WriteUpJob&) const = default;
};

}  // namespace wendle
