#include "Support/TestVolumes.h"

#include "Platform/Volumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUuid>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <poll.h>
#include <sys/mount.h>
#include <sys/syscall.h>
#include <fcntl.h>
#include <unistd.h>

namespace TestVolumes {

namespace {

struct Entry {
    QString mountPoint;
    QString reason;
};

// The setup script's status lines: NAME, a tab, then the mount point or "!" and a reason.
// "*" stands for every volume.
Entry lookUp(const QString& name) {
    if (folder().isEmpty()) return {{}, "VESKAR_TEST_VOLUMES is not set: run the tests through ctest"};
    QFile status(folder() + "/status");
    if (!status.open(QIODevice::ReadOnly)) {
        return {{}, "the test volumes were not made (no " + status.fileName() + "): run the tests through ctest"};
    }
    for (const QByteArray& raw : status.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw);
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0) continue;
        const QString which = line.left(tab);
        const QString value = line.mid(tab + 1);
        if (which != name && which != u"*") continue;
        if (value.startsWith(u'!')) return {{}, name + ": " + value.mid(1)};
        return {value, {}};
    }
    return {{}, name + " is not one of the test volumes"};
}

struct Run {
    bool ok = false;
    QString output;
};

Run run(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForStarted(10000)) return {false, program + " could not be started (is it installed?)"};
    p.waitForFinished(120000);
    const QString out = QString::fromLocal8Bit(p.readAll()).trimmed();
    return {p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0, out};
}

// A FUSE daemon closes its device only after its mount is gone: until it has
// ended, the loop device stays attached and its image busy.
void waitUntilEnded(int pid) {
    if (pid <= 0) return;
    const int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd < 0) return;  // already gone
    pollfd ended{fd, POLLIN, 0};
    if (poll(&ended, 1, 60000) != 1) std::fprintf(stderr, "the FUSE daemon %d did not end after its unmount\n", pid);
    close(fd);
}

bool backs(const QString& device, const QString& image) {
    QFile backing("/sys/block/" + QFileInfo(device).fileName() + "/loop/backing_file");
    if (!backing.open(QIODevice::ReadOnly)) return false;
    return QString::fromUtf8(backing.readAll()).trimmed() == image;
}

// Detaching a loop device that someone else has open at that moment only marks
// it to be cleared at its last close, so this waits until it no longer backs
// onto the image, and tries again while detaching fails.
void detach(const QString& device, const QString& image) {
    bool detached = run("losetup", {"-d", device}).ok;
    for (int attempt = 0; attempt < 600 && backs(device, image); ++attempt) {
        if (!detached) detached = run("losetup", {"-d", device}).ok;
        usleep(50000);
    }
    if (backs(device, image)) std::fprintf(stderr, "%s still backs onto %s\n", qPrintable(device), qPrintable(image));
}

QString uniqueFolderIn(const QString& parent, const QString& stem) {
    QDir().mkpath(parent);
    QByteArray pattern = QFile::encodeName(parent + "/" + stem + "-XXXXXX");
    if (!mkdtemp(pattern.data())) return {};
    return QFile::decodeName(pattern);
}

QString testName() {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    QString name = t ? QString("%1.%2").arg(t->test_suite_name(), t->name()) : QStringLiteral("test");
    name.replace(u'/', u'_');
    return name;
}

// Makes the file system of the type in the image.
Run makeFileSystem(Volume::Type type, const QString& image, const Volume::Options& options) {
    const QString uuid = options.uuid.isEmpty() ? QUuid::createUuid().toString(QUuid::WithoutBraces) : options.uuid;
    switch (type) {
    case Volume::Type::ext4: return run("mkfs.ext4", {"-q", "-F", "-L", options.name.left(16), "-U", uuid, image});
    case Volume::Type::btrfs: {
        // mkfs.btrfs first asks every loop device whether it holds the image;
        // one a test beside this one lets go of meanwhile answers "No such
        // device or address" and fails the check. Asked again, it is gone.
        Run made;
        for (int attempt = 0; attempt < 5; ++attempt) {
            made = run("mkfs.btrfs", {"-q", "-f", "--mixed", "-L", options.name.left(255), "-U", uuid, image});
            if (made.ok || !made.output.contains("cannot check mount status")) break;
        }
        return made;
    }
    case Volume::Type::exfat: return run("mkfs.exfat", {"-L", options.name.left(11), image});
    case Volume::Type::tmpfs: break;
    }
    return {false, "no image for tmpfs"};
}

// Mounts the loop device of an image of the type at the point.
Run mountDevice(Volume::Type type, const QString& device, const QString& point) {
    if (type == Volume::Type::exfat) return run("mount.exfat-fuse", {device, point});
    return run("mount", {"-t", type == Volume::Type::btrfs ? "btrfs" : "ext4", device, point});
}

}  // namespace

QString folder() { return QString::fromLocal8Bit(qgetenv("VESKAR_TEST_VOLUMES")); }

QString volumesFolder() { return folder().isEmpty() ? QString() : folder() + "/volumes"; }

QString mountPoint(const QString& name) { return lookUp(name).mountPoint; }

QString skipReason(const QString& name) { return lookUp(name).reason; }

QString privateFolder(const QString& name) {
    const QString top = mountPoint(name);
    if (top.isEmpty()) return {};
    return uniqueFolderIn(top + "/tests", testName());
}

Volume::Volume(Type type, Options options) : type_(type) {
    if (geteuid() != 0) {
        reason_ = QString("mounting a test volume needs root (running as uid %1)").arg(geteuid());
        return;
    }
    const QString parent = folder().isEmpty() || !QDir(folder()).exists() ? QDir::tempPath() : folder() + "/private";
    // Named after the process first: the shared volumes' clean-up leaves the
    // private volumes of a test program that still runs alone.
    work_ = uniqueFolderIn(parent, QString::number(getpid()) + u'-' + testName());
    if (work_.isEmpty()) {
        reason_ = "cannot make a folder in " + parent;
        return;
    }
    point_ = options.at.isEmpty() ? work_ + "/" + options.name : options.at;
    const QString& point = point_;
    if (!QDir(point).exists()) {
        madeAt_ = !options.at.isEmpty();
        if (!QDir().mkpath(point)) {
            reason_ = "cannot make the mount point " + point;
            return;
        }
    }
    const QString size = QString::number(options.sizeMiB) + "M";

    if (type == Type::tmpfs) {
        const Run m = run("mount", {"-t", "tmpfs", "-o", "size=" + size + ",mode=0755", "tmpfs", point});
        if (!m.ok) {
            reason_ = "mounting tmpfs was refused: " + m.output;
            return;
        }
    } else {
        image_ = (options.imageIn.isEmpty() ? work_ : options.imageIn) + "/volume.img";
        QFile img(image_);
        if (!img.open(QIODevice::WriteOnly) || !img.resize(qint64(options.sizeMiB) << 20)) {
            reason_ = "cannot make the image " + image_;
            return;
        }
        img.close();
        const Run made = makeFileSystem(type, image_, options);
        if (!made.ok) {
            reason_ = "making the file system failed: " + made.output;
            return;
        }
        const Run loop = run("losetup", {"--find", "--show", image_});
        if (!loop.ok) {
            reason_ = "no loop device for the image: " + loop.output;
            return;
        }
        device_ = loop.output;
        const Run m = mountDevice(type, device_, point);
        if (!m.ok) {
            reason_ = (type != Type::exfat ? "mounting was refused: " : "mounting through FUSE was refused: ") + m.output;
            return;
        }
    }
    mounted_ = true;
    mountPoint_ = point;
}

bool Volume::unmount() {
    if (!mounted_) return true;
    const int daemon = fuseDaemon();
    // Every test program watching drives sees a FAKE volume appear and may be
    // reading it at this moment: the volume is busy until it has let go.
    // A test's own eject may have unmounted it already: then there is nothing to wait for.
    // The mount table holds the point as the kernel resolved it.
    const QString resolved = QFileInfo(mountPoint_).canonicalFilePath();
    const QString inTable = resolved.isEmpty() ? mountPoint_ : resolved;
    Run last;
    for (int attempt = 0; attempt < 300 && mounted_; ++attempt) {
        if (!Platform::mountAt(inTable)) {
            mounted_ = false;
            break;
        }
        last = run("umount", {mountPoint_});
        if (last.ok) {
            mounted_ = false;
        } else {
            usleep(100000);
        }
    }
    if (mounted_) std::fprintf(stderr, "unmounting %s failed: %s\n", qPrintable(mountPoint_), qPrintable(last.output));
    if (!mounted_) waitUntilEnded(daemon);
    return !mounted_;
}

bool Volume::remount(const QString& at) {
    if (type_ == Type::tmpfs || device_.isEmpty()) return false;
    const QString was = mountPoint_.isEmpty() ? point_ : mountPoint_;
    // A dead FUSE mount stays in the table until it is taken away.
    run("umount", {"-l", was});
    const QString point = at.isEmpty() ? was : at;
    if (!QDir().mkpath(point)) return false;
    // The old daemon may hold the device for a moment after its mount went away.
    Run m;
    for (int attempt = 0; attempt < 50; ++attempt) {
        m = mountDevice(type_, device_, point);
        if (m.ok) {
            mounted_ = true;
            mountPoint_ = point;
            return true;
        }
        usleep(100000);
    }
    reason_ = "mounting " + device_ + " again at " + point + " was refused: " + m.output;
    std::fprintf(stderr, "%s\n", qPrintable(reason_));
    return false;
}

int Volume::fuseDaemon() const {
    if (type_ != Type::exfat || device_.isEmpty()) return -1;
    for (const QString& entry : QDir("/proc").entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int pid = entry.toInt(&number);
        if (!number) continue;
        QFile cmdline("/proc/" + entry + "/cmdline");
        if (!cmdline.open(QIODevice::ReadOnly)) continue;
        const QList<QByteArray> args = cmdline.readAll().split('\0');
        if (args.isEmpty() || !args[0].endsWith("exfat-fuse")) continue;
        if (args.contains(device_.toLocal8Bit()) && args.contains(point_.toLocal8Bit())) return pid;
    }
    return -1;
}

Volume::~Volume() {
    if (mounted_ && !unmount()) run("umount", {"-l", mountPoint_});
    if (!device_.isEmpty()) detach(device_, QFileInfo(image_).canonicalFilePath());
    if (!mounted_ && (madeAt_ || point_.startsWith(work_ + "/"))) QDir().rmdir(point_);
    if (!image_.isEmpty()) QFile::remove(image_);
    if (!work_.isEmpty()) {
        // Only what this object made; never a recursive removal that could reach into a mount.
        QDir().rmdir(work_);
    }
}

void fill(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_GE(fd, 0);
    const std::string chunk(65536, 'f');
    while (::write(fd, chunk.data(), chunk.size()) > 0) {
    }
    for (int small = 0; small < 64; ++small)
        if (::write(fd, chunk.data(), 1) <= 0) break;
    ::close(fd);
}

bool makeSubvolume(const QString& path) {
    QProcess made;
    made.start("btrfs", {"subvolume", "create", path});
    if (made.waitForFinished(30000) && made.exitStatus() == QProcess::NormalExit && made.exitCode() == 0) return true;
    ADD_FAILURE() << "btrfs subvolume create " << path.toStdString() << ": "
                  << made.readAllStandardError().toStdString();
    return false;
}

BoundFolder::BoundFolder(const QString& folder, const QString& over) : over_(over) {
    bound_ = ::mount(QFile::encodeName(folder).constData(), QFile::encodeName(over).constData(), nullptr, MS_BIND,
                     nullptr) == 0;
    if (!bound_) ADD_FAILURE() << "binding " << folder.toStdString() << " over " << over.toStdString() << " was refused";
}

BoundFolder::~BoundFolder() {
    if (bound_) ::umount2(QFile::encodeName(over_).constData(), MNT_DETACH);
}

}  // namespace TestVolumes
