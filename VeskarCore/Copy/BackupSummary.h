#pragma once
#include "VeskarCore/Copy/BackupPlan.h"

#include <QStringList>

namespace BackupTo {

// The lines that tell the user what a finished backup run did, in reading
// order. Reads only the report and the plan it ran.
QStringList summary(const VerifiedCopy::Report& report, const Plan& plan);

// The summary of a backup that was to take every file it was given (a card's):
// the files the plan left out besides the clashes (not settled, unsure,
// outside a backup folder or unknown to the catalog) are named as not backed
// up, before the closing line.
QStringList summaryLeavingOut(const VerifiedCopy::Report& report, const Plan& plan);

// Whether the plan was given no file at all: none to copy, none already
// there, none passed over (a folder with no files, or one no longer there).
bool foundNone(const Plan& plan);

// The summary of a backup of `what` (a project's folders) whose plan found
// none of its files on the working drive: nothing was backed up, and why.
QStringList summaryFindingNone(const QString& what, const Plan& plan);

}  // namespace BackupTo
