#include "VeskarModel/AppModel.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/ModelSettings.h"

// The Downloads watch and its prompt (DownloadsWatch) as the model hands them
// out and serves them, and the "sort.popup" setting.

namespace {
const QString sortPopupSetting = QStringLiteral("sort.popup");
}

DownloadsWatch& AppModel::downloadsWatch() { return *downloadsWatch_; }

const DownloadsWatch& AppModel::downloadsWatch() const { return *downloadsWatch_; }

int AppModel::downloadsRecheckMs() const { return downloadsRecheckMs_; }

void AppModel::promptChanged() { announce(Field::sortPrompt); }

bool AppModel::sortPopsUp() const {
    onModelThread();
    return kept_.sortPopsUp;
}

void AppModel::setSortPopsUp(bool on) {
    onModelThread();
    changeKept([on](KeptSettings& k) { k.sortPopsUp = on; });
    writeSettingsLater([on](Catalog& catalog) {
        ModelSettings::write(catalog, sortPopupSetting, on ? std::nullopt : std::optional<QString>(QStringLiteral("off")));
    });
}
