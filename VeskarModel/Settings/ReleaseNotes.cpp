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
        Flow<Seen>(this, writes_.pool(), QStringLiteral("reading which release notes were seen"))
            .step(
                [catalog = writes_.catalog(), version](Seen&, const WorkContext&) {
                    const QString seenKey = QString::fromLatin1(seenSetting);
                    Seen out;
                    out.before = ModelSettings::read(*catalog, seenKey);
                    // A first run never shows release notes: its version counts as seen.
                    if (!ModelSettings::isIntroDone(*catalog)) {
                        ModelSettings::write(*catalog, seenKey, version);
                        return out;
                    }
                    if (out.before == version) return out;
                    ModelSettings::write(*catalog, seenKey, version);
                    out.due = true;
                    return out;
                },
                [this, version](Seen&, const Seen& seen) {
                    if (!seen.due) return;
                    // Held while the check ran: as if held before it, these notes
                    // wait for a later start, so the version goes back to unseen.
                    if (held_) {
                        writes_.write([before = seen.before](Catalog& catalog) {
                            ModelSettings::write(catalog, QString::fromLatin1(seenSetting), before);
                        });
                        return;
                    }
                    const std::vector<UpdateNote> notes = UpdateNotes::notes(version, extra_);
                    auto& hooks = host_.hooks().loginAndUpdates;
                    if (!notes.empty() && hooks.showUpdateNotes) hooks.showUpdateNotes(version, notes);
                })
            .start();
    host_.trackJob([landed] { return landed; });
    return landed;
}
