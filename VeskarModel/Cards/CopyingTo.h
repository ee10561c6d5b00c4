#pragma once
// Where a running copy puts a card's files. A drive picked while the copy runs
// is for the next copy, and the card may be checked against it meanwhile: what
// shows where this copy's files go follows the copy's plan, not that check.
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Media/Check1Result.h"

#include <QSet>
#include <optional>

namespace CopyingTo {

// The folder, relative to the copy's drive, the copy puts the first of the
// group's files in that it takes; none when it takes none of them.
inline std::optional<QString> folderOf(const VerifiedCopy::Plan& plan, const Check1Result::Group& group) {
    const QSet<QString> members(group.files.begin(), group.files.end());
    for (const VerifiedCopy::Item& item : plan.items) {
        if (!item.xmlFor && members.contains(item.source)) return item.folder;
    }
    return std::nullopt;
}

// A group of a check against `checkedOn` as the copy writes it: suggested
// into the folder the copy puts its files in, when the check is of another drive.
inline Check1Result::Group asWritten(Check1Result::Group group, const QString& checkedOn, const VerifiedCopy::Plan& plan) {
    if (checkedOn != plan.target.uuid) group.suggest = folderOf(plan, group);
    return group;
}

// The card's check as the copy writes it: checked against the copy's drive,
// each group as the copy writes it.
inline Check1Result asWritten(Check1Result check, const VerifiedCopy::Plan& plan) {
    if (check.targetUUID == plan.target.uuid) return check;
    for (Check1Result::Group& group : check.groups) group = asWritten(std::move(group), check.targetUUID, plan);
    check.target = plan.target.name;
    check.targetUUID = plan.target.uuid;
    return check;
}

}  // namespace CopyingTo
