/*
 * Finds listed and asked-about drives whose paths are gone and drops them. Unmount notices gather
 * in a set until look() takes them along with the paths to check. The first half of the flow's
 * step reads the file system from captured copies alone, touching no member; the second half
 * applies the result to the sessions, marks and questions.
 */
#include "VeskarModel/Drives/VanishedVolumes.h"

#include "Platform/Volumes.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleQuestions.h"
#include "VeskarModel/Drives/VolumeMarks.h"
#include "VeskarModel/Flow.h"

#include <QStringList>
#include <optional>
#include <utility>

namespace {

// The state of a look, whose one step reads and lands.
struct VanishedLook {};

}  // namespace

VanishedVolumes::VanishedVolumes(DriveSessions& sessions, VolumeMarks& marks, RoleQuestions& questions, QObject* parent)
    : QObject(parent), sessions_(sessions), marks_(marks), questions_(questions) {}

void VanishedVolumes::unmounted(const QString& mountPoint) {
    // Stored in standardized form because look() compares standardized paths, so another spelling
    // of the same point still matches.
    unmounted_.insert(ReadOnlyFile::standardizedPath(mountPoint));
}

Tasks::Task VanishedVolumes::look(QThreadPool& pool) {
    QStringList paths;
    // Those there only while a volume is mounted at their paths (or the table
    // is unread): a volume without an id, and whatever is at a point told
    // unmounted since the last look (a later notice comes with a look of its own).
    QSet<QString> mountedOnly;
    for (const auto& [key, session] : sessions_) {
        if (!session->other()) continue;
        paths << session->other()->mount;
        if (key.startsWith(QStringLiteral("noid:"))) mountedOnly.insert(session->other()->mount);
    }
    paths << questions_.mounts();
    paths.removeDuplicates();
    // Taking the set empties it, so a notice counts for one look only.
    const QSet<QString> told = std::exchange(unmounted_, {});
    for (const QString& path : paths) {
        if (told.contains(ReadOnlyFile::standardizedPath(path))) mountedOnly.insert(path);
    }
    return Flow<VanishedLook>(this, pool, QStringLiteral("looking for volumes that vanished"))
        .step(
            [paths, mountedOnly](VanishedLook&, const WorkContext&) {
                // An unread table leaves only the check that the path exists.
                const auto table = mountedOnly.isEmpty() ? std::nullopt : Platform::readMounts();
                QSet<QString> vanished;
                for (const QString& path : paths) {
                    // Example: /mnt/card was told unmounted but its folder remains. With no mount
                    // there it counts as vanished, though info() still finds the folder; mounted
                    // again, it stays.
                    const bool unmounted = table && mountedOnly.contains(path) &&
                                           !Platform::mountAt(ReadOnlyFile::standardizedPath(path), *table);
                    if (unmounted || !ReadOnlyFile::info(path)) vanished.insert(path);
                }
                return vanished;
            },
            [this](VanishedLook&, const QSet<QString>& vanished) {
                QStringList others;
                for (const auto& [key, session] : sessions_) {
                    if (session->other() && vanished.contains(session->other()->mount)) others << key;
                }
                // The keys were gathered first, so unlisting and the signal's receivers run
                // outside the loop over the sessions.
                for (const QString& key : others) {
                    marks_.unlist(key);
                    emit othersChanged();
                }
                for (const auto& [id, session] : sessions_) {
                    if (!session->classification()) continue;
                    // A session still mounted, listed or asked about keeps its classification.
                    const bool held = session->mount() || session->other() || questions_.holds(id);
                    if (!held) session->setClassification(std::nullopt);
                }
                questions_.vanished(vanished);
            })
        .start();
}
