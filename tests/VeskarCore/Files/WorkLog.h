#pragma once
#include "VeskarCore/Files/WorkContext.h"
#include "Support/Printers.h"

#include <functional>
#include <gtest/gtest.h>
#include <vector>

// A work context that keeps every progress report it gets and, when told,
// asks for a stop as soon as a report says enough is done.
struct WorkLog {
    using Progress = WorkContext::Progress;

    WorkContext work;
    std::vector<Progress> reports;
    std::function<bool(const Progress&)> stopWhen;  // a stop is requested once this returns true

    WorkLog() {
        // The receiver holds this log, not a copy of the context (which would keep itself alive).
        work.onProgress([this](const Progress& p) {
            reports.push_back(p);
            if (stopWhen && stopWhen(p)) work.requestStop();
        });
    }
    WorkLog(const WorkLog&) = delete;
    WorkLog& operator=(const WorkLog&) = delete;

    // Stops once `done` units are counted in a stretch of known or unknown total
    // (with `bytes`: only in a stretch that counts bytes).
    void stopAfter(int64_t done, bool bytes = false) {
        stopWhen = [=](const Progress& p) { return p.done >= done && (!bytes || p.bytesTotal > 0); };
    }

    // Every stretch starts from nothing; inside it the done counts never go back
    // and never pass a known total.
    ::testing::AssertionResult inOrder() const {
        for (size_t i = 0; i < reports.size(); ++i) {
            const Progress& p = reports[i];
            if ((p.total > 0 && p.done > p.total) || (p.bytesTotal > 0 && p.bytesDone > p.bytesTotal))
                return ::testing::AssertionFailure() << "report " << i << " passes its total";
            if (i == 0) continue;
            const Progress& before = reports[i - 1];
            const bool newStretch = p.done == 0 && p.bytesDone == 0 && p.current.isEmpty();
            if (newStretch) continue;
            if (p.total != before.total || p.bytesTotal != before.bytesTotal)
                return ::testing::AssertionFailure() << "report " << i << " changes the totals without a new stretch";
            if (p.done < before.done || p.bytesDone < before.bytesDone)
                return ::testing::AssertionFailure() << "report " << i << " goes back: " << p.done << " after "
                                                     << before.done;
        }
        return ::testing::AssertionSuccess();
    }

    // The names reported, in order, each once where it repeats.
    QStringList names() const {
        QStringList out;
        for (const Progress& p : reports)
            if (!p.current.isEmpty() && (out.isEmpty() || out.last() != p.current)) out << p.current;
        return out;
    }
};
