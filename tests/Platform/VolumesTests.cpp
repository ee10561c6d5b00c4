/*
 * Feeds hand-written mount tables, a recorded sysfs tree and live tmpfs mounts to the Platform
 * functions and compares what comes back. The parsing, lookup and device tests read no system
 * state: a VolumeSources value points the code at files the test wrote. The MountWatcher tests do
 * mount a volume, and skip when that can't be done. Their callbacks run on the watcher's thread,
 * so the change counts are atomic or kept under a mutex, and each wait has a time limit.
 */
#include "Platform/Volumes.h"
#include "Support/LogCatcher.h"
#include "Support/RecordedSystem.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <poll.h>
#include <thread>

using Platform::BlockDeviceFacts;
using Platform::MountEntry;

TEST(MountTable, ParsesEntriesAndUnescapesFields) {
    // The optional fields before the lone dash vary in number: two on the second line (shared:5
    // master:1), none on the others. The type and source can therefore only be found by the dash,
    // and the line without one gives no entry.
    const QByteArray text =
        "27 1 254:0 / / rw,relatime - ext4 /dev/vda rw,discard\n"
        "47 27 7:2 / /media/me/FAKE_DRIVE\\0401 rw,relatime shared:5 master:1 - ext4 /dev/loop2 rw\n"
        "48 27 0:40 / /mnt/tab\\011and\\134slash rw - tmpfs tmpfs rw,size=16384k\n"
        "49 27 7:3 / /media/me/CARD rw,nosuid - fuseblk /dev/loop3 rw,user_id=0\n"
        "50 27 8:1 /photos /srv/bound rw - ext4 /dev/sda1 rw\n"
        "garbage line\n"
        "51 27 8:1 / /no/dash rw ext4 /dev/sda1 rw\n";
    const std::vector<MountEntry> entries = Platform::parseMountInfo(text);
    // Each expected entry holds mount point, root, type, source, major, minor, mount id and parent
    // id, so 47 27 7:2 ends up as 7, 2, 47, 27. An escape takes exactly three octal digits: \0401
    // is a space followed by the digit 1.
    const std::vector<MountEntry> expected{
        {"/", "/", "ext4", "/dev/vda", 254, 0, 27, 1},
        {"/media/me/FAKE_DRIVE 1", "/", "ext4", "/dev/loop2", 7, 2, 47, 27},
        {"/mnt/tab\tand\\slash", "/", "tmpfs", "tmpfs", 0, 40, 48, 27},
        {"/media/me/CARD", "/", "fuseblk", "/dev/loop3", 7, 3, 49, 27},
        {"/srv/bound", "/photos", "ext4", "/dev/sda1", 8, 1, 50, 27},
    };
    EXPECT_EQ(entries, expected);
    // Not an escape: a backslash not followed by three octal digits stays.
    EXPECT_EQ(Platform::unescapeMountField("a\\09b\\x"), "a\\09b\\x");
    // Escapes stand for bytes, not characters: \303\251 is C3 A9, the two UTF-8 bytes of one
    // letter. Decoding each escape to a character by itself would give two wrong letters.
    EXPECT_EQ(Platform::unescapeMountField("caf\\303\\251"), QString::fromUtf8("café"));
}

TEST(MountTable, MountAtTakesTheTopmostOfStackedMounts) {
    QTemporaryDir dir;
    QFile table(dir.filePath("mountinfo"));
    ASSERT_TRUE(table.open(QIODevice::WriteOnly));
    table.write("30 1 8:1 / /media/me/CARD rw - vfat /dev/sdb1 rw\n"
                "31 30 0:50 / /media/me/CARD rw - tmpfs tmpfs rw\n"
                "32 1 8:2 / /media/me/CARD2 rw - exfat /dev/sdb2 rw\n");
    // Closing flushes QFile's buffer; the lookup opens the file by name and would otherwise find
    // it short or empty.
    table.close();
    const Platform::VolumeSources sources{.mountInfo = table.fileName()};
    // Mount 31 has 30 as its parent and the same mount point, so tmpfs covers vfat. CARD2 shares
    // the prefix but is another mount point and must not match.
    const auto top = Platform::mountAt("/media/me/CARD", sources);
    ASSERT_TRUE(top);
    EXPECT_EQ(top->type, "tmpfs");
    // Only an exact mount point counts: neither a folder inside the volume nor the folder above it
    // finds the mount.
    EXPECT_FALSE(Platform::mountAt("/media/me/CARD/DCIM", sources));
    EXPECT_FALSE(Platform::mountAt("/media/me", sources));

    // A mount moved onto a busy point keeps its old place in the table, ahead
    // of the mount it covers: the topmost is the one nothing there sits on.
    ASSERT_TRUE(table.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Mount 49 names 50 as its parent, so it sits on 50 although it is listed first. Taking the
    // last matching line would answer tmpfs here, while following the parents gives vfat.
    table.write("49 50 8:1 / /media/me/CARD rw - vfat /dev/sdb1 rw\n"
                "50 28 0:44 / /media/me/CARD rw - tmpfs tmpfs rw\n"
                "28 1 254:0 / / rw - ext4 /dev/vda rw\n");
    table.close();
    const auto moved = Platform::mountAt("/media/me/CARD", sources);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->type, "vfat");
}

TEST(FileSystemNames, AsUsersKnowThem) {
    // The probed identity wins over the mount's type, which for fuseblk tells only how the volume
    // is mounted. With no identity the mount's type is used, and a type without a familiar name is
    // given back as it is, as with tmpfs.
    const struct { const char* mount; const char* identity; const char* name; } cases[] = {
        {"fuseblk", "exfat", "exFAT"}, {"exfat", "", "exFAT"}, {"vfat", "vfat", "FAT"},   {"ntfs3", "", "NTFS"},
        {"fuseblk", "ntfs", "NTFS"},   {"ext4", "ext4", "ext4"}, {"tmpfs", "", "tmpfs"}, {"fuseblk", "", "fuseblk"},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::fileSystemName(c.mount, c.identity), c.name) << c.mount;
    EXPECT_TRUE(Platform::isNetworkFileSystem("nfs4"));
    EXPECT_TRUE(Platform::isNetworkFileSystem("fuse.sshfs"));
    EXPECT_FALSE(Platform::isNetworkFileSystem("fuseblk"));
}

// The partition leads to its whole disk; sysfs pads vendor and model with spaces.
TEST(BlockDevices, FactsFromRecordedSysfsTrees) {
    TestVolumes::RecordedSystem t;
    t.typicalDisks();

    // 8:17 is a partition and 8:16 its whole disk, and both must give the same facts for sdb. A
    // vendor that is not there is nullopt, which differs from an empty string.
    const struct { uint32_t major, minor; BlockDeviceFacts facts; } cases[] = {
        {8, 17, {"sdb", "usb", true, true, "Generic", "STORAGE DEVICE"}},
        {8, 16, {"sdb", "usb", true, true, "Generic", "STORAGE DEVICE"}},
        {179, 1, {"mmcblk0", "mmc", false, false, std::nullopt, "SD64G"}},
        {7, 3, {"loop3", "loop", false, true, std::nullopt, std::nullopt}},
        {259, 1, {"nvme0n1", "nvme", false, false, std::nullopt, "Samsung SSD 980 PRO 1TB"}},
        {8, 1, {"sda", "ata", false, true, "ATA", "ST2000DM008-2FR1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.facts.disk.toStdString());
        const auto facts = Platform::blockDeviceFacts(c.major, c.minor, t.sources());
        ASSERT_TRUE(facts);
        EXPECT_EQ(*facts, c.facts);
    }
    // Major number 0 belongs to file systems without a block device, such as tmpfs, so there are
    // no facts to give.
    EXPECT_FALSE(Platform::blockDeviceFacts(0, 40, t.sources()));
}

// A USB device names itself: its vendor and model reach the drive's prompt,
// so they lose the control and format characters its firmware may send.
TEST(BlockDevices, AVendorAndModelLoseControlCharacters) {
    TestVolumes::RecordedSystem t;
    const QString usb = "pci0000:00/0000:00:14.0/usb3/3-1/3-1:1.0/host7/target7:0:0/7:0:0:0";
    t.disk(usb, "sdc", "8:32", "8:33", "1", "0");
    // Only the escape character itself and the line end go; the printable rest of the sequence,
    // [2J, stays.
    t.file("devices/" + usb + "/vendor", "Odd\x1b[2J\n");
    // The three bytes after Break are U+202E, a format character that reverses the direction of
    // text. The inner line break is removed without a space in its place, and the padding at the
    // end is trimmed.
    t.file("devices/" + usb + "/model", "Line\nBreak\xe2\x80\xae  \n");
    const auto facts = Platform::blockDeviceFacts(8, 33, t.sources());
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->vendor, QString("Odd[2J"));
    EXPECT_EQ(facts->model, QString("LineBreak"));
}

TEST(MountWatcher, NoticesAVolumeMountingAndGoing) {
    std::atomic<int> changes{0};
    Platform::MountWatcher watcher([&] { ++changes; });
    const auto waitFor = [&](int atLeast) {
        // Up to 600 rounds of 50 ms, 30 seconds in all. On a timeout the count so far is returned,
        // so the caller's comparison fails instead of the test hanging.
        for (int i = 0; i < 600 && changes < atLeast; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        return changes.load();
    };
    // The watcher looks from its making on: no wait for its thread.
    const int before = changes;
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    // One mount may be reported more than once, so the test asks for a higher count and not for an
    // exact one.
    EXPECT_GT(waitFor(before + 1), before);
    const int mounted = changes;
    ASSERT_TRUE(volume.unmount());
    EXPECT_GT(waitFor(mounted + 1), mounted);
}

// A wait on the table that fails (the kernel out of memory) is logged, and the
// table watched again: a volume mounted afterwards is still noticed.
TEST(MountWatcher, AFailedWaitIsLoggedAndTheTableWatchedAgain) {
    LogCatcher log;
    std::mutex lock;
    std::condition_variable told;
    int changes = 0;
    const auto waitFor = [&](int atLeast) {
        std::unique_lock held(lock);
        return told.wait_for(held, std::chrono::seconds(30), [&] { return changes >= atLeast; });
    };
    std::atomic<int> waits{0};
    // Declared after the mutex, the condition and the counters its callbacks use, so it is
    // destroyed before them.
    Platform::MountWatcher watcher(
        [&] {
            std::lock_guard held(lock);
            ++changes;
            told.notify_all();
        },
        {}, {},
        [&](pollfd& table, int timeoutMs) {
            // Only the first wait fails, in the way poll does it: -1 with errno set. Later calls
            // go to the real poll, so the mount further down is noticed through the live table.
            if (waits++ > 0) return ::poll(&table, 1, timeoutMs);
            errno = ENOMEM;
            return -1;
        });
    // Watched again, the table is looked at once for what changed meanwhile.
    ASSERT_TRUE(waitFor(1)) << "the watch ended with its first failed wait";
    EXPECT_TRUE(watcher.watching());
    // The warning must carry the system's text for ENOMEM and appear once, so a retry that kept
    // failing and logging would show here.
    EXPECT_EQ(log.count("veskar.volumes", QtWarningMsg, QString::fromUtf8(std::strerror(ENOMEM))), 1);

    int before = 0;
    {
        std::lock_guard held(lock);
        before = changes;
    }
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    EXPECT_TRUE(waitFor(before + 1)) << "a volume mounted after the failure went unnoticed";
}
