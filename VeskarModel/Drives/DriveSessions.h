#pragma once
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/DriveValues.h"

#include <QString>
#include <map>
#include <memory>

// The drive sessions by drive id: the model's one container about a plugged-in drive's work.
using DriveSessions = std::map<QString, std::unique_ptr<DriveSession>>;
