#include "VeskarModel/ModelCore.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Flow.h"

#include <exception>
#include <memory>

namespace {
// What a setting's write threw (set on the queue, read once it ended).
struct SettingKept {
    std::shared_ptr<std::exception_ptr> failure = std::make_shared<std::exception_ptr>();
};
}  // namespace

// The queue of setting writes as the model tracks it, and what the settings
// objects (Settings/) reach of the model through their hosts.

ModelCore::Task ModelCore::writeSettingsLater(std::function<void(Catalog&)> write) {
    const Task written = settingWrites_.write(std::move(write));
    jobs_.keep(written);
    return written;
}

ModelCore::Task ModelCore::keepSettingLater(std::function<void(Catalog&)> write) {
    const SettingKept kept;
    const Task written = writeSettingsLater([write = std::move(write), failure = kept.failure](Catalog& catalog) {
        try {
            write(catalog);
        } catch (...) {
            *failure = std::current_exception();  // told once it ended, on this thread
        }
    });
    // The choice stays kept for this run; the user learns that the next start won't have it.
    const Task told = Flow<SettingKept>(this, settingWrites_.pool(), QStringLiteral("storing a setting"), kept)
                          .await([written](SettingKept&) { return written; },
                                 [this](SettingKept& k, const Task&) {
                                     if (*k.failure)
                                         tellFailure(*k.failure, QStringLiteral("storing a setting"),
                                                     ModelMessage::settingNotSaved(*k.failure));
                                 })
                          .start();
    jobs_.keep(told);
    return told;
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
