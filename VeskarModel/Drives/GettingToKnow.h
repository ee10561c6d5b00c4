#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/Drives/BackupReadiness.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QString>

class DriveList;
class GettingToKnowHost;
class JobChain;
class KnownDrives;

// Getting to know drives, as the registry holds it: the settings it runs by
// (how many days back, the whole drives asked for, the user's pauses), what a
// working drive's settings row and a backup drive's set-up sheet say, and
// waiting for the jobs. The jobs themselves, their lines and starting them
// again are each drive's session's (Drives/DriveSessionKnow.cpp). The model
// owns one (gettingToKnow()) and announces `pausesChanged` as
// Field::knowPausedByUser; it reaches the rest only through GettingToKnowHost.
class GettingToKnow final : public QObject {
    Q_OBJECT

public:
    // done() waits on the job chain's whenAllEnded.
    GettingToKnow(GettingToKnowHost& host, KnownDrives& known, DriveSessions& sessions, const DriveList& drives,
                  JobChain& jobs, QObject* parent = nullptr);
    GettingToKnow(const GettingToKnow&) = delete;
    GettingToKnow& operator=(const GettingToKnow&) = delete;

    // Both kept in memory (the model's settings); changes are written off the GUI thread.
    bool knowsWholeDrive(const QString& drive) const;
    // How many days back getting to know reaches ("know.days", 14 when unset).
    int knowDays() const;
    // A new reach: every plugged-in working drive is got to know again.
    void setKnowDays(int days);
    // The whole drive is asked for (a pause of it ends) and got to know again.
    void knowWholeDrive(const DriveRecord& drive);
    // The whole drive is known now: asking for it is forgotten.
    void wholeDriveKnown(const QString& drive);
    // The user's pause of a working drive, kept while it is unplugged and plugged in again.
    void pause(const DriveRecord& drive);
    void resume(const DriveRecord& drive);
    bool paused(const QString& drive) const;
    // What the app knows of a working drive, for its settings row.
    QString state(const DriveRecord& drive) const;
    // A backup drive's fingerprinting, for the backup set-up sheet.
    BackupReadiness backupReadiness(const DriveRecord& drive) const;
    // Ends once no getting-to-know job is left (runs started meanwhile included).
    Tasks::Task done();

signals:
    // A drive's pause was set or taken away.
    void pausesChanged();

private:
    const DriveSession* sessionOf(const QString& drive) const;

    GettingToKnowHost& host_;
    KnownDrives& known_;
    DriveSessions& sessions_;
    const DriveList& drives_;
    JobChain& jobs_;
};
