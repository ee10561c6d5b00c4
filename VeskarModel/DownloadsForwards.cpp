/*
 * Hands calls about the downloads watch on to the object behind downloadsWatch_, which holds the
 * prompt and whether it is hovered over. The model itself keeps the popup setting, in kept_ and in
 * the catalog, and the recheck interval. A change of the prompt comes back through
 * promptChanged(), which announces Field::sortPrompt; sortPrompt() and sortPromptText() then read
 * the prompt from the watch.
 */
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/ModelSettings.h"

// The app model's members of the downloads watch and its prompt (DownloadsWatch),
// the "sort.popup" setting, and the sort's side-by-side opening.

namespace {
const QString popupSetting = QStringLiteral("sort.popup");
}

void AppModel::startDownloadsWatch() {
    onModelThread();
    downloadsWatch_->start();
}

void AppModel::stopDownloadsWatch() {
    onModelThread();
    downloadsWatch_->stop();
}

bool AppModel::watchingDownloads() const {
    onModelThread();
    return downloadsWatch_->watching();
}

auto AppModel::downloadsChanged(Date now) -> Task {
    onModelThread();
    return downloadsWatch_->changed(now);
}

DownloadsWatch& AppModel::downloadsWatch() { return *downloadsWatch_; }

int AppModel::downloadsRecheckMs() const { return downloadsRecheckMs_; }

void AppModel::promptChanged() { announce(Field::sortPrompt); }

auto AppModel::sortPrompt() const -> const std::optional<std::vector<SortDownloads::Download>>& {
    onModelThread();
    return downloadsWatch_->prompt();
}

std::optional<SortPromptText> AppModel::sortPromptText() const {
    onModelThread();
    return DownloadsWatch::text(downloadsWatch_->prompt());
}

bool AppModel::sortPopsUp() const {
    onModelThread();
    return kept_.sortPopsUp;
}

void AppModel::setSortPopsUp(bool on) {
    onModelThread();
    changeKept([on](KeptSettings& k) { k.sortPopsUp = on; });
    // The kept settings are changed first and the catalog is written later, so the edit captures
    // the switch by value and does not rely on this call's arguments.
    writeSettingsLater([on](Catalog& catalog) {
        // On is written as no value and off as the text "off", so a catalog without this setting
        // stands for on.
        ModelSettings::write(catalog, popupSetting, on ? std::nullopt : std::optional<QString>(QStringLiteral("off")));
    });
}

bool AppModel::sortPromptHovering() const {
    onModelThread();
    return downloadsWatch_->hovering();
}

void AppModel::sortPromptYes() {
    onModelThread();
    // A yes while the model is asleep is dropped, not put off; not now, hovering and expiry are
    // passed on either way.
    if (asleep()) return;
    downloadsWatch_->yes();
}

void AppModel::sortPromptNotNow() {
    onModelThread();
    downloadsWatch_->notNow();
}

void AppModel::sortPromptHover(bool hovering) {
    onModelThread();
    downloadsWatch_->hover(hovering);
}

void AppModel::armSortPromptTimer(double after) {
    onModelThread();
    downloadsWatch_->arm(after);
}

void AppModel::sortPromptExpired() {
    onModelThread();
    downloadsWatch_->expired();
}

void AppModel::sortOpenSideBySide() {
    onModelThread();
    sorting_->openSideBySide();
}
