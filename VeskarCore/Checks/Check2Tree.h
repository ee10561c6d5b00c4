#pragma once
#include "VeskarCore/Media/Check1Result.h"
#include "VeskarCore/Checks/Check2Result.h"
#include "Common/Date.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// One folder of the backup check's tree: a project, or a folder on the way to
// projects that sums up everything below it.
struct Check2Node {
    QString path;   // relative to the working drive's root; "" for the "(top level)" node
    QString name;
    Status status = Status::green;
    std::optional<Date> lastChanged;
    QStringList backedUpTo;  // every backup drive holding something below, plain order
    std::optional<QString> why;
    std::optional<Check2Result::Project> project;
    std::optional<std::vector<Check2Node>> children;  // absent on leaves

    const QString& id() const { return path; }
    bool operator==(const Check2Node& other) const;
};

namespace Check2Tree {

// The projects of a backup check as a folder tree: year folders first (newest
// first), then the other top-level folders, then "(top level)" for the files
// lying at the top of the drive.
std::vector<Check2Node> tree(const Check2Result& result);

}  // namespace Check2Tree
