#include "VeskarModel/Settings/ReleaseNotes.h"

#include "VeskarModel/Flow.h"
#include "VeskarModel/ModelSettings.h"
#include "VeskarModel/Settings/LoginAndUpdatesHost.h"
#include "VeskarModel/Settings/SettingWrites.h"

#include <vector>

ReleaseNotes::ReleaseNotes(LoginAndUpdatesHost& host, SettingWrites& writes, QObject* parent)
    : QObject(parent), host_(host), writes_(writes) {}

Tasks::Task ReleaseNotes::checkUpdateNotes(bool inTests) {
    const QString version = host_.hooks().loginAndUpdates.appVersion;
    if (version == u"?") return Tasks::done();
    if (!inTests && host_.scope() == DriveScope::fake) return Tasks::done();
    if (held_) return Tasks::done();
    // Read and written on the queue of setting writes: a second check asked for
    // meanwhile sees the version this one recorded.
    const Tasks::Task landed =
        Flow<bool>(this, writes_.pool(), QStringLiteral("reading which release notes were seen"))
            .step(
                [catalog = writes_.catalog(), version](bool&, const WorkContext&) {
                    const QString seenKey = QString::fromLatin1(seenSetting);
                    const std::optional<QString> seen = ModelSettings::read(*catalog, seenKey);
                    // A first run never shows release notes: its version counts as seen.
                    if (!ModelSettings::isIntroDone(*catalog)) {
                        ModelSettings::write(*catalog, seenKey, version);
                        return false;
                    }
                    if (seen == version) return false;
                    ModelSettings::write(*catalog, seenKey, version);
                    return true;
                },
                [this, version](bool&, bool show) {
                    const std::vector<UpdateNote> notes =
                        show ? UpdateNotes::notes(version, extra_) : std::vector<UpdateNote>();
                    auto& hooks = host_.hooks().loginAndUpdates;
                    if (!notes.empty() && hooks.showUpdateNotes) hooks.showUpdateNotes(version, notes);
                })
            .start();
    host_.trackJob([landed] { return landed; });
    return landed;
}
