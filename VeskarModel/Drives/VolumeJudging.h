#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Drives/VolumeClassification.h"

#include <QFuture>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>

class RoleKeeping;
class RoleQuestions;
class VolumeJudgingHost;
class VolumeMarks;
struct VolumeSighting;

// A mounted volume, judged once: a card to check, a known drive to set to
// work, a new drive to ask about, or one that cannot count (a system backup
// volume, a volume without an id, two volumes sharing one id). Every volume
// leaves one plug-in note saying what was decided and why. Each volume is
// read off the GUI thread and the looks land in the order they were asked
// for. The model owns one (volumeJudging()); what it marks on the drives'
// sessions is VolumeMarks'; it reaches the rest only through VolumeJudgingHost.
class VolumeJudging final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    VolumeJudging(VolumeJudgingHost& host, VolumeMarks& marks, RoleQuestions& questions, RoleKeeping& roles,
                  QObject* parent = nullptr);
    VolumeJudging(const VolumeJudging&) = delete;
    VolumeJudging& operator=(const VolumeJudging&) = delete;

    // Judges the volume at the mount point. alreadyMounted for volumes met
    // again (start-up, rescans): no pop-up, earlier results kept. The task
    // ends once what it is has been decided (for one not looked at, once its
    // note is written).
    Task seen(const QString& mountPoint, bool alreadyMounted);
    // Start-up's look at the volumes in the volume roots: the roots listed and
    // each volume looked at off the GUI thread, all in one job, landing before
    // any look asked later.
    void seenAtStartUp(Task listening);
    // The same look again once checks come back on: every volume met again
    // without a pop-up, earlier results kept.
    void seenAgain();
    // Looks again, off the GUI thread, at where the volumes sharing an id are mounted.
    void recheckTwins();
    // The last look asked for, until the next (what waits for the looks to land waits for it).
    const std::optional<Task>& lastLook() const { return lastLook_; }
    // The system told that the volume at the mount point was unmounted: a look
    // at it still on its way is cleaned up after again once it lands.
    void unmounted(const QString& mountPoint);

private:
    Task note(const QString& name, const QString& what, const std::optional<QString>& why);
    // drivesFresh: the drives and mounts were read just before (start-up);
    // they count as such for the volumes they have mounted where they are.
    void seenInRoots(bool drivesFresh, const Task& after = Tasks::done());
    // Lands a look with `land` once `read` has finished and every look asked
    // before it has landed; a tracked job that ends after `land`.
    Task landLook(const QFuture<void>& read, std::function<void()> land);
    // drivesFresh: the drives and mounts were read just before (start-up), so
    // a known drive's work starts at once.
    void sighted(const QString& path, bool alreadyMounted, const VolumeSighting& seen, bool drivesFresh);
    // What a volume with an id of its own is: a card to check, a known drive
    // to set to work, or a drive to ask about (`present`: a known drive's role).
    void decide(const VolumeSighting& seen, bool alreadyMounted, bool drivesFresh);
    void checkCard(const VolumeSighting& seen, bool alreadyMounted);
    void ask(const VolumeSighting& seen, const std::optional<DriveRole>& present, const std::optional<QString>& hint,
             bool alreadyMounted);
    void noteWithoutID(const QString& mountPoint, const QString& name, bool quiet, const VolumeClassification& c);
    // `drive`: the id is a working or backup drive's, not a card's.
    void noteTwin(const QString& id, const QString& name, const QStringList& mounts, bool quiet, bool drive);
    void twinsLanded(const std::map<QString, QStringList>& mountsOf);
    // Of the mount points, those told unmounted since the notice counted `asked` (unmountsTold_ then).
    QStringList toldUnmountedSince(int64_t asked, const QStringList& mountPoints) const;

    VolumeJudgingHost& host_;
    VolumeMarks& marks_;
    RoleQuestions& questions_;
    RoleKeeping& roles_;
    std::optional<Task> lastLook_;
    int64_t unmountsTold_ = 0;                   // the unmount notices told so far
    std::map<QString, int64_t> lastUnmountTold_;  // by standardized mount point, the count at its latest notice
};
