#include "VeskarModel/AppModel.h"

// Members whose features are not built yet: each goes to the model's
// ModelParts (see ModelParts.h), which does nothing unless a test records it.

void AppModel::refreshCopyPlan(const QString& card) {
    onModelThread();
    parts_->refreshCopyPlan(card);
}

void AppModel::startDownloadsWatch() {
    onModelThread();
    parts_->startDownloadsWatch();
}

bool AppModel::asleep() {
    onModelThread();
    return parts_->asleep();
}




void AppModel::openSort() {
    onModelThread();
    parts_->openSort();
}



void AppModel::rememberDestination(const QString& folder, const QString& card,
                                   const std::vector<Check1Result::Group>& groups) {
    onModelThread();
    parts_->rememberDestination(folder, card, groups);
}

