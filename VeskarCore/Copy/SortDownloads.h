#pragma once
#include <QSet>
#include <QString>

namespace SortDownloads {

// Lower-case extensions of downloads still in progress.
inline const QSet<QString>& unfinished() {
    static const QSet<QString> set{"crdownload", "download", "part", "partial", "opdownload", "tmp"};
    return set;
}

}  // namespace SortDownloads
