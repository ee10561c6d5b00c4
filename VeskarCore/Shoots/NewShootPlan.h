#pragma once
#include "Common/Date.h"
#include "Common/Json.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/DateStyle.h"
#include "VeskarCore/Shoots/NewShootClients.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

// Planning a new project's folders on a working drive and the preview the user
// confirms. Planning only reads and never fails: every obstacle is a sentence in
// the plan's problems.
struct CardMedia;

namespace NewShoot {

struct Request {
    QString client;
    QString shootName;
    Date date;
    bool photo = false;
    bool video = false;
    QStringList cameraFolders;  // kept only with video
    DateStyle style = DateStyle::ddmmyy;
    bool audio = false;
    QStringList photoCameraFolders;  // kept only with photo
    bool multiDay = false;

    Request() = default;
    Request(QString client, QString shootName, Date date, bool photo, bool video, QStringList cameraFolders,
            DateStyle style, bool audio = false, QStringList photoCameraFolders = {}, bool multiDay = false);

    // A request from a card's media: sound files count as video and, without a
    // camera, get a folder "Audio"; `names` are the user's camera names.
    static Request forCard(const CardMedia& media, const QString& client, const QString& shootName, Date date,
                           DateStyle style, const QHash<QString, QString>& names);
};

struct Plan {
    struct Folder {
        QString path;
        bool exists = false;  // a directory at planning time
        bool operator==(const Folder&) const = default;
    };

    QString mountPoint;
    QString driveUUID;
    QString clientWork;
    QString clientFolder;
    QString shootFolder;
    std::vector<Folder> folders;  // parents before children
    // Every reason the project can't be made. The JSON form keeps only the
    // sentences: a plan read back has problems of kind `unknown` (creating re-plans).
    std::vector<PlanProblem> problems;
    ClientMatch client;
    std::optional<QString> sameDateShoot;
    FolderTemplate template_ = FolderTemplate::classic(DateStyle::ddmmyy);
    std::map<QString, QString> cameraDestinations;
    std::optional<QString> footageFolder;
    std::optional<QString> photoFolder;
    std::map<QString, QString> photoDestinations;
    std::optional<QString> audioFolder;
    bool makesBase = false;
    std::optional<QString> madeAbove;
    bool multiDay = false;

    bool canCreate() const { return problems.empty(); }
    bool operator==(const Plan&) const = default;
};

// The folder the project's media would go to with the layout (none: the classic
// layout in the request's style).
Plan plan(const QString& mountPoint, const Request& request, const std::optional<FolderTemplate>& layout);
// The tree the user confirms, lines joined by "\n".
QString preview(const Plan& plan);

void to_json(Json&, const Plan::Folder&);
void from_json(const Json&, Plan::Folder&);
void to_json(Json&, const Plan&);
void from_json(const Json&, Plan&);

}  // namespace NewShoot
