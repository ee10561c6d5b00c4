#pragma once
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/SessionField.h"
#include "VeskarModel/SessionFlag.h"

#include <QString>
#include <map>
#include <memory>

// The drive sessions by drive id: the model's one container about a plugged-in drive's work.
using DriveSessions = std::map<QString, std::unique_ptr<DriveSession>>;

// One field of the drive sessions, read as a map from drive id to value.
template <class T>
using DriveField = SessionField<DriveSession, T>;

// One yes-or-no of the drive sessions, read as the set of drive ids whose sessions say yes.
using DriveFlag = SessionFlag<DriveSession>;
