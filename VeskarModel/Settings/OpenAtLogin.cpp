#include "VeskarModel/Settings/OpenAtLogin.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelSettings.h"
#include "VeskarModel/Settings/LoginAndUpdatesHost.h"
#include "VeskarModel/Settings/SettingWrites.h"

OpenAtLogin::OpenAtLogin(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent)
    : QObject(parent), host_(host), writes_(writes) {}

Tasks::Task OpenAtLogin::applyOpenAtLoginOnce(const QString& identity) {
    // Read and written in one step on the queue of setting writes, so a second
    // call meanwhile finds it applied; the hook writes the desktop's autostart
    // entry there too, with a copy of it.
    const Tasks::Task landed =
        Flow<bool>(this, writes_.pool(), QStringLiteral("reading whether the program opens at login"))
            .step(
                [catalog = writes_.catalog(), identity, set = host_.hooks().loginAndUpdates.setOpenAtLogin,
                 ask = host_.hooks().loginAndUpdates.openAtLogin](bool&, const WorkContext&) {
                    const QString older = QString::fromLatin1(olderSetting);
                    const QString appliedFor = QString::fromLatin1(appliedForSetting);
                    const bool wasOff = ModelSettings::read(*catalog, older) == QStringLiteral("off");
                    if (!ModelSettings::isIntroDone(*catalog)) return false;
                    if (!wasOff && ModelSettings::read(*catalog, appliedFor) == identity) return false;
                    ModelSettings::write(*catalog, older, std::nullopt);
                    if (set) set(true);
                    // Kept as applied only once the entry is there: an entry that
                    // could not be written is tried again at the next launch.
                    if (!set || !ask || ask()) ModelSettings::write(*catalog, appliedFor, identity);
                    return true;
                },
                [this](bool&, bool apply) {
                    if (apply) readOpensAtLogin();
                })
            .start();
    host_.trackJob([landed] { return landed; });
    return landed;
}

Tasks::Task OpenAtLogin::switchOn() {
    // The hook writes the desktop's autostart entry: on the queue, with a copy of it.
    const Tasks::Task written =
        writes_.write([set = host_.hooks().loginAndUpdates.setOpenAtLogin](Catalog&) {
            if (set) set(true);
        });
    host_.trackJob([written] { return written; });
    // Read again behind it on the same queue: an answer read before stands no longer.
    readOpensAtLogin();
    return written;
}

bool OpenAtLogin::openAtLoginWaiting() const {
    const CatalogThreadGuard::Forbid noCatalog;
    return host_.introDone() && host_.scope() != DriveScope::fake && opens_ == false;
}

Tasks::Task OpenAtLogin::readOpensAtLogin() {
    if (host_.scope() == DriveScope::fake) return Tasks::done();
    // The hook reads the desktop's files: on the queue, with a copy of it.
    const Tasks::Task landed =
        Flow<bool>(this, writes_.pool(), QStringLiteral("reading whether the program opens at login"))
            .step([ask = host_.hooks().loginAndUpdates.openAtLogin](bool&, const WorkContext&) { return ask && ask(); },
                  [this](bool&, bool on) {
                      if (opens_ == on) return;
                      opens_ = on;
                      emit changed();
                  })
            .start();
    host_.trackJob([landed] { return landed; });
    return landed;
}
