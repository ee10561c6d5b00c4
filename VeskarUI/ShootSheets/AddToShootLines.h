#pragma once
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarUI/ShootSheets/FolderTree.h"

#include <optional>
#include <vector>

// What the add-to-project sheet works out from the model's values and a plan:
// the projects it offers, the folder preview's lines, the Add button's title,
// the day note, a camera row's folder choices and the photo line's words.
namespace AddToShootLines {

// The preferred project first, then the card's projects of the day without it.
std::vector<AddToShoot::Shoot> shoots(const std::optional<AddToShoot::Shoot>& preferred,
                                      const std::vector<AddToShoot::Shoot>& sameDay);
// The project at the index, else the first; none for an empty list.
std::optional<AddToShoot::Shoot> chosen(const std::vector<AddToShoot::Shoot>& shoots, int index);
// "client › name", or the name alone.
QString pickerEntry(const AddToShoot::Shoot& shoot);
// The project's parent path (drive-relative), the tree's base.
QString base(const AddToShoot::Plan& plan);
std::vector<FolderTree::Line> treeLines(const AddToShoot::Plan& plan);
QString addButtonTitle(const std::optional<AddToShoot::Plan>& plan);
std::optional<QString> dayNote(const AddToShoot::Plan& plan, const std::optional<CardMedia>& media);
// The entries of a camera row's picker, and the name it shows as chosen.
QStringList folderOptions(const AddToShoot::Assignment& a, bool photo, const AddToShoot::Plan& plan,
                          const std::optional<AddToShoot::Plan>& defaultPlan);
QString chosenFolder(const AddToShoot::Assignment& a, const std::map<QString, QString>& choices);
// "Photos → " and where; the note beside it.
QString photoLine(const AddToShoot::Plan& plan, const QString& photoFolder);
QString photoNote(const AddToShoot::Plan& plan, const QString& photoFolder, bool made);

}  // namespace AddToShootLines
