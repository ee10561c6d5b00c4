#pragma once
#include "Common/Date.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarModel/Drives/DriveSessions.h"

#include <QString>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The catalogued drives as the latest read found them, and the lists the
// views and the work ask of them, computed on every ask from the records and
// from where each drive's session says it is mounted. Every sort is stable,
// so drives that compare equal keep their catalog order. The model owns one
// (driveList()) and sets it with each refresh.
class DriveList {
public:
    explicit DriveList(const DriveSessions& sessions) : sessions_(sessions) {}
    DriveList(const DriveList&) = delete;
    DriveList& operator=(const DriveList&) = delete;

    // The name a drive is shown by in every view, as the checks and backups
    // name it (Check1::placeName): its own, else the folder it was last mounted
    // at (a volume without a label), else the words for such a drive in the
    // part it plays ("the card", "the backup drive", "your working drive").
    static QString shownName(const DriveRecord& drive);
    // The same where it opens a sentence or a label: those words with a capital.
    static QString shownNameOpening(const DriveRecord& drive);
    // Drive lists are ordered by the names they show, so a nameless drive
    // sorts by its folder or its words, never first for its empty name.
    // Plain order (Text::plainLess) for the lists that keep catalog order by
    // name; a file browser's order (Text::browserCompare) for the backups.
    static bool shownBefore(const DriveRecord& a, const DriveRecord& b);
    static bool shownBeforeAsBrowsers(const DriveRecord& a, const DriveRecord& b);

    // Every catalogued drive, in catalog order.
    const std::vector<DriveRecord>& all() const { return records_; }
    // The drives as the latest read found them (the refresh; previews and
    // tests that stand drives in). Announces nothing: the model does.
    void set(std::vector<DriveRecord> records) { records_ = std::move(records); }
    // Shows the drive as last seen then, until the next read.
    void stampLastSeen(const QString& id, Date seen) {
        for (DriveRecord& d : records_) {
            if (d.uuid == id) d.lastSeen = seen;
        }
    }

    std::vector<DriveRecord> workingDrives() const;
    // Plugged-in and unplugged working drives, by name. A working drive whose
    // id another plugged-in volume carries is neither: no work goes to it, and
    // it is listed among what is plugged in (pluggedIn).
    std::vector<DriveRecord> connectedWorking() const;
    std::vector<DriveRecord> unpluggedWorking() const;
    // The backup drives, by name as a file browser sorts them.
    std::vector<DriveRecord> backups() const;
    bool hasBackupDrives() const;
    std::vector<DriveRecord> connectedCards() const;
    // The plugged-in cards and working drives, a working drive beside a clone
    // of it too (its page says why nothing goes to it).
    std::vector<DriveRecord> pluggedIn() const;
    // The unplugged cards last seen most recently: two, or all while fewer than three.
    std::vector<DriveRecord> recentCards() const;
    // Where each plugged-in backup drive is mounted, by drive id.
    std::map<QString, QString> backupMounts() const;
    std::optional<DriveRecord> drive(const std::optional<QString>& id) const;
    // The drive of that name: the one plugged in, else the only one; none when it is not clear.
    std::optional<QString> drivesNamed(const QString& name) const;
    bool isMounted(const DriveRecord& drive) const;
    // Where the drive is mounted to work with. A working or backup drive whose
    // id another plugged-in volume carries too counts as not plugged in: which
    // of the two is which cannot be told, so nothing is copied to either, nor
    // backed up from or to either, and neither's files are catalogued as it.
    std::optional<QString> mountOf(const QString& id) const;
    // Whether the drive is plugged in where another volume carries its id too.
    bool pluggedAsTwin(const QString& id) const;

private:
    const DriveSessions& sessions_;
    std::vector<DriveRecord> records_;
};
