#include "VeskarModel/Sorting/SortSession.h"

#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/BackgroundJob.h"

// Moving a finished sort's originals to the Bin: every copy is checked again
// off the model's thread, and each original goes or stays with its reason. The
// outcomes land only on the result they were started from: after "Sort more"
// and another copy, the new result is not touched.

namespace {
// What a binning came back with: each file's outcome, or that there was no
// Downloads folder to bin from. Not `answered` when the binning broke off.
struct Binned {
    bool answered = false;
    bool noFolder = false;
    std::vector<Tidy::Outcome> outcomes;
};
}  // namespace

void SortSession::binOriginals() {
    if (!done_ || !done_->canBin()) return;
    SortDone marked = *done_;
    marked.binning = true;
    marked.binFailed = false;
    publishDone(marked);

    const int64_t id = marked.id;
    Tidy::Bin bin = model_.hooks().desktop.bin ? model_.hooks().desktop.bin : Tidy::realBin();
    Catalog* catalog = &model_.catalog();
    // The Downloads folder is looked up with the binning, off the model's
    // thread; without one nothing is binned and the result stays as it was.
    binning_ = BackgroundJob::start<Binned>(
        this, model_.checkPool(), QStringLiteral("moving sorted originals to the Bin"),
        [marked, downloads = folderLookup(SortDownloads::Source::downloads), catalog,
         bin](const std::function<bool()>&) {
            const std::optional<QString> folder = downloads();
            if (!folder) return Binned{true, true, {}};
            return Binned{true, false, Tidy::binOriginals(marked.report, marked.plan, *folder, true, *catalog, bin)};
        },
        [this, id](Binned binned) {
            if (!done_ || done_->id != id) return;
            SortDone finished = *done_;
            finished.binning = false;
            // A binning that broke off (its failure is logged) leaves the originals offered again.
            finished.binFailed = !binned.answered;
            if (binned.answered && !binned.noFolder) finished.binned = std::move(binned.outcomes);
            publishDone(std::move(finished));
        });
}

bool SortSession::binEmptiesItself() const { return done_ && done_->binEmptiesAfter.has_value(); }

int SortSession::binDays() const {
    return done_ ? done_->binEmptiesAfter.value_or(Tidy::binUsualDays) : Tidy::binUsualDays;
}
