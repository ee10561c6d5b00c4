#pragma once
#include "VeskarCore/Common/Json.h"

#include <QString>
#include <QStringList>
#include <optional>

// Where backups go on a backup drive, and the rules for backup destinations.
namespace BackupTo {

// Backups go inside one folder of the backup drive, or keep the working
// drive's own folders.
struct Place {
    enum class Case { inside, sameFolders };
    Case kind = Case::sameFolders;
    QString folder;  // for inside

    static Place inside(const QString& folder) { return {Case::inside, folder}; }
    static Place sameFolders() { return {Case::sameFolders, {}}; }
    // The folder of inside; "" for sameFolders.
    QString base() const { return kind == Case::inside ? folder : QString(); }
    bool operator==(const Place& o) const { return kind == o.kind && base() == o.base(); }
};

void to_json(Json&, const Place&);
void from_json(const Json&, Place&);

// Not empty, and no "/"-separated part empty or beginning with ".".
bool isPlainPath(const QString& path);

}  // namespace BackupTo
