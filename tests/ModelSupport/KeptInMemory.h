#pragma once
#include "VeskarCore/Copy/Private/Seam.h"

#include <cerrno>

// A target drive that neither takes reads bypassing memory nor lets a copy's
// pages go, as a drive read through a FUSE program may answer: every copy's
// read-back may have come from memory rather than the drive.
struct KeptInMemory : VerifiedCopy::Seam::Faults {
    int fail(VerifiedCopy::Seam::Call call, int) override {
        using C = VerifiedCopy::Seam::Call;
        return call == C::directOpen ? EINVAL : call == C::dropPages ? EIO : 0;
    }
    bool finishEachBeforeNext() const override { return false; }
};
