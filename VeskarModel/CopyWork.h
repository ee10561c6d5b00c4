#pragma once
#include "VeskarCore/Copy/VerifiedCopyRecords.h"
#include "VeskarCore/Files/WorkContext.h"

#include <functional>
#include <memory>
#include <optional>

class QString;
class TwinWatch;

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

    // The copy stops too once another volume carries the id of a drive the
    // watch looks at, or did since the copy began; asked again at its end, the
    // watch says whether it did.
    static void stopAtTwin(const WorkContext& work, std::shared_ptr<const TwinWatch> twins);
    // Another volume carried the id of one of the copy's drives while it ran:
    // from then on which of the two holds what it wrote cannot be told, so
    // none of its copies counts. Each file copied is told as not copied, for
    // the reason the drive's line gives, and the run as stopped for it; the
    // caller catalogues nothing of it and hands nothing of it on.
    static void countNoneForTwin(VerifiedCopy::Report& report, const VerifiedCopy::Drive& drive);
};
