#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Copy/Private/Engine.h"

#include <algorithm>

namespace VerifiedCopy {

Report run(const Plan& plan, bool userConfirmed, bool skipClashes, Catalog& catalog, const WorkContext& work) {
    // The copy captures the calling thread's read log for its own threads, so
    // binding the context here carries its settings to them.
    const WorkContext::Binding bound(work);
    const int64_t files = static_cast<int64_t>(plan.items.size());
    work.setTotal(files, plan.bytes);
    int64_t done = 0, bytes = 0;
    QString current;
    // The copy reports the file it is on (1-based) and the bytes copied so far;
    // the context counts what is done, and never backwards, one report for
    // each report of the copy's that changes something.
    const auto moveTo = [&](int64_t filesDone, int64_t bytesDone, const QString& name) {
        const int64_t moreFiles = std::max<int64_t>(0, filesDone - done);
        const int64_t moreBytes = std::max<int64_t>(0, bytesDone - bytes);
        if (moreFiles == 0 && moreBytes == 0 && name == current) return;
        done += moreFiles;
        bytes += moreBytes;
        current = name;
        work.advance(moreFiles, moreBytes, name);
    };
    const Report report = runWith(plan, userConfirmed, skipClashes, rules(catalog), [&](const Progress& p) {
        moveTo(p.file - 1, p.bytesDone, p.name);
        return !work.stopRequested();
    });
    // A run that went through every item (copied, skipped or failed) is done.
    if (!report.stopped) moveTo(files, plan.bytes, QString());
    return report;
}

}  // namespace VerifiedCopy
