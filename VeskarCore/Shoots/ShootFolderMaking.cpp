/*
 * Makes one directory and turns a failure into one of two exceptions. makeOne tries the system
 * call first and looks for the cause only once it has failed, so no check made beforehand can go
 * stale. Both exceptions carry the count text from madeSoFar.
 */
#include "VeskarCore/Shoots/ShootFolderMaking.h"

#include "VeskarCore/Files/RefusedName.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/FolderSystemError.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace ShootFolderMaking {

namespace {

// The folder the new one was to go in is still there and its file system lists it.
bool parentAnswers(const QString& absolutePath) {
    const QString parent = ShootListing::parentPath(absolutePath);
    return RefusedName::listsAndCloses(
        ::open(QFile::encodeName(parent).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
}

}  // namespace

QString madeSoFar(qsizetype madeBefore) {
    if (madeBefore <= 0) return {};
    return QStringLiteral(" Made so far: ") + QString::number(madeBefore) + QStringLiteral(" empty folder(s).");
}

void makeOne(const QString& absolutePath, const QString& drive, qsizetype madeBefore) {
    // mkdir makes the last component alone and fails when anything is already at the path; the
    // process's umask narrows the 0777.
    if (::mkdir(QFile::encodeName(absolutePath).constData(), 0777) == 0) return;
    // Kept at once, because opening the parent below can overwrite errno.
    const int e = errno;
    // The same error can come from a drive that has gone, so the name is blamed only while the
    // parent still lists.
    if (RefusedName::mayBe(e) && parentAnswers(absolutePath)) {
        const QString name = ShootListing::lastComponent(absolutePath);
        throw NewShoot::ShootError(NewShoot::ShootError::Kind::nameRefused,
                                   QStringLiteral("Not made: \u201c") + name + QStringLiteral("\u201d ") +
                                       RefusedName::reason(e, name, drive) + madeSoFar(madeBefore),
                                   absolutePath, madeBefore);
    }
    throw FolderSystemError(e, absolutePath, madeBefore, madeSoFar(madeBefore));
}

}  // namespace ShootFolderMaking
