#pragma once
#include "VeskarCore/Copy/BackupPlan.h"

#include <QStringList>

namespace BackupTo {

// The lines that tell the user what a finished backup run did, in reading
// order. Reads only the report and the plan it ran.
QStringList summary(const VerifiedCopy::Report& report, const Plan& plan);

}  // namespace BackupTo
