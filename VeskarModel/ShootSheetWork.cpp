#include "VeskarModel/ShootSheetWork.h"
#include "VeskarModel/ModelFailure.h"

#include "VeskarCore/Media/CameraNames.h"
#include "VeskarCore/Shoots/AddToShootMissing.h"
#include "VeskarCore/Shoots/ShootDays.h"

#include <QtConcurrent>
#include <exception>

namespace ShootSheetWork {

namespace {
FolderTemplate layoutOf(AppModel& model, const std::optional<QString>& drive) {
    return drive ? model.templateFor(*drive) : FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
}
}  // namespace

QFuture<std::vector<NewShoot::ClientEntry>> clients(AppModel& model, const std::optional<QString>& drive,
                                                    const std::optional<QString>& mount) {
    const FolderTemplate layout = layoutOf(model, drive);
    Catalog* catalog = &model.catalog();
    return QtConcurrent::run(&model.pool(AppModel::Pool::userInitiated),
                             [catalog, drive, mount, layout]() -> std::vector<NewShoot::ClientEntry> {
                                 if (mount) return NewShoot::clients(*mount, layout);
                                 if (!drive) return {};
                                 QStringList folders;
                                 try {
                                     folders = catalog->folders(*drive);
                                 } catch (const std::exception&) {
                                     ModelFailure::passedOver(QStringLiteral("reading the remembered folders of ") + *drive);
                                     return {};
                                 }
                                 return NewShoot::clientsFromFolders(folders, layout);
                             });
}

QFuture<std::vector<NewShoot::ProjectEntry>> projects(AppModel& model, const std::optional<QString>& drive,
                                                      const QString& mount, const QString& client, int year) {
    const FolderTemplate layout = layoutOf(model, drive);
    const ShootDays::Record recorded = drive ? ShootDays::all(model.catalog(), *drive) : ShootDays::Record{};
    return QtConcurrent::run(&model.pool(AppModel::Pool::userInitiated), [mount, layout, client, year, recorded] {
        return NewShoot::projects(mount, layout, client, year, recorded);
    });
}

QFuture<NewShoot::Plan> plan(AppModel& model, const std::optional<QString>& drive, const QString& mountPoint,
                             const NewShoot::Request& request) {
    std::optional<FolderTemplate> layout;
    if (drive) layout = model.templateFor(*drive);
    return QtConcurrent::run(&model.pool(AppModel::Pool::userInitiated),
                             [mountPoint, request, layout] { return NewShoot::plan(mountPoint, request, layout); });
}

QHash<QString, QString> cameraNameOverrides(AppModel& model) { return CameraNames::overrides(model.catalog()); }

std::optional<AddToShoot::Plan> addToPlan(AppModel& model, const QString& card, const AddToShoot::Shoot& shoot,
                                          const CardMedia& media, const std::map<QString, QString>& choices) {
    const std::optional<DriveRecord> drive = model.target(card);
    if (!drive) return std::nullopt;
    const auto mount = model.mounts().find(drive->uuid);
    if (mount == model.mounts().end()) return std::nullopt;
    const FolderTemplate layout = model.templateFor(drive->uuid);
    std::map<QString, QString> remembered;
    std::optional<AddToShoot::Days> days;
    try {
        remembered = AddToShoot::remembered(model.catalog(), drive->uuid, shoot.path);
        days = AddToShoot::days(shoot, model.catalog(), drive->uuid, layout);
    } catch (const std::exception&) {
        ModelFailure::passedOver(QStringLiteral("reading the days and camera folders of ") + shoot.path);
    }
    const std::optional<QString> filing = days ? model.filingDay(card, media, shoot, *days) : std::nullopt;
    return AddToShoot::plan(mount->second, shoot, media, remembered, choices, CameraNames::overrides(model.catalog()),
                            layout, filing, days);
}

}  // namespace ShootSheetWork
