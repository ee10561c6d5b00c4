/*
 * Reads folders and entry kinds through ReadOnlyFile and handles "/"-separated paths as plain
 * text. A listing failure is logged and becomes an empty list, so callers can't tell an unreadable
 * folder from an empty one. spelledOnDrive joins the two halves: it walks a path from the mount
 * point and corrects each part from the listing of the folder above it.
 */
#include "VeskarCore/Shoots/ShootListing.h"

#include "Common/Log.h"
#include "Common/Text.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Shoots/ShootsLog.h"

namespace ShootListing {

QStringList names(const QString& folder) {
    try {
        return ReadOnlyFile::list(folder);
    } catch (const std::exception&) {
        Log::missed(shootsLog(), QStringLiteral("listing ") + folder);
        return {};
    }
}

QStringList visibleSorted(const QString& folder) {
    QStringList out;
    for (const QString& n : names(folder))
        if (!n.startsWith(u'.')) out << n;
    Text::sortPlain(out);
    return out;
}

bool isDirectory(const QString& path) {
    const auto info = ReadOnlyFile::info(path);
    return info && info->kind == ReadOnlyFile::Info::Kind::directory;
}

bool exists(const QString& path) { return ReadOnlyFile::info(path).has_value(); }

// The first hit wins, so when two names differ only in case the order of the list decides;
// spelledOnDrive sorts its folders first for that reason.
std::optional<QString> matching(const QString& name, const QStringList& names) {
    for (const QString& n : names)
        if (Text::sameIgnoringCase(n, name)) return n;
    return std::nullopt;
}

QString spelledOnDrive(const QString& mountPoint, const QString& path) {
    QStringList parts = path.split(u'/');
    QString at = mountPoint;
    for (QString& part : parts) {
        // An empty part, as in "a//b", ends the walk, and what follows keeps its spelling.
        if (part.isEmpty()) break;
        // Asked by the listing, not by the name: a drive that finds names
        // whatever their case (exFAT) answers for another spelling too.
        const QStringList entries = names(at);
        // With "Acme" on the drive, "acme/New" becomes "Acme/New": the first part takes the listed
        // spelling, and "New", not being there, ends the walk unchanged.
        if (!entries.contains(part) || !isDirectory(at + u'/' + part)) {
            QStringList folders;
            for (const QString& n : entries)
                if (isDirectory(at + u'/' + n)) folders << n;
            Text::sortPlain(folders);
            // Without a match, a part that still answers as a directory is kept as written and the
            // walk goes on below it.
            if (const auto found = matching(part, folders)) part = *found;
            else if (!isDirectory(at + u'/' + part)) break;
        }
        at += u'/' + part;
    }
    return parts.join(u'/');
}

QString join(const QString& parent, const QString& name) {
    if (parent.isEmpty()) return name;
    if (name.isEmpty()) return parent;
    return parent + u'/' + name;
}

QStringList pieces(const QString& path) { return path.split(u'/', Qt::SkipEmptyParts); }

bool within(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder + u'/');
}

QString lastComponent(const QString& path) {
    const QStringList p = pieces(path);
    return p.isEmpty() ? QString() : p.last();
}

QString parentPath(const QString& path) {
    // A trailing slash counts here but not in lastComponent: "a/b/" has the parent "a/b" and the
    // last component "b".
    const qsizetype slash = path.lastIndexOf(u'/');
    return slash < 0 ? QString() : path.left(slash);
}

QString quoted(const QString& name) { return QStringLiteral("\u201C") + name + QStringLiteral("\u201D"); }

}  // namespace ShootListing
