/*
 * Combines what the model, the shell's hooks and the caller know into the answers the quiet-update
 * policy needs, and keeps the relaunch mark. The mark has two ends: it is written or cleared
 * through the write queue, while the value restored from start-up sits in mark_ until
 * takeQuietRelaunch() consumes it.
 */
#include "VeskarModel/Settings/QuietUpdates.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/Settings/LoginAndUpdatesHost.h"
#include "VeskarModel/Settings/SettingWrites.h"

#include <optional>
#include <utility>

QuietUpdates::QuietUpdates(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent)
    : QObject(parent), host_(host), writes_(writes) {}

AutoUpdate::Now QuietUpdates::autoUpdateNow(double idle, bool windowOpen) {
    const CatalogThreadGuard::Forbid noCatalog;
    AutoUpdate::Now now = host_.workNow();
    now.idle = idle;
    now.windowOpen = windowOpen;
    now.otherWork = otherWork_ && otherWork_();
    return now;
}

bool QuietUpdates::autoUpdatesOn() const {
    const auto& hooks = host_.hooks().loginAndUpdates;
    return hooks.autoUpdates ? hooks.autoUpdates() : false;
}

void QuietUpdates::setAutoUpdatesOn(bool on) {
    emit changed();
    host_.hooks().loginAndUpdates.setAutoUpdates(on);
}

Tasks::Task QuietUpdates::markQuietRelaunch() {
    // The clock is read here, at the call, so a wait in the queue does not shift the marked time.
    const Tasks::Task written =
        writes_.write([now = host_.now()](Catalog& catalog) { AutoUpdate::markQuietRelaunch(catalog, now); });
    return host_.trackJob([written] { return written; });
}

Tasks::Task QuietUpdates::unmarkQuietRelaunch() {
    const Tasks::Task written =
        writes_.write([](Catalog& catalog) { catalog.setSetting(AutoUpdate::relaunchSetting, std::nullopt); });
    return host_.trackJob([written] { return written; });
}

bool QuietUpdates::takeQuietRelaunch() {
    // The exchange empties mark_, so a second call returns false.
    const std::optional<QString> mark = std::exchange(mark_, std::nullopt);
    if (!mark) return false;
    // The stored mark goes even when it turns out not to count as a quiet relaunch, so a stale one
    // is not met again at a later start.
    unmarkQuietRelaunch();
    return AutoUpdate::isQuietRelaunch(*mark, host_.now());
}
