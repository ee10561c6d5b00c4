#include "VeskarModel/ModelCore.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"

// The queue of setting writes as the model tracks it, and what the settings
// objects (Settings/) reach of the model through their hosts.

ModelCore::Task ModelCore::writeSettingsLater(std::function<void(Catalog&)> write) {
    const Task written = settingWrites_.write(std::move(write));
    jobs_.keep(written);
    return written;
}

bool ModelCore::copiesXML() const { return kept_.copiesXML; }

void ModelCore::changeKept(const std::function<void(KeptSettings&)>& edit) {
    KeptSettings next = kept_;
    edit(next);
    if (next == kept_) return;
    kept_ = std::move(next);
    announce(Field::settings);
}

void ModelCore::recountCards() {
    onModelThread();
    for (const DriveRecord& card : driveList_.connectedCards()) {
        const auto mount = mounts().find(card.uuid);
        if (mount == mounts().end()) continue;
        setBusy(card.uuid, QStringLiteral("Waiting…"));
        addToChain([this, id = card.uuid, path = mount->second] {
            return scanVolume(id, path, DriveRole::card, false);
        });
    }
}

AutoUpdate::Now ModelCore::workNow() {
    onModelThread();
    const CatalogThreadGuard::Forbid noCatalog;
    AutoUpdate::Now now;
    now.copying = copyRunning();
    now.backingUp = backupRunner_->backingUp();
    now.checking = cards_.any(&CardSession::reading);
    now.cardIn = !driveList_.connectedCards().empty();
    for (const auto& [id, session] : driveSessions_) {
        now.checking = now.checking || session->busy() || session->fingerprinting() || session->gettingToKnow();
        const bool looksLikeCard = session->classification() && session->classification()->kind == VolumeKind::card;
        if (session->mount() && looksLikeCard) now.cardIn = true;
    }
    now.asleep = asleep();
    now.introDone = kept_.introDone;
    return now;
}
