#pragma once
// Private to the drive scanner: the work a scan does on a camera card's files
// before they are written: judging them, then reading their capture times.

#include "VeskarCore/Catalog/Records.h"
#include "VeskarCore/Files/WorkContext.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <map>

class Catalog;

namespace DriveScanning {

// Small files (sidecars, catalogues) are read whole up to this size.
constexpr int64_t kSmallReadLimit = 0x800000;  // 8 MiB

struct CardWork {
    const QString& mountPoint;
    std::map<QString, FileRecord>& rows;  // new rows by path
    const QSet<QString>& unreadableFolders;
    const QSet<QString>& namesNotText;  // entries whose names are not UTF-8
    QSet<QString>& marks;
};

// Entries the walk could not read become rows that count, so that the card can
// never look fully copied.
void markUnreadable(const QStringList& skipped, const QString& uuid, CardWork& work);

// Sorts originals from proxies, sidecars and what does not count.
void judge(CardWork& work, Catalog& catalog, const WorkContext& context);

// Reads the capture time and camera of every counted row that lacks them,
// `parallelReads` at a time. Throws what a read throws, and WorkContext::Stopped.
void readCaptureTimes(CardWork& work, int parallelReads, const WorkContext& context);

}  // namespace DriveScanning
