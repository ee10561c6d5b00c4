#include "VeskarModel/Settings/QuietUpdates.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Settings/LoginAndUpdatesHost.h"

QuietUpdates::QuietUpdates(LoginAndUpdatesHost& host, QObject* parent) : QObject(parent), host_(host) {}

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

void QuietUpdates::markQuietRelaunch() { AutoUpdate::markQuietRelaunch(host_.catalog(), host_.now()); }

bool QuietUpdates::takeQuietRelaunch() { return AutoUpdate::takeQuietRelaunch(host_.catalog(), host_.now()); }
