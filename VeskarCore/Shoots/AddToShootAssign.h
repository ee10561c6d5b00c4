#pragma once
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Media/CardMedia.h"
#include "VeskarCore/Shoots/AddToShootCameras.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// Which camera folder of a project each camera body of a card goes to.
namespace AddToShoot {

// The key prefix of photo bodies ("photo|" + model + "|" + serial); video bodies have none.
inline const QString photoKeyPrefix = QStringLiteral("photo|");

// One card body judged against one existing camera folder.
enum class Verdict { same, different, unsure, unrelated };

// `unit` is "clip" or "photo"; `cameraFolder` the layout's camera folder that
// shapes camera folder names, when there is one.
std::pair<std::optional<QString>, Verdict> verdict(const CardMedia::Camera& body, const CameraFolder& folder,
                                                   const QString& unit,
                                                   const std::optional<FolderTemplate::Folder>& cameraFolder,
                                                   const QHash<QString, QString>& names);

// A new camera folder name for a body of the model: the short camera name, with
// a letter when the project or the card has more than one body of it. None when
// every letter up to Z is taken.
std::optional<QString> newFolderName(const QString& model, const QHash<QString, QString>& names,
                                     const std::vector<CameraFolder>& existing,
                                     const std::optional<FolderTemplate::Folder>& cameraFolder,
                                     const std::vector<Assignment>& madeSoFar, const std::map<QString, int>& modelCounts,
                                     const QSet<QString>& usedNames);

// The problem of a camera folder about to be made under a name no folder can have, or none.
std::optional<NewShoot::PlanProblem> cameraFolderNameProblem(const QString& folder);

// One assignment per body, in order. `parent` is the drive-relative folder
// holding the camera folders, `existing` its subfolder names; `keyPrefix` is ""
// or photoKeyPrefix. Name problems and open questions are appended to `problems`.
std::vector<Assignment> assign(const std::vector<CardMedia::Camera>& bodies, const QString& parent,
                               const QStringList& existing, const QString& keyPrefix, const QString& mountPoint,
                               const FolderTemplate& layout, const QHash<QString, QString>& names,
                               const std::map<QString, QString>& choices, const std::map<QString, QString>& remembered,
                               std::vector<NewShoot::PlanProblem>& problems);

}  // namespace AddToShoot
