#pragma once
#include "Common/Json.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Shoots/AddToShootDays.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

class Catalog;

// Adding a card's media to an existing project: the plan (which folder takes
// each file, which camera folder each body goes to, which folders are missing),
// its preview, and making the missing folders after the user confirmed.
namespace AddToShoot {

struct Plan {
    QString mountPoint;
    QString driveUUID;
    QString clientWork;
    Shoot shoot;
    QStringList existingCameras;
    std::vector<Assignment> cameras;
    std::optional<QString> photoFolder;
    std::vector<Assignment> photoCameras;
    QStringList existingPhotoCameras;
    QStringList create;
    // Every reason the folders can't be made yet. The JSON form keeps only the
    // sentences: a plan read back has problems of kind `unknown` (creating re-plans).
    std::vector<NewShoot::PlanProblem> problems;
    std::map<QString, QString> destinations;  // card file → drive-relative folder
    std::optional<QString> footageFolder;
    std::optional<QString> filingDay;
    std::optional<QString> dayFolder;
    QStringList existingDayFolders;

    bool canAdd() const { return problems.empty(); }
    bool operator==(const Plan&) const = default;
};

Plan plan(const QString& mountPoint, const Shoot& shoot, const CardMedia& media,
          const std::map<QString, QString>& remembered, const std::map<QString, QString>& choices,
          const QHash<QString, QString>& names, const FolderTemplate& layout, const std::optional<QString>& filingDay,
          const std::optional<Days>& days);

// The text the user confirms.
QString preview(const Plan& plan);

// Re-plans, refuses when anything of the plan changed, makes its folders, and records the
// day folder's number. Returns the folders made.
QStringList create(const Plan& plan, const CardMedia& media, const std::map<QString, QString>& remembered,
                   const std::map<QString, QString>& choices, const QHash<QString, QString>& names, Catalog& catalog,
                   bool userConfirmed);

// Supporting reads of the plan.
QStringList subfolders(const QString& folder, const QString& mountPoint);
std::optional<QString> findFolder(const QString& relative, const QString& base, const QString& mountPoint);
QStringList looseFolders(const QStringList& names, const QSet<QString>& inside);
bool holdsPhotos(const QString& folder, const QString& mountPoint);
QString subfolder(const QString& name, const QString& folder, const QString& mountPoint, QStringList& create);

void to_json(Json&, const Plan&);
void from_json(const Json&, Plan&);

}  // namespace AddToShoot
