#pragma once
// What the app model's benchmarks share: programs run for the setup, and the
// loop volumes they mount under the model's volume roots. Needs root.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace ModelBench {

// What the program printed; `ok` says whether it ran and exited with 0.
inline QString output(const QString& program, const QStringList& args, bool* ok = nullptr) {
    QProcess p;
    p.start(program, args);
    const bool good = p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!good)
        std::fprintf(stderr, "%s %s failed: %s\n", qPrintable(program), qPrintable(args.join(u' ')),
                     p.readAllStandardError().constData());
    if (ok) *ok = good;
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

inline bool run(const QString& program, const QStringList& args) {
    bool ok = false;
    output(program, args, &ok);
    return ok;
}

// An ext4 image of that size on a loop device (direct I/O where allowed),
// mounted at `point` and labelled with the point's last name.
struct Volume {
    QString image, point, device;
    bool mounted = false;
    Volume(const QString& work, const QString& point, int mib)
        : image(work + "/" + QFileInfo(point).fileName() + ".img"), point(point) {
        QDir().mkpath(point);
        if (!run("truncate", {"-s", QString::number(mib) + "M", image})) return;
        device = output("losetup", {"--find", "--show", "--direct-io=on", image});
        if (device.isEmpty()) device = output("losetup", {"--find", "--show", image});
        mounted = !device.isEmpty() &&
                  run("mkfs.ext4", {"-q", "-F", "-E", "lazy_itable_init=0,lazy_journal_init=0", "-L",
                                    QFileInfo(point).fileName(), device}) &&
                  run("mount", {device, point});
    }
    ~Volume() {
        if (mounted) run("umount", {point});
        if (!device.isEmpty()) run("losetup", {"-d", device});
    }
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;
    bool direct() const {
        QFile dio("/sys/block/" + device.section('/', -1) + "/loop/dio");
        return dio.open(QIODevice::ReadOnly) && dio.readAll().trimmed() == "1";
    }
    // Takes the volume away, as a card pulled after its eject.
    bool unmount() {
        mounted = mounted && !run("umount", {point});
        return !mounted;
    }
    // Mounts it again at its point, as a card plugged in.
    bool mount() {
        QDir().mkpath(point);
        mounted = mounted || run("mount", {device, point});
        return mounted;
    }
};

}  // namespace ModelBench
