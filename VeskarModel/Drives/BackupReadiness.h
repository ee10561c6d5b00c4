#pragma once
#include <QString>

// A backup drive's fingerprinting as the backup set-up sheet shows it: its
// line, and whether the drive is ready to take backups.
struct BackupReadiness {
    QString text;
    bool ready = false;
    bool operator==(const BackupReadiness&) const = default;
};
