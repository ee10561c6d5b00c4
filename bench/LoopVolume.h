#pragma once
// The copy benchmark's volumes: an ext4 volume on a loop device over an image,
// and the programs run to make it and take it down. Needs root.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <fcntl.h>
#include <unistd.h>

namespace CopyBench {

// Drops the cached pages of one file or device; false when it could not be opened.
inline bool dropPages(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    ::fdatasync(fd);
    const bool dropped = ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED) == 0;
    ::close(fd);
    return dropped;
}

inline bool run(const QString& program, const QStringList& args) { return QProcess::execute(program, args) == 0; }

inline QString output(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// An ext4 volume on a loop device over an image (direct I/O where the image's
// file system takes it), mounted for the life of the object.
struct LoopVolume {
    QString image, point, device;
    bool mounted = false;
    LoopVolume(const QString& imageFolder, const QString& pointFolder, const QString& name, int64_t bytes) {
        image = imageFolder + "/" + name + ".img";
        point = pointFolder + "/" + name;
        QDir().mkpath(point);
        QFile f(image);
        if (!f.open(QIODevice::WriteOnly) || !f.resize(bytes)) return;
        f.close();
        device = output("losetup", {"--find", "--show", "--direct-io=on", image});
        if (device.isEmpty()) device = output("losetup", {"--find", "--show", image});
        if (device.isEmpty()) return;
        if (!run("mkfs.ext4", {"-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0", device})) return;
        mounted = run("mount", {device, point});
    }
    ~LoopVolume() {
        if (mounted) run("umount", {point});
        if (!device.isEmpty()) run("losetup", {"-d", device});
        QDir().rmdir(point);
        QFile::remove(image);
    }
    // Whether the loop device really reads and writes its image with direct I/O.
    bool direct() const {
        QFile dio("/sys/block/" + device.section('/', -1) + "/loop/dio");
        return dio.open(QIODevice::ReadOnly) && dio.readAll().trimmed() == "1";
    }
    // Drops the cached pages of every file in the folder and of what holds the
    // volume, so the next read comes from the device.
    void dropCache(const QString& dir) const {
        ::sync();
        for (const QString& name : QDir(dir).entryList(QDir::Files)) dropPages(dir + "/" + name);
        dropPages(image);
        dropPages(device);
    }
};

}  // namespace CopyBench
