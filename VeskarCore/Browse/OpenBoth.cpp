#include "VeskarCore/Browse/OpenBoth.h"
#include "VeskarCore/Browse/PlainText.h"

#include "VeskarCore/Drives/ReadOnlyFile.h"

#include <QDir>
#include <cmath>
#include <map>

namespace OpenBoth {

namespace {

// A folder itself, not a link to one.
bool isRealFolder(const QString& path) {
    const std::optional<ReadOnlyFile::Info> facts = ReadOnlyFile::info(path);
    return facts && facts->kind == ReadOnlyFile::Info::Kind::directory;
}

int nearest(double x) { return static_cast<int>(std::lround(x)); }

}  // namespace

QUrl directoryURL(const QString& path) {
    QString p = path;
    if (!p.endsWith(u'/')) p += u'/';
    return QUrl::fromLocalFile(p);
}

NearestFolder nearestFolder(const QString& mount, const QString& path) {
    QStringList parts = path.split(u'/', Qt::SkipEmptyParts);
    const qsizetype wanted = parts.size();
    for (;;) {
        const QString candidate = parts.isEmpty() ? mount : mount + u'/' + parts.join(u'/');
        if (isRealFolder(candidate)) return {directoryURL(candidate), parts.size() == wanted};
        if (parts.isEmpty()) return {directoryURL(mount), false};
        parts.removeLast();
    }
}

Windows windows(const Plan& plan) {
    Windows w;
    w.right = plan.folder;
    if (!plan.select.empty()) {
        // Group by parent folder; the largest group wins, ties go to the folder that sorts first.
        struct Group {
            QString folder;
            std::vector<QUrl> files;
        };
        std::map<QByteArray, Group> groups;  // keyed in plain text order of the folder path
        for (const QUrl& url : plan.select) {
            const QString parent =
                QDir::cleanPath(url.adjusted(QUrl::RemoveFilename | QUrl::StripTrailingSlash).toLocalFile());
            Group& g = groups[PlainText::key(parent)];
            g.folder = parent;
            g.files.push_back(url);
        }
        const Group* best = nullptr;
        for (const auto& [key, g] : groups) {  // ascending, so the first of equal size stays
            if (!best || g.files.size() > best->files.size()) best = &g;
        }
        w.left = Window{directoryURL(best->folder), best->files};
        w.leftOut = static_cast<int>(plan.select.size() - best->files.size());
    } else if (plan.leftFolder) {
        w.left = Window{*plan.leftFolder, {}};
    }
    return w;
}

Halves halves(const QRectF& visible, double primaryHeight) {
    const double minX = visible.x(), maxX = visible.x() + visible.width();
    const double minY = visible.y(), maxY = visible.y() + visible.height();
    const int top = nearest(primaryHeight - maxY), bottom = nearest(primaryHeight - minY);
    const int left = nearest(minX), right = nearest(maxX), middle = nearest(minX + visible.width() * 0.5);
    return {{left, top, middle, bottom}, {middle, top, right, bottom}};
}

}  // namespace OpenBoth
