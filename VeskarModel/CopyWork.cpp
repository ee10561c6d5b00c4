/*
 * Turns a work context's raw reports into the progress a view shows, passing each through the
 * conversion, an optional pause and a throttle. A twin watch can serve as the context's stop
 * condition, and a report can afterwards be rewritten so that its copied files count as failed.
 */
#include "VeskarModel/CopyWork.h"

#include "VeskarModel/StopFlags.h"
#include "VeskarModel/TwinWatch.h"
#include "VeskarCore/Drives/PlugInNotes.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <thread>
#include <utility>

std::optional<VerifiedCopy::Progress> CopyWork::progressOf(const WorkContext::Progress& p) {
    if (p.current.isEmpty()) return std::nullopt;
    const int files = static_cast<int>(p.total);
    // The context counts the files done; the copy is on the next one.
    const int file = std::min(static_cast<int>(p.done) + 1, std::max(files, 1));
    // With 5 files, 2 done gives file 3; 5 done would give 6 and is held at 5.
    return VerifiedCopy::Progress{file, files, p.current, p.bytesDone, p.bytesTotal};
}

void CopyWork::attach(const WorkContext& work, std::function<double(int file)> pace, Shown shown) {
    // Shared, so copies of the callback thin their reports against the same state.
    auto throttle = std::make_shared<ProgressThrottle>();
    work.onProgress([throttle, pace = std::move(pace), shown = std::move(shown)](const WorkContext::Progress& report) {
        const std::optional<VerifiedCopy::Progress> p = progressOf(report);
        if (!p) return;
        const double wait = pace ? pace(p->file) : 0;
        // Waits before the throttle is asked, so reports it drops are slowed too.
        if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
        if (throttle->shouldReport(p->file, p->bytesDone, p->bytesTotal)) shown(*p);
    });
}

void CopyWork::stopAtTwin(const WorkContext& work, std::shared_ptr<const TwinWatch> twins) {
    work.stopWhen([twins = std::move(twins)] { return twins->met().has_value(); });
}

void CopyWork::countNoneForTwin(VerifiedCopy::Report& report, const VerifiedCopy::Drive& drive) {
    using VerifiedCopy::CopyError;
    const CopyError twin(CopyError::Kind::driveGone, PlugInNotes::twinDriveStopped(), std::nullopt,
                         {.path = drive.mount, .drive = drive.name});
    // Only copied outcomes change; the others keep their own result.
    for (VerifiedCopy::Outcome& o : report.outcomes)
        if (o.result.kind == VerifiedCopy::Result::Case::copied) o.result = VerifiedCopy::Result::failed(twin);
    report.stopped = twin.reason;
    report.stopCause = twin;
}
