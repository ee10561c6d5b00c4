#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// What the card view shows for a group: one row per file, except that a raw
// photo and the JPEG-like photo of the same name, which cameras write side by
// side, share one row. Rows are built on demand (Check1Result::rows) and never
// stored.
struct Check1Result::Row {
    QString name;       // the file name, or for a pair "<raw name> + <JPEG-like extension>"
    QStringList paths;  // one card path, or for a pair the raw file's then the JPEG-like file's; never empty
    int64_t size = 0;   // bytes; the sum of both for a pair
    Date capture;       // for a pair the earlier of the two
    Status status = Status::red;
    std::optional<QString> note;  // beside a row that is not green
    QStringList matches;          // where copies were found; raw file's first for a pair

    QString id() const { return paths.value(0); }
    bool operator==(const Row&) const = default;
};

namespace Check1Rows {

// Raw photo extensions and the JPEG-like ones a camera writes beside them,
// upper case.
bool isRaw(const QString& upperExtension);
bool isJpegLike(const QString& upperExtension);

}  // namespace Check1Rows
