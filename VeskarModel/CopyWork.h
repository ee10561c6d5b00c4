#pragma once
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"

#include <functional>
#include <optional>

// The work context of a verified copy the model runs (a card's, a sort's):
// its reports become the copy's progress as the views show it (the file being
// copied, 1-based, of the plan's files, and the bytes), thinned by a
// ProgressThrottle, and reach `shown` on the copy's thread. The caller keeps a
// copy of the context to stop the copy.
class CopyWork {
public:
    using Shown = std::function<void(const VerifiedCopy::Progress&)>;
    // Makes `work` the context of a copy shown through `shown`. `pace`
    // (tests only; none: no wait) is asked at every report with the file the
    // copy is on and slows the report down by the seconds it gives, so a test
    // can stop a copy half-way.
    static void attach(const WorkContext& work, std::function<double(int file)> pace, Shown shown);
    // The views' progress for a report of the copy's context; none for the
    // reports that name no file (the start and the end of the run).
    static std::optional<VerifiedCopy::Progress> progressOf(const WorkContext::Progress& p);
};
