/*
 * Handles files straight on disk, past the store, so tests can plant what it opens and inspect
 * what it leaves.
 */
#include "StoreFixture.h"

#include "../Board/BoardSample.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace StoreFiles {

QByteArray read(const QString& path) {
    QFile f(path);
    // A file that can't be opened reads as empty bytes, just like a file with nothing in it.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

void write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}

QStringList names(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

int mode(const QString& path) {
    struct stat st {};
    // lstat describes a link itself, not its target, so a dangling link still has a mode and still
    // counts as existing.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return -1;
    return static_cast<int>(st.st_mode & 07777);
}

bool exists(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

wendle::Board board(int n) {
    return wendle::Board(BoardSample::id(n), QStringLiteral("Board %1").arg(n), QStringLiteral("Client"),
                         wendle::LayoutKind::blank, Date::fromReference(790000000.25 + n));
}

}  // namespace StoreFiles
