#pragma once
#include "Common/Json.h"
#include "VeskarCore/Media/CameraBody.h"
#include "VeskarCore/Shoots/AddToShootDays.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <map>
#include <optional>
#include <vector>

struct FolderTemplate;

// The camera folders of an existing project and the camera bodies of a card.
namespace AddToShoot {

// An existing camera folder, as read from disk.
struct CameraFolder {
    QString name;
    std::optional<QString> model;            // the model seen most often
    QSet<QString> bodies;                    // model + "|" + serial
    std::map<QString, int64_t> lastClip;     // clip prefix → highest number
    std::map<QString, QString> lastName;     // clip prefix → stem of the file with it
    std::vector<CameraBody::Span> recordings;
    bool operator==(const CameraFolder&) const = default;
};

// Where one camera body's files go, and why.
struct Assignment {
    CameraBody body;
    QString folder;
    QString path;
    bool isNew = false;
    QString reason;
    QStringList files;
    std::optional<QString> question;
    QStringList alternatives;
    QString key;
    bool operator==(const Assignment&) const = default;
};

// The project folder that holds a drive-relative path, by the layout.
std::optional<QString> shootFolder(const QString& path, const FolderTemplate& layout);
// Reads the camera folder `name` in the absolute folder `parent` (and its day folders).
CameraFolder cameraFolder(const QString& name, const QString& parent);
// The first of `names` equal to `name` ignoring letter case, as spelled there.
std::optional<QString> matching(const QString& name, const QStringList& names);
// "A" + n, with n capped at 25 ("Z").
QString letter(int n);

void to_json(Json&, const CameraFolder&);
void from_json(const Json&, CameraFolder&);
void to_json(Json&, const Assignment&);
void from_json(const Json&, Assignment&);

}  // namespace AddToShoot
