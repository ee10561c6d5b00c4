#pragma once
#include "VeskarModel/Backups/BackupRunner.h"

#include <QString>
#include <vector>

// The words of a queued backup that waits until folders may be made on its
// backup drive: the progress window's row and the drive pages' banners.
namespace BackupWaitingWords {

// The drive's name opens it: as the runner names it opening a sentence.
inline QString title(const QString& driveName, const std::vector<QString>& folders) {
    return driveName + QStringLiteral(" doesn't have ") + BackupRunner::foldersText(folders) + QStringLiteral(" yet.");
}

inline QString detail(const QString& label, size_t folders) {
    return QStringLiteral("Backing up ") + label + QStringLiteral(" waits until Veskar may make ") +
           (folders == 1 ? QStringLiteral("it") : QStringLiteral("these folders")) + QStringLiteral(" there.");
}

inline QString make(size_t folders) {
    return folders == 1 ? QStringLiteral("Make it") : QStringLiteral("Make them");
}

}  // namespace BackupWaitingWords
