#include "VeskarModel/ModelCore.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

// The sort window's flow (SortSession) as the model hands it out and hears of
// it: its changes are announced as the model's fields.

void ModelCore::openSort() {
    onModelThread();
    // With the new-downloads prompt up, opening answers it.
    if (downloadsWatch_->prompt()) {
        downloadsWatch_->yes();
        return;
    }
    sorting_->open();
}

SortSession& ModelCore::sorting() { return *sorting_; }

const SortSession& ModelCore::sorting() const { return *sorting_; }

void ModelCore::sortChanged(SortPart part) {
    switch (part) {
    case SortPart::state: return announce(Field::sort);
    case SortPart::done: return announce(Field::sortDone);
    case SortPart::progress: return announce(Field::sortProgress);
    }
}

void ModelCore::hearDriveNews(QObject* listener, std::function<void()> heard) {
    connect(&face_, &AppModel::changed, listener, [heard = std::move(heard)](Field field) {
        if (field == Field::drives || field == Field::mounts) heard();
    });
}

std::function<ModelCore::Task()> ModelCore::sortLoading() const { return sortLoading_; }
