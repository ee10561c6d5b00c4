#include "WendleModel/Studio/SettingsWrites.h"
#include "WendleModel/WendleModel.h"

// The studio settings as studio() changes them: published at once, then
// written on the save queue.
namespace wendle {

void WendleModel::putSettings(StudioSettings value) {
    onModelThread();
    if (value == settings_) return;
    publish(settings_, std::move(value), Field::settings);
    if (settingsWrites_) settingsWrites_->write(settings_);
}

bool WendleModel::writingSettings() const {
    onModelThread();
    return settingsWrites_ && settingsWrites_->writing();
}

}  // namespace wendle
