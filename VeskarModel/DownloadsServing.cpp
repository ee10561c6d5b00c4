#include "VeskarModel/ModelCore.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"
#include "VeskarModel/ModelSettings.h"

// The Downloads watch and its prompt (DownloadsWatch) as the model hands them
// out and serves them, and the "sort.popup" setting.

namespace {
const QString sortPopupSetting = QStringLiteral("sort.popup");
}

DownloadsWatch& ModelCore::downloadsWatch() { return *downloadsWatch_; }

const DownloadsWatch& ModelCore::downloadsWatch() const { return *downloadsWatch_; }

int ModelCore::downloadsRecheckMs() const { return downloadsRecheckMs_; }

void ModelCore::promptChanged() { announce(Field::sortPrompt); }

bool ModelCore::sortPopsUp() const {
    onModelThread();
    return kept_.sortPopsUp;
}

void ModelCore::setSortPopsUp(bool on) {
    onModelThread();
    changeKept([on](KeptSettings& k) { k.sortPopsUp = on; });
    writeSettingsLater([on](Catalog& catalog) {
        ModelSettings::write(catalog, sortPopupSetting, on ? std::nullopt : std::optional<QString>(QStringLiteral("off")));
    });
}
