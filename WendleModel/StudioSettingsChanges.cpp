#include "WendleModel/Studio/StudioSettingsWrites.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

// The studio settings as studio() changes them: published, then written off
// the GUI thread.
namespace wendle {

void WendleModel::settingsStored(const StudioSettings& stored) {
    storedLogo_ = stored.logo ? std::optional(stored.logo->file) : std::nullopt;
}

void WendleModel::putSettings(StudioSettings value) {
    onModelThread();
    if (value == settings_) return;
    publish(settings_, std::move(value), Field::settings);
    if (!storage_) return;
    if (!settingsWrites_)
        settingsWrites_ = std::make_unique<StudioSettingsWrites>(
            storage_, [this](const StudioSettings& written, const std::optional<QString>& failure) {
                if (failure) setProblem(WendleWords::settingsNotSaved(*failure));
                else settingsStored(written);
            });
    settingsWrites_->write(settings_);
}

void WendleModel::finishSettingsWrites() {
    onModelThread();
    if (settingsWrites_) settingsWrites_->finish();
}

}  // namespace wendle
