#pragma once
#include "VeskarCore/Drives/DriveScanner.h"

// How the model reads a working or backup drive it holds in that role: only
// while the drive is still recorded (one forgotten before its read began is
// not written back), fingerprinting the files cards were copied to, six reads
// at a time.
inline DriveScanner::Options driveReadOptions(DriveRole role) {
    DriveScanner::Options options;
    options.role = role;
    options.onlyRecorded = true;
    options.fingerprintAll = false;
    options.fingerprintCard = true;
    options.parallelReads = 6;
    return options;
}
