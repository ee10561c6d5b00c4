#include "VeskarModel/AppModel.h"

// Members that reach subsystems outside the model (the downloads watch, the
// switch that turns checks off): each goes to the model's ModelParts (see
// ModelParts.h), which does nothing unless a test records it.

bool AppModel::asleep() {
    onModelThread();
    return parts_->asleep();
}

BackupRunner& AppModel::backupRunner() const {
    onModelThread();
    return *backupRunner_;
}
