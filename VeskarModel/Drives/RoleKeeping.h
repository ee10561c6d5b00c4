#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/AppModelRecords.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QObject>
#include <QString>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

class DriveList;
class RoleKeepingHost;
class RoleQuestions;
class VolumeMarks;

// What each drive is for: the answer to the role question for a new drive,
// the work each role starts, role changes of known drives (refused as working
// or backup while it looks like a card) and forgetting a drive. The volume is
// read and the catalog written off the GUI thread; the drive's work starts
// once the drives were read again. The model owns one (roleKeeping()); it
// reaches the rest only through RoleKeepingHost.
class RoleKeeping final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    using PendingDrive = ModelRecords::PendingDrive;

    RoleKeeping(RoleKeepingHost& host, DriveSessions& sessions, VolumeMarks& marks, RoleQuestions& questions,
                const DriveList& drives, QObject* parent = nullptr);
    RoleKeeping(const RoleKeeping&) = delete;
    RoleKeeping& operator=(const RoleKeeping&) = delete;

    // The setting that keeps the user's answer that a drive is a camera card.
    static QString cardAnswerKey(const QString& drive);

    // The answer to the role question. The task ends once the drives are read
    // again and the drive's work (and its folder set-up or backup offer) has
    // started; the model's idle waits for it.
    Task assign(DriveRole role, const PendingDrive& drive);
    // assign(), and the intro's pick named as its volume is (nameFromVolume);
    // `then` runs on this thread once it ended, taken up or not. A new working
    // drive's folder set-up opens only while `setUpWanted` (when given) holds
    // once the drive is taken up.
    Task takeUp(DriveRole role, const PendingDrive& drive, bool nameFromVolume, std::function<void()> then = {},
                std::function<bool()> setUpWanted = {});
    // The work a plugged-in drive's role starts, once the drives are read
    // again; startNow with the drives and mounts just read.
    void start(const DriveRecord& drive, const QString& mountPoint);
    void startNow(const DriveRecord& drive, const QString& mountPoint);
    // Role changes of known drives; changeRole takes the card role at once.
    // setRole's task ends once the change was stored (or refused) and the
    // drives read again; at once when the drive has that role already.
    Task setRole(const DriveRecord& drive, DriveRole role);
    void changeRole(const DriveRecord& drive, DriveRole role);
    // Forgets the drive; a plugged-in one is met again as new.
    void remove(const DriveRecord& drive);
    // The settings' list: backup, then ignored, then working drives, each by name.
    std::vector<DriveRecord> catalogued() const;
    // Told off the GUI thread between reading a drive's record and writing it
    // as it is taken up (start-up's takeUpRead).
    void setTakeUpRead(std::function<void(const QString& drive)> read) { takeUpRead_ = std::move(read); }

private:
    // The rest of a role answer and a role change, once the drives are read again.
    void assigned(const QString& id, DriveRole role, const std::optional<DriveRecord>& existing,
                  const QString& mountPoint, const std::optional<FolderTemplate>& layout, bool hasLayout,
                  bool setUpWanted);
    void roleSet(const DriveRecord& d, DriveRole role, const std::optional<FolderTemplate>& setUpFrom);
    // A role change or forgetting (`doing` it) the catalog refused is told,
    // and the drive goes on in the role it kept.
    void notKept(const QString& id, const QString& name, const std::exception_ptr& error, const QString& doing);
    DriveSession* find(const QString& id) const;
    // The role question about the drive, if one asks or waits, is answered.
    void answerQuestion(const QString& id);

    RoleKeepingHost& host_;
    DriveSessions& sessions_;
    VolumeMarks& marks_;
    RoleQuestions& questions_;
    const DriveList& drives_;
    std::function<void(const QString& drive)> takeUpRead_;
};
