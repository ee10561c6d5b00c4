#pragma once
#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Common/Date.h"
#include "VeskarCore/Common/Json.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

// The traffic light of a card file, a group or a project.
enum class Status { green, red, grey };

namespace Statuses {
inline constexpr std::array<Status, 3> allCases{Status::green, Status::red, Status::grey};
QString text(Status);
std::optional<Status> fromText(const QString&);
}  // namespace Statuses

void to_json(Json&, Status);
void from_json(const Json&, Status&);

// The verdict of the card check for one card. Only the parts the camera-media and
// side-by-side code read are here so far: the target's name, the card's files and
// their groups.
struct Check1Result {
    // One original on the card.
    struct File {
        QString path;  // relative to the card's root, no leading "/"
        int64_t size = 0;
        Date capture;  // the catalogued capture time, else the modification time
        QString camera;
        QString day;   // "yyyy-MM-dd"
        MediaKind kind = MediaKind::other;
        Status status = Status::red;
        std::optional<QString> note;
        QStringList matches;    // copies on the target with the same fingerprint and size, ascending
        QStringList likely;     // look-alike copies on the target not yet proven either way, ascending
        QStringList elsewhere;  // names of other targets holding a copy
        bool checking = false;
        bool waitsForDrive = false;

        bool operator==(const File&) const = default;
    };

    // The originals of one camera, one day and one kind.
    struct Group {
        QString camera;
        QString day;
        MediaKind kind = MediaKind::other;
        Status status = Status::red;
        int64_t total = 0;
        int64_t red = 0;
        std::optional<QString> suggest;
        std::optional<QString> suggestWhy;
        QStringList files;  // the members' paths, in the result's file order

        bool operator==(const Group&) const = default;
    };

    QString target;  // the name of the working drive the card's files go to
    std::vector<File> files;
    std::vector<Group> groups;
};

void to_json(Json&, const Check1Result::File&);
void from_json(const Json&, Check1Result::File&);
void to_json(Json&, const Check1Result::Group&);
void from_json(const Json&, Check1Result::Group&);
