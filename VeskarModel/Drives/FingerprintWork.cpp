#include "VeskarModel/Drives/FingerprintWork.h"

#include <memory>
#include <utility>

WorkContext FingerprintWork::make(std::function<bool()> stopped, std::function<bool()> waits, Told told) {
    WorkContext work;
    work.stopWhen(std::move(stopped));
    work.pauseWhen(std::move(waits));
    // The stretch's start (nothing counted yet) is not passed on: the report
    // after it counts what was fingerprinted already. After that the context
    // also reports each file's name as its turn comes: only a report that
    // counts a file more is passed on. Reports come one at a time, so the
    // counts need no lock.
    struct Seen {
        bool started = false;
        int64_t done = -1;
    };
    auto seen = std::make_shared<Seen>();
    work.onProgress([seen, told = std::move(told)](const WorkContext::Progress& p) {
        if (!seen->started) {
            seen->started = true;
            return;
        }
        if (p.done == seen->done) return;
        seen->done = p.done;
        told(p.bytesDone, p.bytesTotal);
    });
    return work;
}
