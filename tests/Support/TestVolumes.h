#pragma once
#include <QString>

// Real volumes for tests.
//
// Shared volumes: ctest runs tests/fixtures/test-volumes-setup.sh once before
// the suites that need them (fixture "test_volumes") and the cleanup script
// after them, even when tests fail. The tests find them through
// $VESKAR_TEST_VOLUMES. They are shared by tests running in parallel: write
// only below privateFolder(), never at the top of a shared volume.
//
//   name            file system        UUID                                    label
//   FAKE_CARD       ext4 (loop image)  0f0e0d0c-0b0a-4909-8807-060504030201    FAKE_CARD
//   FAKE_DRIVE      ext4 (loop image)  1a2b3c4d-5e6f-4a0b-9c1d-2e3f4a5b6c7d    FAKE_DRIVE
//   "FAKE_DRIVE 1"  ext4, a copy of FAKE_DRIVE's image: same UUID and label
//   FAKE_TMP        tmpfs              none                                    none
//   FAKE_EXFAT      exFAT through FUSE 1234-ABCD                               FAKE_EXFAT
//
// Private volumes: TestVolumes::Volume makes and mounts a volume for one test
// (for tests that unmount, fill or eject a volume) and takes it down when it
// goes out of scope.
//
// Every test that needs a volume skips, with the reason, where it cannot be
// had (not root, mounting refused, run outside ctest):
//
//     const QString card = TestVolumes::mountPoint(TestVolumes::card);
//     if (card.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::card);
//     const QString mine = TestVolumes::privateFolder(TestVolumes::card);
//
//     TestVolumes::Volume v(TestVolumes::Volume::Type::tmpfs);
//     if (!v.ok()) GTEST_SKIP() << v.skipReason();
namespace TestVolumes {

inline const QString card = QStringLiteral("FAKE_CARD");
inline const QString drive = QStringLiteral("FAKE_DRIVE");
inline const QString twin = QStringLiteral("FAKE_DRIVE 1");
inline const QString tmpfs = QStringLiteral("FAKE_TMP");
inline const QString exfat = QStringLiteral("FAKE_EXFAT");

inline const QString cardUUID = QStringLiteral("0f0e0d0c-0b0a-4909-8807-060504030201");
inline const QString driveUUID = QStringLiteral("1a2b3c4d-5e6f-4a0b-9c1d-2e3f4a5b6c7d");
inline const QString exfatUUID = QStringLiteral("1234-ABCD");

// $VESKAR_TEST_VOLUMES, or empty when the tests run outside ctest.
QString folder();
// The folder the shared volumes are mounted in (folder() + "/volumes"): a volume root for tests.
QString volumesFolder();

// The mount point of a shared volume, or empty when it could not be made.
QString mountPoint(const QString& name);
// Why the shared volume is missing (empty when it is there).
QString skipReason(const QString& name);

// A new, empty folder on a shared volume that belongs to the calling test
// alone (named after the test, with a unique ending). Empty when the volume is
// missing. It is removed with the volumes at the end of the run.
QString privateFolder(const QString& name);

// A volume made and mounted for one test; unmounted, detached and removed when
// destroyed.
class Volume {
public:
    // btrfs: a small image (mixed data and metadata), for its subvolumes.
    enum class Type { tmpfs, ext4, exfat, btrfs };
    struct Options {
        QString name = QStringLiteral("FAKE_PRIVATE");  // the mount point's last component and the label
        int sizeMiB = 16;
        QString uuid;     // ext4 and btrfs: the UUID to give it (random when empty)
        QString at;       // mount exactly here (made when missing, e.g. inside another volume)
        QString imageIn;  // ext4 and exFAT: the folder the image lives in (e.g. a small tmpfs, to run out of room under the volume)
    };

    explicit Volume(Type type) : Volume(type, Options()) {}
    Volume(Type type, Options options);
    ~Volume();
    Volume(const Volume&) = delete;
    Volume& operator=(const Volume&) = delete;

    bool ok() const { return !mountPoint_.isEmpty(); }
    QString skipReason() const { return reason_; }
    QString mountPoint() const { return mountPoint_; }
    // The block device behind it (/dev/loopN), empty for tmpfs.
    QString device() const { return device_; }
    // The image file behind the device (what the device keeps), empty for tmpfs.
    QString image() const { return image_; }
    // Unmounts now (as an eject would); true when it is gone. The destructor
    // still detaches and removes what was made.
    bool unmount();
    // Mounts the same volume where it was again (or at `at`, made when
    // missing), after it was unmounted (also lazily) or its FUSE daemon died
    // (the dead mount is taken away first). Not for tmpfs. True when it is
    // mounted.
    bool remount(const QString& at = {});
    // The FUSE daemon serving an exFAT volume (the process this object
    // started), or -1.
    int fuseDaemon() const;

private:
    QString reason_;
    QString mountPoint_;
    QString device_;
    QString point_;  // where it is (or was to be) mounted
    QString work_;   // the private folder holding the image and the mount point
    QString image_;
    Type type_ = Type::tmpfs;
    bool madeAt_ = false;
    bool mounted_ = false;
};

// Writes to the file `path` (made or emptied) until its volume has no room left.
void fill(const QString& path);

// Makes a btrfs subvolume at `path` (its parent on a btrfs volume); true when made.
bool makeSubvolume(const QString& path);

// A folder bound over another (a mount of the folder's own file system, with
// its device number) while it lives; unbound, lazily, when destroyed.
class BoundFolder {
public:
    BoundFolder(const QString& folder, const QString& over);
    ~BoundFolder();
    BoundFolder(const BoundFolder&) = delete;
    BoundFolder& operator=(const BoundFolder&) = delete;
    bool ok() const { return bound_; }

private:
    QString over_;
    bool bound_ = false;
};

}  // namespace TestVolumes
