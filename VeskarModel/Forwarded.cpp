#include "VeskarModel/AppModel.h"

// Members that reach subsystems outside the model. The switch that turns
// checks off is ChecksOff (ChecksOff.cpp); a recorder the tests install in
// ModelParts may still answer for it.

BackupRunner& AppModel::backupRunner() const {
    onModelThread();
    return *backupRunner_;
}
