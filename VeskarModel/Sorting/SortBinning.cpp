#include "VeskarModel/Sorting/SortSession.h"

#include "VeskarCore/Copy/Tidy.h"
#include "VeskarModel/Sorting/SortHost.h"
#include "VeskarModel/BackgroundJob.h"

// Moving a finished sort's originals to the Bin: every copy is checked again
// off the model's thread, and each original goes or stays with its reason. The
// outcomes land only on the result they were started from: after "Sort more"
// and another copy, the new result is not touched.

void SortSession::binOriginals() {
    if (!done_ || !done_->canBin()) return;
    const std::optional<QString> downloads = folder(SortDownloads::Source::downloads);
    if (!downloads) return;
    SortDone marked = *done_;
    marked.binning = true;
    publishDone(marked);

    const int64_t id = marked.id;
    Tidy::Bin bin = model_.hooks().desktop.bin ? model_.hooks().desktop.bin : Tidy::realBin();
    Catalog* catalog = &model_.catalog();
    binning_ = BackgroundJob::start<std::vector<Tidy::Outcome>>(
        this, model_.checkPool(), QStringLiteral("moving sorted originals to the Bin"),
        [marked, downloads = *downloads, catalog, bin](const std::function<bool()>&) {
            return Tidy::binOriginals(marked.report, marked.plan, downloads, true, *catalog, bin);
        },
        [this, id](std::vector<Tidy::Outcome> outcomes) {
            if (!done_ || done_->id != id) return;
            SortDone finished = *done_;
            finished.binning = false;
            finished.binned = std::move(outcomes);
            publishDone(std::move(finished));
        });
}

bool SortSession::binEmptiesItself() const { return Tidy::binEmptiesItself(); }

int SortSession::binDays() const { return Tidy::binEmptiesAfterDays(); }
