/*
 * Sorts error numbers that can come from a name the file system won't take, words the refusal, and
 * tests whether a folder still answers a listing. reason() doesn't check its error number against
 * mayBe(): any value but ENAMETOOLONG is explained from the name's characters alone.
 */
#include "VeskarCore/Files/RefusedName.h"

#include <QStringList>
#include <cerrno>
#include <dirent.h>
#include <unistd.h>

namespace RefusedName {

namespace {

// The characters FAT and exFAT never allow in a name, that the name has, as a
// sentence lists them.
QString forbiddenIn(const QString& name) {
    static const QString forbidden = QStringLiteral("\"*:<>?\\|");
    QStringList found;
    bool control = false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20) control = true;
        else if (forbidden.contains(c) && !found.contains(QString(c))) found << QString(c);
    }
    for (QString& c : found) c = QStringLiteral("\u201c") + c + QStringLiteral("\u201d");
    if (control) found << QStringLiteral("control characters");
    // No finds give an empty text, which reason() takes as "nothing forbidden"; for "a:b?c:" the
    // result is “:” or “?”, each character once, in order of first appearance.
    if (found.size() < 2) return found.value(0);
    const QString last = found.takeLast();
    return found.join(QStringLiteral(", ")) + QStringLiteral(" or ") + last;
}

}  // namespace

bool mayBe(int e) { return e == ENOENT || e == EINVAL || e == EILSEQ || e == ENAMETOOLONG; }

QString reason(int e, const QString& name, const QString& drive) {
    if (e == ENAMETOOLONG) return QStringLiteral("has a name too long for %1.").arg(drive);
    if (const QString chars = forbiddenIn(name); !chars.isEmpty())
        return QStringLiteral("has a name %1 can't hold: it doesn't allow %2 in names.").arg(drive, chars);
    return QStringLiteral("has a name %1 can't hold.").arg(drive);
}

bool listsAndCloses(int fd) {
    if (fd < 0) return false;
    DIR* listing = ::fdopendir(fd);
    // A failed fdopendir leaves the descriptor with us; after a success closedir closes it.
    if (!listing) {
        ::close(fd);
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart, so it
    // is cleared first and read before closedir can change it.
    errno = 0;
    const bool listed = ::readdir(listing) != nullptr || errno == 0;
    ::closedir(listing);
    return listed;
}

}  // namespace RefusedName
