#pragma once
#include "VeskarModel/AppModel.h"

class QMenu;
class QWidget;

// The row's context menu: the role submenu and, while plugged in, "Check again" and, for a backup
// drive, "Eject".
QMenu* driveMenu(AppModel& model, const DriveRecord& drive, QWidget* parent);
