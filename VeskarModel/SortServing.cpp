#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

// The sort window's flow (SortSession) as the model hands it out and hears of
// it: its changes are announced as the model's fields.

void AppModel::openSort() {
    onModelThread();
    // With the new-downloads prompt up, opening answers it.
    if (downloadsWatch_->prompt()) {
        downloadsWatch_->yes();
        return;
    }
    sorting_->open();
}

SortSession& AppModel::sorting() { return *sorting_; }

const SortSession& AppModel::sorting() const { return *sorting_; }

void AppModel::sortChanged(SortPart part) {
    switch (part) {
    case SortPart::state: return announce(Field::sort);
    case SortPart::done: return announce(Field::sortDone);
    case SortPart::progress: return announce(Field::sortProgress);
    }
}
