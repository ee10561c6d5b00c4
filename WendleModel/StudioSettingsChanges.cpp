#include "WendleModel/Studio/StudioChanges.h"
#include "WendleModel/WendleLog.h"
#include "WendleModel/WendleModel.h"
#include "WendleModel/WendleWords.h"

namespace wendle {

void WendleModel::saveSettings(StudioSettings value) {
    if (value == settings_) return;
    publish(settings_, std::move(value), Field::settings);
    if (!storage_) return;
    try {
        storage_->saveSettings(settings_);
    } catch (const std::exception& e) {
        qCWarning(lcModel) << "writing the studio settings failed:" << e.what();
        setProblem(WendleWords::settingsNotSaved(WendleWords::reason(e)));
    }
}

void WendleModel::updateSettings(const std::function<void(StudioSettings&)>& change) {
    onModelThread();
    StudioSettings copy = settings_;
    change(copy);
    saveSettings(std::move(copy));
}

void WendleModel::putLogo(const MediaItem& logo) {
    onModelThread();
    const std::optional<QString> old = settings_.logo ? std::optional(settings_.logo->file) : std::nullopt;
    StudioSettings copy = settings_;
    copy.logo = logo;
    saveSettings(std::move(copy));
    if (old) giveUpFile(*old);
}

void WendleModel::removeLogo() {
    onModelThread();
    studio_->dropLogoJob();
    if (!settings_.logo) return;
    const QString old = settings_.logo->file;
    StudioSettings copy = settings_;
    copy.logo.reset();
    // Passed on as a copy: GCC 12's optimiser takes the moved-from logo that
    // was just emptied for one that may be read uninitialised.
    saveSettings(copy);
    giveUpFile(old);
}

}  // namespace wendle
