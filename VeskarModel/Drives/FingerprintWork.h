#pragma once
#include "VeskarCore/Files/WorkContext.h"

#include <cstdint>
#include <functional>

// The work context of a drive's background fingerprinting job
// (DriveScanner::fingerprintRemaining): it stops when the job is stopped,
// waits while `waits` says so, and tells `told` the bytes fingerprinted of
// those chosen, once when it has counted those fingerprinted already and once
// for each file whose turn passed.
class FingerprintWork {
public:
    using Told = std::function<void(int64_t doneBytes, int64_t totalBytes)>;
    static WorkContext make(std::function<bool()> stopped, std::function<bool()> waits, Told told);
};
