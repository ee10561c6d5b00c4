#pragma once
#include "Common/Json.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct FolderTemplate;

// The client folders and projects already on a working drive, and what a typed
// client name means for a new project. Everything here only reads and never throws.
namespace NewShoot {

struct ClientEntry {
    QString name;       // as written on disk (the first met of names differing only in case)
    QStringList years;  // one per folder found, newest first; "" without a year level
    bool operator==(const ClientEntry&) const = default;
};

struct ClientMatch {
    enum class Kind { existing, earlierYear, new_ };
    QString name;
    Kind kind = Kind::existing;
    QString thisYear;
    std::optional<QString> fromYear;
    std::optional<QString> parent;
    bool operator==(const ClientMatch&) const = default;

    // The line shown under the client field.
    QString hint() const;
};

struct ProjectEntry {
    QString name;
    QString path;
    std::optional<QString> day;  // "yyyy-MM-dd"
    bool operator==(const ProjectEntry&) const = default;
};

// A folder whose sub-folders are client folders, and the year folder passed on the way.
struct ClientParent {
    QString path;  // "" for the top of the drive
    QString year;  // "" when none
    bool operator==(const ClientParent&) const = default;
};

QString text(ClientMatch::Kind kind);
std::optional<ClientMatch::Kind> clientMatchKind(const QString& text);

std::vector<ClientParent> clientParents(const QString& mountPoint, const FolderTemplate& layout);
std::vector<ClientEntry> clients(const QString& mountPoint, const FolderTemplate& layout);
std::vector<ClientEntry> clientsFromFolders(const QStringList& folders, const FolderTemplate& layout);
// `recorded`: project path → the day the application made it.
std::vector<ProjectEntry> projects(const QString& mountPoint, const FolderTemplate& layout, const QString& client,
                                   int year, const std::map<QString, QString>& recorded);
// The projects of the client from the year before `day` ("yyyy-MM-dd") that run
// on into it, so that a project of several days begun in late December still
// takes a card of 1 January: those whose latest day (their own day, or a later
// one of `days`, the day numbers recorded per project path) is `day` or the day
// before it.
std::vector<ProjectEntry> projectsRunningInto(const QString& mountPoint, const FolderTemplate& layout,
                                              const QString& client, const QString& day,
                                              const std::map<QString, QString>& recorded,
                                              const std::map<QString, std::map<QString, int64_t>>& days);
std::vector<ClientEntry> matches(const QString& typed, const std::vector<ClientEntry>& entries);
std::vector<ProjectEntry> matches(const QString& typed, const std::vector<ProjectEntry>& entries);
ClientMatch resolveClient(const QString& typed, const QString& mountPoint, int year, const FolderTemplate& layout);

void to_json(Json&, ClientMatch::Kind);
void from_json(const Json&, ClientMatch::Kind&);
void to_json(Json&, const ClientEntry&);
void from_json(const Json&, ClientEntry&);
void to_json(Json&, const ClientMatch&);
void from_json(const Json&, ClientMatch&);
void to_json(Json&, const ProjectEntry&);
void from_json(const Json&, ProjectEntry&);

}  // namespace NewShoot
