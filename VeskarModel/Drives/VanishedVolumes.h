#pragma once
#include "Common/Tasks.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>

class RoleQuestions;
class VolumeMarks;

// The volumes listed as other drives, the one asked about and those waiting
// to be asked, once drives went: those whose paths vanished are dropped, with
// how they were judged once nothing of them is left to hold it. Linux keeps a
// mount folder when its volume goes (a volume mounted by hand, or under
// /mnt): a path the system said was unmounted has gone too unless a volume is
// mounted there again, as has a volume without an id once none is. A folder
// that never was a mount point (one on this computer standing in for a drive)
// is there while it exists. DrivesGone owns one.
class VanishedVolumes final : public QObject {
    Q_OBJECT

public:
    VanishedVolumes(DriveSessions& sessions, VolumeMarks& marks, RoleQuestions& questions, QObject* parent = nullptr);
    VanishedVolumes(const VanishedVolumes&) = delete;
    VanishedVolumes& operator=(const VanishedVolumes&) = delete;

    // The system said nothing is mounted at the point any more: the next look
    // asks the mount table whether a volume is there again.
    void unmounted(const QString& mountPoint);
    // Looks at their paths on the pool, off this thread; once the look lands,
    // what vanished goes (before the questions move on: the classifications of
    // theirs go at the next look). The task ends then.
    Tasks::Task look(QThreadPool& pool);

signals:
    // Volumes left the other drives.
    void othersChanged();

private:
    DriveSessions& sessions_;
    VolumeMarks& marks_;
    RoleQuestions& questions_;
    QSet<QString> unmounted_;  // the points told unmounted since the last look
};
