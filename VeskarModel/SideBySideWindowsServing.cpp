#include "VeskarModel/ModelCore.h"

// What the folder question and the windows side by side reach of the model
// (SideBySideWindowsHost) are members it has for the rest; a card's session
// and the sort are handed the object itself.

SideBySideWindows& ModelCore::sideBySide() {
    onModelThread();
    return sideBySide_;
}
