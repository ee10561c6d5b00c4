#pragma once
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>

class DriveSession;

// What judging the volumes marked on the plugged-in drives' sessions: the
// volumes listed as other drives (no role to work by, or they cannot count:
// keyed by drive id, "noid:" and the mount point, or "twin:" and the id), the
// cards that share one id, and the volumes mounted while the program runs
// whose first read has not taken that mark yet. The model owns one
// (volumeMarks()) and announces `changed` as Field::otherDrives.
class VolumeMarks final : public QObject {
    Q_OBJECT

public:
    using OtherDrive = ModelRecords::OtherDrive;
    // Opens the session under a key (the model's, which says a drive was opened).
    using Open = std::function<DriveSession&(const QString& key)>;

    VolumeMarks(DriveSessions& sessions, Open open, QObject* parent = nullptr);
    VolumeMarks(const VolumeMarks&) = delete;
    VolumeMarks& operator=(const VolumeMarks&) = delete;

    // The sessions of the volumes listed as other drives, in key order.
    std::vector<const DriveSession*> others() const;
    // Lists the volume under `key` as that other drive, and says so.
    void list(const QString& key, OtherDrive other);
    // Takes the volume off the list (a volume without an id, or the line of
    // two sharing one, has nothing else and goes); whether it was listed.
    // unlist announces nothing, drop says so when it was listed.
    bool unlist(const QString& key);
    bool drop(const QString& key);

    // The ids two or more plugged-in volumes share.
    QSet<QString> twins() const;
    bool isTwin(const QString& id) const;
    // Whether the volume was mounted while the program ran and its first read
    // has not taken the mark yet; takeFresh takes it (whether it was there).
    bool isFresh(const QString& id) const;
    bool takeFresh(const QString& id);
    // The session under the key, or null while it has none.
    const DriveSession* session(const QString& key) const;

signals:
    // The volumes listed as other drives changed.
    void changed();

private:
    DriveSessions& sessions_;
    Open open_;
};
