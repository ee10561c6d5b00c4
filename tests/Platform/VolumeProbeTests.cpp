#include "Platform/Volumes.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <memory>
#include <cstring>
#include <sys/mount.h>

namespace {

// The mount of a shared test volume, read with no udev links (as on a
// computer without udev), so the identity comes from probing its device.
struct NoLinks {
    QTemporaryDir links;
    Platform::VolumeSources sources() const {
        Platform::VolumeSources s;
        s.devDisk = links.path();
        return s;
    }
};

// udev's links naming the device's UUID alone (the label unknown to them).
struct UuidLinkOnly : NoLinks {
    UuidLinkOnly(const QString& device, const QString& uuid) {
        ok = QDir(links.path()).mkpath("by-uuid") && QFile::link(device, links.filePath("by-uuid/" + uuid));
    }
    bool ok = false;
};

std::optional<Platform::MountEntry> mountOf(const QString& name) {
    const QString point = TestVolumes::mountPoint(name);
    if (point.isEmpty()) return std::nullopt;
    return Platform::mountAt(point);
}

// The device behind a mount, as the mount table names it.
QString deviceOf(const Platform::MountEntry& mount) { return mount.source; }

// blkid's cache pointed at a file of the test's own, naming one device.
class OwnBlkidCache {
public:
    OwnBlkidCache(const QString& device, const QByteArray& label,
                  const QByteArray& uuid = "cafe0000-0000-4000-8000-00000000cafe") {
        QFile f(dir_.filePath("blkid.tab"));
        f.open(QIODevice::WriteOnly);
        f.write("<device TIME=\"1700000000.0\" LABEL=\"" + label + "\" UUID=\"" + uuid + "\" TYPE=\"ext4\">" +
                QFile::encodeName(device) + "</device>\n");
        f.close();
        qputenv("BLKID_FILE", QFile::encodeName(f.fileName()));
    }
    ~OwnBlkidCache() { qunsetenv("BLKID_FILE"); }

private:
    QTemporaryDir dir_;
};

// A stand-in prober: says it is ready, then does `onRequest` (bash) for each request.
QString standIn(const QTemporaryDir& dir, const QByteArray& onRequest) {
    QFile f(dir.filePath("prober"));
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/bash\n"
            "printf '%s\\n' '{\"ready\":true}'\n"
            "while IFS= read -r line; do\n  " + onRequest + "\n"
            "done\n");
    f.close();
    f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return f.fileName();
}

// Runs a system tool; its output, or nothing when it failed.
std::optional<QByteArray> ran(const QString& program, const QStringList& arguments) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) return std::nullopt;
    return p.readAll();
}

}  // namespace

TEST(VolumeProbe, TheMediaReaderReadsEachFileSystemsIdentity) {
    struct Case {
        QString volume;
        QString uuid, label, type;
    } cases[] = {
        {TestVolumes::card, TestVolumes::cardUUID, "FAKE_CARD", "ext4"},
        {TestVolumes::exfat, TestVolumes::exfatUUID, "FAKE_EXFAT", "exfat"},
    };
    const NoLinks none;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.volume.toStdString());
        const std::optional<Platform::MountEntry> mount = mountOf(c.volume);
        if (!mount) GTEST_SKIP() << TestVolumes::skipReason(c.volume).toStdString();
        // The cache says otherwise: the answer is the device's own.
        const OwnBlkidCache cache(deviceOf(*mount), "FROM_CACHE");
        const Platform::VolumeIdentity identity = Platform::volumeIdentity(*mount, none.sources());
        EXPECT_EQ(identity.uuid, c.uuid);
        EXPECT_EQ(identity.label, c.label);
        EXPECT_EQ(identity.type, c.type);
    }
}

// The cache is asked for what udev's link does not give of the volume it names.
TEST(VolumeProbe, AProberThatFailsOrMisleadsLeavesTheCacheWithinItsLimit) {
    const std::optional<Platform::MountEntry> mount = mountOf(TestVolumes::card);
    if (!mount) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::card).toStdString();
    const OwnBlkidCache cache(deviceOf(*mount), "FROM_CACHE", TestVolumes::cardUUID.toUtf8());
    const struct Case {
        const char* what;
        QByteArray onRequest;
    } cases[] = {
        {"hangs", "exec sleep 600"},
        {"crashes", "kill -SEGV $$"},
        {"a control character in the label",
         R"(printf '%s\n' '{"volume":{"opened":true,"uuid":"1-2","label":"A\u0007B","type":"ext4"}}')"},
        {"a label longer than any file system's",
         R"(printf '{"volume":{"opened":true,"uuid":"1-2","type":"ext4","label":"%0300d"}}\n' 0)"},
        {"a UUID of other characters",
         R"(printf '%s\n' '{"volume":{"opened":true,"uuid":"../../x","label":"A","type":"ext4"}}')"},
        {"a type of other characters",
         R"(printf '%s\n' '{"volume":{"opened":true,"uuid":"1-2","label":"A","type":"Ext 4"}}')"},
        {"a device it could not open",
         R"(printf '%s\n' '{"volume":{"opened":false,"uuid":"","label":"","type":""}}')"},
        {"no answer of its kind", R"(printf '%s\n' '{"facts":null}')"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QTemporaryDir dir;
        const UuidLinkOnly link(deviceOf(*mount), TestVolumes::cardUUID);
        ASSERT_TRUE(link.ok);
        Platform::VolumeSources sources = link.sources();
        sources.prober = standIn(dir, c.onRequest);
        sources.probeSeconds = 1;
        const auto start = std::chrono::steady_clock::now();
        const Platform::VolumeIdentity identity = Platform::volumeIdentity(*mount, sources);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(identity.label, "FROM_CACHE");
        EXPECT_EQ(identity.uuid, TestVolumes::cardUUID);
        EXPECT_EQ(identity.type, "ext4");
        // The time limit and the helper's start, with room for a loaded computer.
        EXPECT_LT(seconds, 1 + 20);
    }
}

// udev names its links after the superblock's bytes (odd ones written \xHH),
// and blkid's cache keeps them as they were: both meet the rules the reader's
// answer meets. A label loses its control and format characters; a link's
// UUID of other characters counts as none, so the device is asked.
TEST(VolumeProbe, LinksAndTheCacheMeetTheReadersRules) {
    const std::optional<Platform::MountEntry> mount = mountOf(TestVolumes::card);
    if (!mount) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::card).toStdString();
    const QString device = deviceOf(*mount);
    {
        SCOPED_TRACE("udev's links");
        const NoLinks links;
        ASSERT_TRUE(QDir(links.links.path()).mkpath("by-uuid"));
        ASSERT_TRUE(QDir(links.links.path()).mkpath("by-label"));
        ASSERT_TRUE(QFile::link(device, links.links.filePath("by-uuid/1\\x7c2")));
        ASSERT_TRUE(QFile::link(device, links.links.filePath("by-label/A\\x0aB\\xe2\\x80\\xaeC\\x09D")));
        const Platform::VolumeIdentity identity = Platform::volumeIdentity(*mount, links.sources());
        EXPECT_EQ(identity.uuid, TestVolumes::cardUUID);
        EXPECT_EQ(identity.label, "ABCD");
    }
    {
        SCOPED_TRACE("blkid's cache");
        const OwnBlkidCache cache(device, "FROM\x01" "CACHE", TestVolumes::cardUUID.toUtf8());
        const QTemporaryDir dir;
        const UuidLinkOnly link(device, TestVolumes::cardUUID);
        ASSERT_TRUE(link.ok);
        Platform::VolumeSources sources = link.sources();
        sources.prober = standIn(dir, "kill -SEGV $$");
        const Platform::VolumeIdentity identity = Platform::volumeIdentity(*mount, sources);
        EXPECT_EQ(identity.uuid, TestVolumes::cardUUID);
        EXPECT_EQ(identity.label, "FROMCACHE");
    }
}

// A folder of a volume bound elsewhere is only part of it: it has no identity
// of its own and must not pass for the volume, whose UUID would then stand for
// two different sets of files.
TEST(VolumeProbe, AFolderBoundElsewhereIsNotTheVolume) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4, {.name = "FAKE_BOUND"});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    ASSERT_TRUE(QDir(volume.mountPoint()).mkpath("DCIM/100"));
    const QTemporaryDir dir;
    const QString bound = QDir(dir.path()).canonicalPath() + "/FAKE_PART";
    ASSERT_TRUE(QDir().mkpath(bound));
    const QByteArray target = QFile::encodeName(bound);
    ASSERT_EQ(::mount(QFile::encodeName(volume.mountPoint() + "/DCIM/100").constData(), target.constData(), nullptr,
                      MS_BIND, nullptr),
              0)
        << std::strerror(errno);
    const std::unique_ptr<const char, void (*)(const char*)> unbind(target.constData(),
                                                                    [](const char* at) { ::umount2(at, MNT_DETACH); });
    const std::optional<Platform::MountEntry> whole = Platform::mountAt(volume.mountPoint());
    const std::optional<Platform::MountEntry> part = Platform::mountAt(bound);
    ASSERT_TRUE(whole && part);
    EXPECT_EQ(part->root, "/DCIM/100");
    EXPECT_NE(Platform::volumeIdentity(*whole).uuid, "");
    const Platform::VolumeIdentity identity = Platform::volumeIdentity(*part);
    EXPECT_EQ(identity.uuid, "");
    EXPECT_EQ(identity.label, "");
}

// A card reader or loop device is reused for each volume put in it, and
// blkid's cache is keyed by the device node: what it holds of the node may be
// the volume that was there before. Here the cache is written by blkid itself
// for one volume, another is made on the same loop device, and its probe
// fails: the old volume's UUID and label never pass for the new one's, and
// the cache's answer is taken only once udev's link names the same UUID.
TEST(VolumeProbe, BlkidsCacheOfAReusedDeviceNeverNamesTheVolumeBefore) {
    const QString before = "0b0e0f00-1111-4222-8333-444455556666";
    const QString now = "0a0a0a0a-7777-4888-9999-aaaabbbbcccc";
    TestVolumes::Volume volume(TestVolumes::Volume::Type::ext4, {.name = "FAKE_BEFORE", .uuid = before});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    const QString device = volume.device();
    const QTemporaryDir cacheDir;
    const QString cacheFile = cacheDir.filePath("blkid.tab");
    ASSERT_TRUE(ran("blkid", {"-c", cacheFile, device}));
    QFile written(cacheFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    ASSERT_TRUE(written.readAll().contains(before.toUtf8())) << "blkid wrote no cache entry";
    qputenv("BLKID_FILE", QFile::encodeName(cacheFile));
    struct Unset {
        ~Unset() { qunsetenv("BLKID_FILE"); }
    } unset;

    // Another volume on the same device node.
    ASSERT_TRUE(volume.unmount());
    ASSERT_TRUE(ran("mkfs.ext4", {"-q", "-F", "-L", "FAKE_NOW", "-U", now, device}));
    ASSERT_TRUE(volume.remount());
    const std::optional<Platform::MountEntry> mount = Platform::mountAt(volume.mountPoint());
    ASSERT_TRUE(mount);
    ASSERT_EQ(mount->source, device);

    const QTemporaryDir dir;
    const QString failing = standIn(dir, "kill -SEGV $$");
    const auto identityWith = [&](const NoLinks& links, const QString& prober) {
        Platform::VolumeSources sources = links.sources();
        sources.prober = prober;
        return Platform::volumeIdentity(*mount, sources);
    };
    {
        SCOPED_TRACE("probed");
        const Platform::VolumeIdentity identity = identityWith(NoLinks(), {});
        EXPECT_EQ(identity.uuid.toStdString(), now.toStdString());
        EXPECT_EQ(identity.label.toStdString(), "FAKE_NOW");
    }
    {
        SCOPED_TRACE("the probe failed, no udev links");
        const Platform::VolumeIdentity identity = identityWith(NoLinks(), failing);
        EXPECT_EQ(identity.uuid.toStdString(), "") << "the volume before's UUID was taken for this one's";
        EXPECT_EQ(identity.label.toStdString(), "");
    }
    // udev's link names the volume's UUID, not its label: the cache fills the label in only when it is of this volume.
    const UuidLinkOnly uuidOnly(device, now);
    ASSERT_TRUE(uuidOnly.ok);
    {
        SCOPED_TRACE("the probe failed, the cache of the volume before");
        const Platform::VolumeIdentity identity = identityWith(uuidOnly, failing);
        EXPECT_EQ(identity.uuid.toStdString(), now.toStdString());
        EXPECT_EQ(identity.label.toStdString(), "") << "the volume before's label was taken for this one's";
    }
    {
        SCOPED_TRACE("the probe failed, the cache of this volume");
        ASSERT_TRUE(ran("blkid", {"-c", cacheFile, device}));
        const Platform::VolumeIdentity identity = identityWith(uuidOnly, failing);
        EXPECT_EQ(identity.uuid.toStdString(), now.toStdString());
        EXPECT_EQ(identity.label.toStdString(), "FAKE_NOW");
        EXPECT_EQ(identity.type.toStdString(), "ext4");
    }
}
