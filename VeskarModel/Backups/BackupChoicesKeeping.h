#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Copy/BackupTo.h"
#include "VeskarModel/Backups/BackupChoices.h"

#include <QObject>
#include <QString>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class Catalog;
class DriveList;
class SettingWrites;

// The backup choices kept in memory (BackupChoices): the views and the backup
// runner read them here on every redraw and every pump, never the catalog.
// They are read with start-up, and for drives that became backup drives
// since off the GUI thread; a change is kept at once, said with `changed`,
// and its setting written off the GUI thread in the order the changes were
// made. The model owns one (backupChoicesKeeping()) and announces its changes
// as Field::backupChoices. Used on the GUI thread only.
class BackupChoicesKeeping final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;
    // Writes a setting off the GUI thread after those asked for before (the model's idle() waits for it).
    using WriteLater = std::function<Task(std::function<void(Catalog&)>)>;

    // `catalog`: the model's, read off this thread once start-up opened it;
    // `writes`: the queue whose thread reads the choices of new drives, so the
    // read sees every write asked for before it.
    BackupChoicesKeeping(const DriveList& drives, const std::unique_ptr<Catalog>& catalog, SettingWrites& writes,
                         WriteLater writeLater, QObject* parent = nullptr);
    BackupChoicesKeeping(const BackupChoicesKeeping&) = delete;
    BackupChoicesKeeping& operator=(const BackupChoicesKeeping&) = delete;

    const BackupChoices& choices() const;
    // The backup drives with backups on and a place chosen, plugged in or not, in name order.
    std::vector<DriveRecord> targets() const;
    // The backup drives, plugged in or not, whose choices could not be read
    // (and that the user has not made targets since): whether backups go to
    // them is not known. In name order.
    std::vector<DriveRecord> unreadDrives() const;

    // Each change is kept at once and told; the setting is written off this thread.
    void setAfterCard(bool on);
    void setKeepsAwake(bool on);
    void setOn(const QString& drive, bool on);
    // Nothing removes the stored place, so the drive is asked about again.
    void setPlace(const QString& drive, const std::optional<BackupTo::Place>& place);

    // The choices as start-up read them (not told: nothing listens yet).
    void keepRead(BackupChoices read);
    // Reads the choices of the listed backup drives not read yet, such as a
    // drive that has just become one, and "backup.afterCard" when it could not
    // be read before; told when any was learnt. Ends once they landed.
    Task readNewDrives();

signals:
    void changed();

private:
    // What the user set of a drive whose stored choices are not read yet.
    struct SetBeforeRead {
        bool on = false;
        bool place = false;
    };

    void onThread() const;
    // The user set that of the drive: kept over what its read brings, when it is not read yet.
    SetBeforeRead* setBeforeRead(const QString& drive);

    const DriveList& drives_;
    const std::unique_ptr<Catalog>& catalog_;
    SettingWrites& writes_;
    WriteLater writeLater_;
    BackupChoices choices_;
    std::map<QString, SetBeforeRead> setBeforeRead_;
};
