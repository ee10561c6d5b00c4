#include "WendleCore/Store/UserExport.h"

#include "Common/SafeFiles.h"
#include "WendleCore/Store/PasswordSeal.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace wendle::UserExport {

const char* Problem::what() const noexcept {
    return kind == Kind::notAPDF ? "the target is not a PDF file" : "a file already stands at the target";
}

namespace {

// The bytes written, synced and closed: 0, or the error number.
int writeSynced(int fd, const QByteArray& bytes) {
    SafeFiles::Fd file(fd);
    if (!file.ok()) return errno;
    int e = SafeFiles::writeAll(file.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (e == 0 && ::fsync(file.get()) != 0) e = errno;
    if (const int c = file.reset(); e == 0) e = c;
    return e;
}

// A drive that can neither give a name without replacing one nor link one
// (exFAT through FUSE, a network share): the file is made under its own name,
// only when none stands there, and taken away again when its write fails.
int writtenInPlace(int folder, const QByteArray& name, const QByteArray& bytes) {
    const int fd = ::openat(folder, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) return errno;
    const int e = writeSynced(fd, bytes);
    if (e != 0) ::unlinkat(folder, name.constData(), 0);
    return e;
}

}  // namespace

void savePDF(const QByteArray& bytes, const QUrl& target) {
    if (!target.isLocalFile()) throw Problem(Problem::Kind::notAPDF);
    const QString path = target.toLocalFile();
    const QString name = path.section(u'/', -1);
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0 || name.mid(dot + 1).toLower() != QLatin1String("pdf")) throw Problem(Problem::Kind::notAPDF);
    const QByteArray p = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) == 0) throw Problem(Problem::Kind::alreadyThere);

    const auto fail = [&](int e) { throw std::system_error(e, std::generic_category(), path.toStdString()); };
    const QString folderPath = QFileInfo(path).path();
    SafeFiles::Fd folder(::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.ok()) fail(errno);
    const QByteArray finalName = QFile::encodeName(name);
    // Short, so that a target named as long as a name may be leaves room for it.
    const QByteArray temp = ".export-" + PasswordSeal::randomBytes(6).toHex() + ".part";
    int e = writeSynced(
        ::openat(folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666), bytes);
    if (e == 0) e = SafeFiles::renameNoReplace(folder.get(), temp.constData(), folder.get(), finalName.constData());
    if (e != 0) ::unlinkat(folder.get(), temp.constData(), 0);
    if (SafeFiles::noHardLinks(e)) e = writtenInPlace(folder.get(), finalName, bytes);
    if (e == EEXIST) throw Problem(Problem::Kind::alreadyThere);
    if (e != 0) fail(e);
    SafeFiles::syncFolder(folder.get());
}

}  // namespace wendle::UserExport
