#include "VeskarCore/Files/HeldVolume.h"

#include <QFile>
#include <QLoggingCategory>

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcHeldVolume, "veskar.files.walk")

// As opendir opens a folder.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC;

int openBeneath(int top, const char* rel) {
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
    return static_cast<int>(::syscall(SYS_openat2, top, rel, &how, sizeof how));
}

}  // namespace

HeldVolume::HeldVolume(const QString& mountPoint, Opener opener)
    : mountPoint_(mountPoint), hold_(mountPoint), opener_(opener ? std::move(opener) : Opener(openBeneath)) {
    top_ = SafeFiles::Fd(::open(QFile::encodeName(mountPoint).constData(), kFolderFlags));
    if (!top_.ok()) throw ReadOnlyFile::ReadError::cannotOpen(mountPoint, errno);
}

SafeFiles::Fd HeldVolume::openBelow(const QString& rel, const QString& path) const {
    if (!byPath_) {
        SafeFiles::Fd fd(opener_(top_.get(), QFile::encodeName(rel).constData()));
        if (fd.ok() || errno != ENOSYS) return fd;
        byPath_ = true;
        qCWarning(lcHeldVolume).noquote() << "this kernel cannot open a folder beneath another (no openat2):"
                                          << "the folders of" << mountPoint_ << "are opened by their paths";
    }
    return SafeFiles::Fd(::open(QFile::encodeName(path).constData(), kFolderFlags));
}

HeldVolume::Folder HeldVolume::read(const QString& rel,
                                    const std::function<bool(const QString& name)>& wanted) const {
    const QString path = rel.isEmpty() ? mountPoint_ : mountPoint_ + QLatin1Char('/') + rel;
    SafeFiles::Fd below;
    if (!rel.isEmpty()) {
        below = openBelow(rel, path);
        if (!below.ok()) throw ReadOnlyFile::ReadError::cannotOpen(path, errno);
    }
    const int folder = rel.isEmpty() ? top_.get() : below.get();
    Folder out;
    out.names = ReadOnlyFile::list(folder, path, &out.notText);
    out.facts.reserve(static_cast<size_t>(out.names.size()));
    const qsizetype pathBytes = QFile::encodeName(path).size() + 1;
    for (const QString& name : out.names) {
        // The path walk's limit: an entry whose path the system would refuse is
        // not looked at, as ReadOnlyFile::info on that path would see nothing.
        if (!wanted(name) || pathBytes + QFile::encodeName(name).size() >= PATH_MAX) out.facts.emplace_back();
        else out.facts.push_back(ReadOnlyFile::info(folder, name));
    }
    return out;
}
