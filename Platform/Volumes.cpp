#include "Platform/Volumes.h"
#include "Platform/VolumeProbeLine.h"

#include "Common/HelperPool.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSet>

#include <algorithm>
#include <blkid/blkid.h>
#include <cerrno>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <poll.h>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <thread>
#include <unistd.h>

namespace Platform {

namespace {

QByteArray readAllOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return f.readAll();
}

std::optional<QString> readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString text = QString::fromUtf8(f.readAll()).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return text;
}

// What a device says of itself, from its firmware's bytes, without the
// control and format characters they may hold.
std::optional<QString> readName(const QString& path) {
    const std::optional<QString> text = readText(path);
    if (!text) return std::nullopt;
    const QString clean = VolumeProbeLine::cleanLabel(*text).trimmed();
    if (clean.isEmpty()) return std::nullopt;
    return clean;
}

std::optional<bool> readFlag(const QString& path) {
    const std::optional<QString> text = readText(path);
    if (!text) return std::nullopt;
    if (*text == u"1") return true;
    if (*text == u"0") return false;
    return std::nullopt;
}

// udev writes unusual bytes of link names as \xHH.
QString unescapeUdev(const QString& name) {
    QByteArray out;
    const QByteArray in = QFile::encodeName(name);
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == '\\' && i + 3 < in.size() && in[i + 1] == 'x') {
            bool ok = false;
            const int value = in.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out += static_cast<char>(value);
                i += 3;
                continue;
            }
        }
        out += in[i];
    }
    return QString::fromUtf8(out);
}

// The block device number behind a mount: the source's when it is a block
// device node (btrfs reports an anonymous number in the table), else the table's.
std::optional<dev_t> blockDeviceOf(const MountEntry& mount) {
    if (mount.source.startsWith(u"/dev/")) {
        struct stat st {};
        if (::stat(QFile::encodeName(mount.source).constData(), &st) == 0 && S_ISBLK(st.st_mode)) return st.st_rdev;
    }
    if (mount.major != 0) return makedev(mount.major, mount.minor);
    return std::nullopt;
}

// The name of the link in `folder` that points at the device, unescaped.
QString linkTo(const QString& folder, dev_t device) {
    const QDir dir(folder);
    for (const QString& name : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat st {};
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 && S_ISBLK(st.st_mode) &&
            st.st_rdev == device) {
            return unescapeUdev(name);
        }
    }
    return {};
}

// The device node for a number: "/dev/" + DEVNAME from sysfs, else the mount's source.
QString deviceNode(dev_t device, const MountEntry& mount, const VolumeSources& sources) {
    const QByteArray uevent =
        readAllOf(QString("%1/dev/block/%2:%3/uevent").arg(sources.sysfs).arg(major(device)).arg(minor(device)));
    for (const QByteArray& line : uevent.split('\n')) {
        if (line.startsWith("DEVNAME=")) return "/dev/" + QString::fromUtf8(line.mid(8));
    }
    return mount.source;
}

Q_LOGGING_CATEGORY(lcVolumes, "veskar.volumes")

// One pool of probing helpers for each program and time limit asked for.
HelperPool& probers(const VolumeSources& sources) {
    static std::mutex lock;
    static std::map<std::pair<QString, double>, std::unique_ptr<HelperPool>>* const pools =
        new std::map<std::pair<QString, double>, std::unique_ptr<HelperPool>>;
    const QString program = sources.prober.isEmpty()
                                ? HelperPool::besideProgram("VESKAR_MEDIA_READER", QStringLiteral("veskar-media-reader"))
                                : sources.prober;
    const std::lock_guard guard(lock);
    std::unique_ptr<HelperPool>& pool = (*pools)[{program, sources.probeSeconds}];
    if (!pool) pool = std::make_unique<HelperPool>(program, VolumeProbeLine::readyLine(), sources.probeSeconds, 2);
    return *pool;
}

// The superblock's answer, read by a helper: nothing when the helper failed,
// overran its time or answered out of form (each logged).
std::optional<VolumeProbeLine::Answer> askProber(const QString& node, const VolumeSources& sources) {
    HelperPool& pool = probers(sources);
    const HelperPool::Reply reply = pool.ask(VolumeProbeLine::requestLine(node));
    switch (reply.outcome) {
    case HelperPool::Outcome::answered:
        if (auto answer = VolumeProbeLine::parseAnswer(reply.line)) return answer;
        qCWarning(lcVolumes).noquote() << "The media reader's answer about the volume on" << node
                                       << "was out of form; blkid's cache is asked instead.";
        return std::nullopt;
    case HelperPool::Outcome::tooLong:
        qCWarning(lcVolumes).noquote() << "Probing the volume on" << node
                                       << "went past its limits (" + QString::number(pool.timeLimit())
                                              + " s, or an answer longer than any); it was stopped and blkid's cache "
                                                "is asked instead.";
        return std::nullopt;
    case HelperPool::Outcome::stopped:
        qCWarning(lcVolumes).noquote() << "The media reader stopped (" + reply.detail + ") while probing the volume on"
                                       << node << "- blkid's cache is asked instead.";
        return std::nullopt;
    case HelperPool::Outcome::abandoned:
    case HelperPool::Outcome::unavailable:
        break;
    }
    qCWarning(lcVolumes).noquote() << "The media reader" << pool.program() << "could not probe the volume on" << node
                                   << "(" + reply.detail + "); blkid's cache is asked instead.";
    return std::nullopt;
}

// What the system's blkid cache holds for the device, read from the cache
// alone: the device itself is not read (blkid would verify an entry by
// probing the device in this process). The cache is keyed by the device node,
// which a card reader or a loop device reuses for each volume put in it, so
// an entry may be of the volume that was there before: it is taken only when
// its UUID is the one udev's link gives the volume there now, and never
// stands for the volume's identity on its own.
void fromCache(const QString& node, VolumeIdentity& identity) {
    if (identity.uuid.isEmpty()) return;
    blkid_cache cache = nullptr;
    if (blkid_get_cache(&cache, nullptr) != 0) return;
    VolumeIdentity cached;
    if (blkid_dev dev = blkid_get_dev(cache, QFile::encodeName(node).constData(), 0)) {
        if (blkid_tag_iterate tags = blkid_tag_iterate_begin(dev)) {
            const char* tag = nullptr;
            const char* value = nullptr;
            while (blkid_tag_next(tags, &tag, &value) == 0) {
                QString* field = qstrcmp(tag, "UUID") == 0    ? &cached.uuid
                                 : qstrcmp(tag, "LABEL") == 0 ? &cached.label
                                 : qstrcmp(tag, "TYPE") == 0  ? &cached.type
                                                              : nullptr;
                if (field && value) *field = QString::fromUtf8(value);
            }
            blkid_tag_iterate_end(tags);
        }
    }
    blkid_put_cache(cache);
    if (cached.uuid.compare(identity.uuid, Qt::CaseInsensitive) != 0) {
        if (!cached.uuid.isEmpty())
            qCInfo(lcVolumes).noquote() << "blkid's cache holds another volume for" << node << "- it is not asked";
        return;
    }
    // The cache holds what the superblock said, unchecked.
    if (identity.label.isEmpty()) identity.label = VolumeProbeLine::cleanLabel(cached.label);
    if (identity.type.isEmpty()) identity.type = cached.type;
}

// The superblock of an outside card is read by a helper; when the device
// cannot be opened, or the helper gives no answer, the system's blkid cache
// may know the rest of a volume udev's link names.
void probe(const QString& node, VolumeIdentity& identity, const VolumeSources& sources) {
    const std::optional<VolumeProbeLine::Answer> answer = askProber(node, sources);
    if (answer && answer->opened) {
        const auto take = [](const QString& value, QString& field) {
            if (field.isEmpty()) field = value;
        };
        take(answer->uuid, identity.uuid);
        take(answer->label, identity.label);
        take(answer->type, identity.type);
        return;
    }
    fromCache(node, identity);
}

}  // namespace

QString unescapeMountField(const QByteArray& field) {
    QByteArray out;
    out.reserve(field.size());
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], c = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && c >= '0' && c <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (c - '0'));
                i += 3;
                continue;
            }
        }
        out += field[i];
    }
    return QString::fromUtf8(out);
}

std::vector<MountEntry> parseMountInfo(const QByteArray& text) {
    std::vector<MountEntry> entries;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split(' ');
        // id parent major:minor root mount-point options [optional…] - type source super-options
        const qsizetype dash = fields.indexOf("-", 6);
        if (fields.size() < 7 || dash < 0 || dash + 2 >= fields.size()) continue;
        const QList<QByteArray> numbers = fields[2].split(':');
        if (numbers.size() != 2) continue;
        bool okMajor = false, okMinor = false, okId = false, okParent = false;
        MountEntry e;
        e.major = numbers[0].toUInt(&okMajor);
        e.minor = numbers[1].toUInt(&okMinor);
        e.id = fields[0].toUInt(&okId);
        e.parent = fields[1].toUInt(&okParent);
        if (!okMajor || !okMinor || !okId || !okParent) continue;
        e.root = unescapeMountField(fields[3]);
        e.mountPoint = unescapeMountField(fields[4]);
        e.type = unescapeMountField(fields[dash + 1]);
        e.source = unescapeMountField(fields[dash + 2]);
        entries.push_back(std::move(e));
    }
    return entries;
}

std::optional<std::vector<MountEntry>> readMounts(const VolumeSources& sources) {
    QFile table(sources.mountInfo);
    if (!table.open(QIODevice::ReadOnly)) {
        qCWarning(lcVolumes).noquote() << "The mount table" << sources.mountInfo
                                       << "could not be read:" << table.errorString();
        return std::nullopt;
    }
    const QByteArray text = table.readAll();
    std::vector<MountEntry> entries = parseMountInfo(text);
    // Every mount table holds the root: one read short or empty was not read.
    if (table.error() != QFileDevice::NoError || entries.empty()) {
        qCWarning(lcVolumes).noquote() << "The mount table" << sources.mountInfo << "could not be read whole:"
                                       << (table.error() != QFileDevice::NoError ? table.errorString() : QStringLiteral("no mounts in it"));
        return std::nullopt;
    }
    return entries;
}

std::vector<MountEntry> mounts(const VolumeSources& sources) { return readMounts(sources).value_or(std::vector<MountEntry>()); }

std::optional<MountEntry> mountAt(const QString& mountPoint, const VolumeSources& sources) {
    return mountAt(mountPoint, mounts(sources));
}

std::optional<MountEntry> mountAt(const QString& mountPoint, std::vector<MountEntry> table) {
    std::vector<MountEntry> here;
    for (MountEntry& e : table) {
        if (e.mountPoint == mountPoint) here.push_back(std::move(e));
    }
    // A mount moved onto a busy point keeps its place in the table, ahead of
    // the one it covers: the table's order alone does not tell the top.
    for (auto it = here.rbegin(); it != here.rend(); ++it) {
        const bool covered = std::any_of(here.begin(), here.end(),
                                         [&](const MountEntry& other) { return other.parent == it->id && &other != &*it; });
        if (!covered) return std::move(*it);
    }
    return std::nullopt;
}

std::optional<VolumeSpace> volumeSpace(const QString& path) {
    struct statvfs st {};
    if (::statvfs(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    const auto unit = static_cast<int64_t>(st.f_frsize ? st.f_frsize : st.f_bsize);
    return VolumeSpace{static_cast<int64_t>(st.f_blocks) * unit, static_cast<int64_t>(st.f_bavail) * unit,
                       (st.f_flag & ST_RDONLY) != 0};
}

VolumeIdentity volumeIdentity(const MountEntry& mount, const VolumeSources& sources) {
    VolumeIdentity identity;
    // A folder of a file system bound elsewhere is not the volume: its UUID
    // would stand for two sets of files. (btrfs names a mounted subvolume there.)
    if (mount.root != u"/" && mount.type != u"btrfs") return identity;
    const std::optional<dev_t> device = blockDeviceOf(mount);
    if (!device) return identity;
    // udev names the links after the superblock's own bytes: they meet the
    // rules the reader's answer meets, and a UUID that does not is asked again.
    identity.uuid = linkTo(sources.devDisk + "/by-uuid", *device);
    if (!VolumeProbeLine::isUuid(identity.uuid)) identity.uuid.clear();
    identity.label = VolumeProbeLine::cleanLabel(linkTo(sources.devDisk + "/by-label", *device));
    if (sources.probeDevices && (identity.uuid.isEmpty() || identity.label.isEmpty() || mount.type == u"fuseblk")) {
        probe(deviceNode(*device, mount, sources), identity, sources);
    }
    return identity;
}

bool isNetworkFileSystem(const QString& type) {
    static const QSet<QString> network{"nfs", "nfs4", "cifs", "smb3", "smbfs", "ncpfs", "afs", "9p", "ceph",
                                       "glusterfs", "lustre", "davfs", "fuse.sshfs", "fuse.davfs2",
                                       "fuse.rclone", "fuse.gvfsd-fuse", "fuse.s3fs"};
    return network.contains(type);
}

QString fileSystemName(const QString& mountType, const QString& identityType) {
    const QString type = (mountType == u"fuseblk" || mountType.startsWith(u"fuse")) && !identityType.isEmpty()
                             ? identityType
                             : mountType;
    static const QHash<QString, QString> names{
        {"exfat", "exFAT"}, {"vfat", "FAT"},   {"msdos", "FAT"},   {"fat", "FAT"},     {"ntfs", "NTFS"},
        {"ntfs3", "NTFS"},  {"btrfs", "Btrfs"}, {"xfs", "XFS"},    {"hfsplus", "HFS+"}, {"apfs", "APFS"},
        {"iso9660", "ISO 9660"}, {"udf", "UDF"}};
    return names.value(type, type);
}

std::optional<BlockDeviceFacts> blockDeviceFacts(uint32_t majorNumber, uint32_t minorNumber,
                                                 const VolumeSources& sources) {
    const QString link = QString("%1/dev/block/%2:%3").arg(sources.sysfs).arg(majorNumber).arg(minorNumber);
    QString node = QFileInfo(link).canonicalFilePath();
    if (node.isEmpty()) return std::nullopt;
    if (QFileInfo::exists(node + "/partition")) node = QFileInfo(node).path();  // the whole disk

    BlockDeviceFacts facts;
    facts.disk = QFileInfo(node).fileName();
    facts.removable = readFlag(node + "/removable");
    facts.rotational = readFlag(node + "/queue/rotational");
    const QString device = QFileInfo(node + "/device").canonicalFilePath();
    facts.vendor = readName(node + "/device/vendor");
    facts.model = readName(node + "/device/model");

    if (node.contains(u"/usb")) {
        facts.bus = "usb";
    } else if (facts.disk.startsWith(u"mmcblk")) {
        facts.bus = "mmc";
        if (!facts.model) facts.model = readName(node + "/device/name");
    } else if (facts.disk.startsWith(u"loop")) {
        facts.bus = "loop";
    } else if (facts.disk.startsWith(u"nvme")) {
        facts.bus = "nvme";
    } else if (node.contains(u"/ata")) {
        facts.bus = "ata";
    } else if (node.contains(u"/virtio") || facts.disk.startsWith(u"vd")) {
        facts.bus = "virtio";
    } else if (!device.isEmpty() && QFileInfo::exists(node + "/device/scsi_level")) {
        facts.bus = "scsi";
    }
    // Only the devices above the disk: the disk's own "removable" is its media flag.
    const QString devices = QFileInfo(sources.sysfs).canonicalFilePath() + "/devices/";
    for (QString above = QFileInfo(node).path(); above.startsWith(devices); above = QFileInfo(above).path()) {
        if (readText(above + "/removable") == u"removable") {
            facts.behindRemovablePort = true;
            break;
        }
    }
    return facts;
}

struct MountWatcher::Running {
    std::jthread thread;
};

namespace {

// Waits out `interval`, or until asked to stop.
void pause(const std::stop_token& stop, std::chrono::milliseconds interval) {
    std::mutex idle;
    std::condition_variable_any waiting;
    std::unique_lock lock(idle);
    waiting.wait_for(lock, stop, interval, [] { return false; });
}

int openTable(const QString& path) { return ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC); }

// After a failed wait: the table opened again, once it can be, after a pause
// that grows while it cannot. -1 once asked to stop.
int reopenTable(const std::stop_token& stop, const QString& path) {
    using namespace std::chrono_literals;
    for (std::chrono::milliseconds backOff = 250ms; !stop.stop_requested(); backOff = std::min(backOff * 2, 16000ms)) {
        pause(stop, backOff);
        if (stop.stop_requested()) break;
        const int fd = openTable(path);
        const int error = errno;
        if (fd >= 0) {
            qCInfo(lcVolumes).noquote() << "The mount table" << path << "is watched again";
            return fd;
        }
        if (backOff == 250ms) {
            qCWarning(lcVolumes).noquote() << "The mount table" << path
                                           << "could not be opened again:" << std::strerror(error);
        }
    }
    return -1;
}

}  // namespace

MountWatcher::MountWatcher(std::function<void()> changed, const VolumeSources& sources,
                           std::function<void()> started, Wait wait)
    : running_(std::make_unique<Running>()) {
    // Opened here, not on the thread: a change made once the watcher exists is
    // told, however late the thread starts.
    int fd = openTable(sources.mountInfo);
    if (fd < 0) return;
    if (!wait) wait = [](pollfd& table, int timeoutMs) { return ::poll(&table, 1, timeoutMs); };
    running_->thread = std::jthread([changed = std::move(changed), started = std::move(started),
                                     wait = std::move(wait), path = sources.mountInfo, fd](std::stop_token stop) mutable {
        if (started) started();
        while (!stop.stop_requested()) {
            pollfd p{fd, POLLPRI, 0};
            const int n = wait(p, 200);
            // The mount table signals a change with POLLPRI and POLLERR; other
            // files always poll readable and are not watched.
            if (n > 0 && (p.revents & (POLLPRI | POLLERR))) {
                changed();
            } else if (n > 0) {
                // Ready with no change told: not the mount table (a pipe whose
                // writer has gone polls hung up at once, for ever). Wait out
                // the interval, or until asked to stop, rather than spin.
                pause(stop, std::chrono::milliseconds(200));
            } else if (const int error = errno; n < 0 && error != EINTR) {
                // Not a change missed for the rest of the run: the table is
                // watched again, and looked at for what changed meanwhile.
                qCWarning(lcVolumes).noquote() << "The mount table" << path << "could not be watched:"
                                               << std::strerror(error) << "- watching it again shortly";
                ::close(fd);
                fd = reopenTable(stop, path);
                if (fd < 0) return;
                changed();
            }
        }
        ::close(fd);
    });
}

MountWatcher::~MountWatcher() = default;

bool MountWatcher::watching() const { return running_->thread.joinable(); }

}  // namespace Platform
