#pragma once
#include "Common/Tasks.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarModel/Setup/AddToFacts.h"

#include <QDate>
#include <QFuture>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <vector>

class KnownDrives;
class SheetFactsHost;

// What the new-project and add-to-project sheets and the intro's last page
// show from the catalog, read off the GUI thread and held so the views never
// reach the catalog themselves: each drive's folder layout (kept with the
// drive, KnownDrive::layout), the camera folder names the user chose and what
// the add-to sheet plans with for a project (KnownDrive::addToFacts). A layout
// saved here is newer than any read begun before the save. It also works out,
// off the GUI thread, the client folders and projects the sheets suggest and
// the plans they preview. It reaches the program only through SheetFactsHost
// and tells its listeners through `changed`; reads still running land nowhere
// once it is gone.
class SheetFacts final : public QObject {
    Q_OBJECT

public:
    using Task = Tasks::Task;

    SheetFacts(SheetFactsHost& host, KnownDrives& known);
    ~SheetFacts() override;
    SheetFacts(const SheetFacts&) = delete;
    SheetFacts& operator=(const SheetFacts&) = delete;

    // ---- What the sheets show ----
    // Reads the folder layout of `drive` (saved, else the default) and the
    // camera folder names off this thread and holds them, telling `changed`
    // when they differ. The sheets ask when they open and when their target
    // changes; the task ends once the read has landed.
    Task readSheetFacts(const std::optional<QString>& drive);
    // The reads of the plans under way (the camera facts of a project's
    // files) stop at their next file, a media reader's request under way
    // ends at once; later ones start afresh. Also as it goes.
    void stopReads();
    // The folder layout of a drive as last read or saved; none before a read landed.
    std::optional<FolderTemplate> driveLayout(const QString& drive) const;
    // The camera folder names the user chose; none before a read landed.
    const std::optional<QHash<QString, QString>>& cameraNames() const;
    // Reads what the add-to sheet plans with for `shoot` on `drive`, and the
    // camera folder names, off this thread and holds them; the task ends once
    // the read has landed (read again when a layout was saved meanwhile).
    Task readAddToFacts(const QString& drive, const AddToShoot::Shoot& shoot);
    // As last read for the project's path; none before a read landed.
    std::optional<AddToFacts> addToFacts(const QString& drive, const AddToShoot::Shoot& shoot) const;

    // ---- Layouts read, saved and chosen ----
    // Reads the layouts of `drives` (saved, else the default) off this thread
    // and holds them, but for a drive's layout saved since the read began;
    // `then` runs on this thread once they landed.
    Task readLayouts(const QStringList& drives, std::function<void()> then);
    // A layout was saved for the drive: held at once, then read back.
    void layoutSaved(const QString& drive, const FolderTemplate& layout);
    // A layout chosen for the drive before it is saved (the intro's).
    void holdLayout(const QString& drive, const FolderTemplate& layout);

    // ---- What the sheets work out (SheetFactsWork.cpp) ----
    // The futures read the catalog and the drive on the user-initiated pool;
    // none of them throws. Client folders of the drive: from its mount, else
    // from the folders the catalog remembers.
    QFuture<std::vector<NewShoot::ClientEntry>> clients(const std::optional<QString>& drive,
                                                        const std::optional<QString>& mount);
    // Projects of the client and of the year of `day`, then those of the year
    // before that run on into `day`.
    QFuture<std::vector<NewShoot::ProjectEntry>> projects(const std::optional<QString>& drive, const QString& mount,
                                                          const QString& client, const QDate& day);
    QFuture<NewShoot::Plan> plan(const std::optional<QString>& drive, const QString& mountPoint,
                                 const NewShoot::Request& request);
    // The add-to plans for a card's media in a project of its target drive,
    // as the engine makes it and with the user's choices, from what was read
    // for the project (readAddToFacts). The project's folders are read on the
    // user-initiated pool; none while the drive is not plugged in or before
    // that read landed.
    struct AddToPlans {
        AddToShoot::Plan byDefault, chosen;
    };
    QFuture<std::optional<AddToPlans>> addToPlans(const QString& card, const AddToShoot::Shoot& shoot,
                                                  const CardMedia& media, const std::map<QString, QString>& choices);

signals:
    void changed();

private:
    // Holds the names read; whether they differ from those held.
    bool keepNames(const std::optional<QHash<QString, QString>>& names);
    void onThread() const;

    SheetFactsHost& host_;
    KnownDrives& known_;
    std::optional<QHash<QString, QString>> cameraNames_;
    // What stops the plans' reads of now.
    WorkContext reads_;
    int64_t layoutsSaved_ = 0;  // a read begun before a save keeps the saved layout
};
