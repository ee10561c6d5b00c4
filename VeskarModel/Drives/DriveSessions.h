#pragma once
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/DriveValues.h"

#include <QString>
#include <map>
#include <memory>
#include <optional>

// The drive sessions by drive id: the model's one container about a plugged-in drive's work.
using DriveSessions = std::map<QString, std::unique_ptr<DriveSession>>;

// One value the drive sessions hold, read in place through its getter, by drive id.
template <class T>
using SessionValues = ValuesById<T, DriveSession, const std::optional<T>& (DriveSession::*)() const>;
