#pragma once
#include "VeskarModel/AppModel.h"

// What the new-project and add-to-project sheets work out through the model:
// the client folders and projects they suggest and the plans they preview. The
// futures read the catalog and the drive on the model's user-initiated pool;
// none of them throws.
namespace ShootSheetWork {

// Client folders of the drive: from its mount, else from the folders the catalog remembers.
QFuture<std::vector<NewShoot::ClientEntry>> clients(AppModel& model, const std::optional<QString>& drive,
                                                    const std::optional<QString>& mount);
QFuture<std::vector<NewShoot::ProjectEntry>> projects(AppModel& model, const std::optional<QString>& drive,
                                                      const QString& mount, const QString& client, int year);
QFuture<NewShoot::Plan> plan(AppModel& model, const std::optional<QString>& drive, const QString& mountPoint,
                             const NewShoot::Request& request);
// The add-to plan for a card's media in a project of its target drive, with
// the user's choices, from what the model read for the project
// (readAddToFacts); none while the drive is not plugged in or before that
// read landed.
std::optional<AddToShoot::Plan> addToPlan(AppModel& model, const QString& card, const AddToShoot::Shoot& shoot,
                                          const CardMedia& media, const std::map<QString, QString>& choices);

}  // namespace ShootSheetWork
