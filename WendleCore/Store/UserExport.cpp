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
    const QByteArray temp = "." + finalName + ".part-" + PasswordSeal::randomBytes(6).toHex();
    SafeFiles::Fd fd(::openat(folder.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
    if (!fd.ok()) fail(errno);
    int e = SafeFiles::writeAll(fd.get(), bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (e == 0 && ::fsync(fd.get()) != 0) e = errno;
    if (const int c = fd.reset(); e == 0) e = c;
    if (e == 0) e = SafeFiles::renameNoReplace(folder.get(), temp.constData(), folder.get(), finalName.constData());
    if (e != 0) {
        ::unlinkat(folder.get(), temp.constData(), 0);
        if (e == EEXIST) throw Problem(Problem::Kind::alreadyThere);
        fail(e);
    }
    SafeFiles::syncFolder(folder.get());
}

}  // namespace wendle::UserExport
