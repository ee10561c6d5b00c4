/*
 * Puts new studio settings in force and saves them in the same call; a failed save is reported
 * without taking the change back.
 */
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

// The studio settings as studio() changes them: published, then written.
namespace wendle {

void WendleModel::settingsStored() {
    storedLogo_ = settings_.logo ? std::optional(settings_.logo->file) : std::nullopt;
}

void WendleModel::putSettings(StudioSettings value) {
    onModelThread();
    // An equal value is neither published nor written again.
    if (value == settings_) return;
    publish(settings_, std::move(value), Field::settings);
    if (!storage_) return;
    try {
        storage_->saveSettings(settings_);
        // Skipped when the save throws, so storedLogo_ then keeps its earlier value.
        settingsStored();
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "writing the studio settings failed:" << e.what();
        setProblem(WendleWords::settingsNotSaved(WendleWords::reason(e)));
    }
}

}  // namespace wendle
