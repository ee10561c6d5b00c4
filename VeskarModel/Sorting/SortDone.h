#pragma once
#include "VeskarCore/Copy/SortDownloads.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarCore/Copy/VerifiedCopyRecords.h"

#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The result of one finished sort copy, shown in place of the picking columns,
// and what became of its originals once the user moved them to the Bin. Each
// result has an id of its own, so the outcome of a binning lands only on the
// result it was started from.
struct SortDone {
    int64_t id = 0;
    VerifiedCopy::Plan plan;
    VerifiedCopy::Report report;
    SortDownloads::Shoot shoot;
    QString drive;  // the working drive's name
    SortDownloads::Source source = SortDownloads::Source::downloads;
    bool binning = false;                          // the originals are being checked and moved
    std::optional<std::vector<Tidy::Outcome>> binned;  // one outcome per copied file, once binning ended
    bool binFailed = false;  // the last binning broke off without outcomes; it may be asked for again
    // The days after which the desktop empties the Bin by itself (nothing: it
    // keeps what is in it), read with the copy's plan off the GUI thread.
    std::optional<int> binEmptiesAfter;

    // The copy's summary lines.
    QStringList lines() const;
    // The line naming the copies the drive's memory may have answered for
    // rather than the drive itself; none when every copy was read back from it.
    std::optional<QString> fromMemoryLine() const;
    // The originals may be offered for the Bin: from Downloads, something was
    // copied, and binning has neither started nor ended.
    bool canBin() const;
    bool operator==(const SortDone&) const = default;
};
