#pragma once
#include "Common/Tasks.h"
#include "Platform/Volumes.h"

#include <QDBusConnection>
#include <QObject>
#include <QThreadPool>
#include <QString>
#include <QStringList>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class QDBusMessage;

// Notices about volumes, delivered on the thread the object lives on (the
// model's): a volume was mounted, a volume was unmounted, a volume is about to
// be unmounted. Mount points are absolute paths without a trailing "/".
//
// This base class sends nothing by itself: tests emit its signals to play
// volume events (the signals are public), and SystemVolumeEvents sends the
// computer's own.
class VolumeEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Ends once the notices are listened to: a volume mounted from then on is
    // told. These notices are listened to at once.
    virtual Tasks::Task listening() { return Tasks::done(); }

signals:
    void mounted(const QString& mountPoint);
    void unmounted(const QString& mountPoint);
    void aboutToUnmount(const QString& mountPoint);
};

// The computer's volume notices.
//
// Mounts and unmounts: the mount table, watched by Platform::MountWatcher on
// its own thread, which also reads it (first as it starts, then at every
// change): the volumes mounted directly in one of the volume roots
// (Platform::volumeRoots(), read at each change) land on this object's thread,
// where they are compared with those seen before, by mount point and device: a
// volume that took the place of another between two looks (a card swapped for
// one of the same name) is told as an unmount and a mount. Volumes already
// mounted at the first look are not announced: listening() ends once that
// look was taken, so a listing of the volumes made after it misses none. This
// object's thread never reads the table for these notices.
//
// The early notice: Linux announces no unmount beforehand. When udisks2 runs,
// the start of its "filesystem-unmount" job (a job object added on its object
// manager) names the block devices about to go; each mount of such a device in
// the volume roots gets aboutToUnmount. The unmount does not wait for the
// notice, so it is a head start, not a promise. Signals are taken only from
// the connection that owns the name org.freedesktop.UDisks2. Who owns it and
// where the devices are mounted are asked on a thread of this object's, one
// notice after another in the order they came. Unmounts done otherwise
// (umount(8), a pulled cable) get no early notice.
class SystemVolumeEvents : public VolumeEvents {
    Q_OBJECT
public:
    // `bus` is where udisks2 is looked for (the system bus; a private bus in tests).
    explicit SystemVolumeEvents(QObject* parent = nullptr, const QDBusConnection& bus = QDBusConnection::systemBus(),
                                const Platform::VolumeSources& sources = {});
    ~SystemVolumeEvents() override;

    static inline const QString udisksService = QStringLiteral("org.freedesktop.UDisks2");
    static inline const QString udisksRoot = QStringLiteral("/org/freedesktop/UDisks2");
    // The block device name ("sdb1", "dm-0") of a udisks2 block object path
    // ("/org/freedesktop/UDisks2/block_devices/dm_2d0"); empty for any other path.
    static QString blockDeviceOf(const QString& objectPath);
    // Whether the first look at the mount table has landed.
    bool looked() const { return looked_; }
    // Ends once the first look was taken (at once when the table cannot be watched).
    Tasks::Task listening() override { return listening_->future(); }

private slots:
    // Reads the table on the calling thread (the watcher's); the comparison
    // follows on this object's thread.
    void mountTableChanged();
    void udisksObjectAdded(const QDBusMessage& message);

private:
    // A volume in a volume root: where, and which file system (its device
    // number), so that another volume mounted at the same point between two
    // looks is told as one that went and one that came.
    struct Mounted {
        QString point;
        uint32_t major = 0;
        uint32_t minor = 0;
        bool operator==(const Mounted&) const = default;
    };

    // Nothing when the table cannot be read.
    std::optional<std::vector<Mounted>> volumesNow() const;
    // What the last look found, on this object's thread.
    void landed(const std::optional<std::vector<Mounted>>& now);
    static QStringList mountsOfDevice(const Platform::VolumeSources& sources, const QString& device);

    QDBusConnection bus_;
    Platform::VolumeSources sources_;
    QThreadPool notices_;  // one thread: the mounts of each notice, in turn
    std::vector<Mounted> known_;
    bool looked_ = false;
    Tasks::Promise listening_ = Tasks::startedPromise();
    std::atomic<bool> firstLookTaken_ = false;
    std::mutex lookOrder_;  // a look is read and sent on its way before the next is read
    bool lookAgainAsked_ = false;  // a look that could not read the table is taken again
    std::unique_ptr<Platform::MountWatcher> watcher_;
};
