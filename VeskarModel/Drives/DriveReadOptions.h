#pragma once
#include "VeskarCore/Drives/DriveScanner.h"

// How the model reads a working or backup drive it holds in that role: only
// while the drive is still recorded (one forgotten before its read began is
// not written back) and is the volume at the mount point, fingerprinting the
// files cards were copied to, six reads at a time.
inline DriveScanner::Options driveReadOptions(DriveRole role, const QString& drive) {
    DriveScanner::Options options;
    options.role = role;
    options.drive = drive;
    options.onlyRecorded = true;
    options.fingerprintAll = false;
    options.fingerprintCard = true;
    options.parallelReads = 6;
    return options;
}
