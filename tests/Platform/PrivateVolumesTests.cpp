#include "Platform/Volumes.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <sys/mount.h>

using Volume = TestVolumes::Volume;

// The private volumes other tests rely on: each mounts with the file system it
// names, can be unmounted mid-test, and leaves nothing behind.
TEST(PrivateTestVolumes, MountUnmountAndLeaveNothingBehind) {
    const struct { Volume::Type type; const char* mountType; } cases[] = {
        {Volume::Type::tmpfs, "tmpfs"}, {Volume::Type::ext4, "ext4"}, {Volume::Type::exfat, "fuseblk"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mountType);
        QString point, device, work;
        {
            Volume v(c.type, {.name = "FAKE_ONE", .sizeMiB = 8});
            if (!v.ok()) GTEST_SKIP() << v.skipReason().toStdString();
            point = v.mountPoint();
            device = v.device();
            work = QFileInfo(point).path();
            EXPECT_EQ(QFileInfo(point).fileName(), "FAKE_ONE");
            const auto mount = Platform::mountAt(point);
            ASSERT_TRUE(mount);
            EXPECT_EQ(mount->type, c.mountType);
            EXPECT_EQ(device.isEmpty(), c.type == Volume::Type::tmpfs);
            QFile f(point + "/a.txt");
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("x");
            f.close();
            ASSERT_TRUE(v.unmount());
            EXPECT_FALSE(Platform::mountAt(point));
        }
        EXPECT_FALSE(QFileInfo::exists(work)) << work.toStdString();
        if (!device.isEmpty()) {
            // Tests running beside this one may attach the freed loop device at once,
            // so the device only counts as ours while it still points into our folder.
            QFile backing("/sys/block/" + QFileInfo(device).fileName() + "/loop/backing_file");
            const QString backedBy = backing.open(QIODevice::ReadOnly) ? QString::fromUtf8(backing.readAll()).trimmed() : QString();
            EXPECT_FALSE(!backedBy.isEmpty() && backedBy.startsWith(work + "/"))
                << device.toStdString() << " is still attached to " << backedBy.toStdString();
        }
    }
}

// A volume the code under test unmounted itself (an eject): unmounting it
// again finds it gone at once, and it still leaves nothing behind.
TEST(PrivateTestVolumes, AVolumeEjectedElsewhereIsGoneAlready) {
    for (const Volume::Type type : {Volume::Type::tmpfs, Volume::Type::ext4, Volume::Type::exfat}) {
        SCOPED_TRACE(static_cast<int>(type));
        QString work;
        {
            Volume v(type, {.name = "FAKE_EJECTED", .sizeMiB = 8});
            if (!v.ok()) GTEST_SKIP() << v.skipReason().toStdString();
            work = QFileInfo(v.mountPoint()).path();
            ASSERT_EQ(::umount2(v.mountPoint().toLocal8Bit().constData(), 0), 0) << std::strerror(errno);
            EXPECT_TRUE(v.unmount());
        }
        EXPECT_FALSE(QFileInfo::exists(work)) << work.toStdString();
    }
}
