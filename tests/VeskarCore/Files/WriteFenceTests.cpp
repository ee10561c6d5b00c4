#include "VeskarCore/Files/ReadOnlyFile.h"
#include "Support/TestVolumes.h"
#include "Platform/Folders.h"
#include "Platform/MountPlace.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <cstring>
#include <cstddef>
#include <fcntl.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <thread>
#include <utility>

using ReadOnlyFile::FenceKind;
using ReadOnlyFile::writeFenceProblem;

TEST(WriteFence, StandardizesLikeThePlatform) {
    const struct { QString in, out; } cases[] = {
        {"/media/CARD/", "/media/CARD"},
        {"/media//CARD/./DCIM", "/media/CARD/DCIM"},
        {"/media/CARD/DCIM/../X", "/media/CARD/X"},
        {"/..", "/"},
        {"/", "/"},
        {"a/../../b", "../b"},
        {"~/Pictures", Platform::homeFolder() + "/Pictures"},
        {"~", Platform::homeFolder()},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadOnlyFile::standardizedPath(c.in), c.out) << c.in.toStdString();
}

// The whole table on a real drive, with a second volume mounted inside it.
TEST(WriteFence, AnswersOnARealDrive) {
    const QString drive = TestVolumes::mountPoint(TestVolumes::drive);
    if (drive.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    const QString mine = TestVolumes::privateFolder(TestVolumes::drive);
    ASSERT_FALSE(mine.isEmpty());
    const QString rel = mine.mid(drive.size() + 1);  // tests/<this test>-XXXXXX

    ASSERT_TRUE(QDir().mkpath(mine + "/Clients/ACME"));
    QFile file(mine + "/Clients/notes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(mine + "/Clients/ACME", mine + "/Clients/Link"));
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, {.name = "Other", .at = mine + "/Clients/Other"});
    if (!inner.ok()) GTEST_SKIP() << inner.skipReason().toStdString();

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(drive, elsewhere.filePath("FAKE_LINKED")));
    const QString missing = elsewhere.filePath("FAKE_GONE");

    const struct {
        const char* what;
        QString target, root;
        std::optional<QString> answer;
        std::optional<FenceKind> kind;
    } cases[] = {
        {"a folder that exists", mine + "/Clients/ACME", drive, std::nullopt},
        {"pieces still to be made", mine + "/Clients/ACME/2024/Shoot", drive, std::nullopt},
        {"doubled slashes are plain", mine + "//Clients//ACME", drive + "/", std::nullopt},
        {"a missing piece stops the walk", mine + "/Missing/notes.txt/Link", drive, std::nullopt},
        {"a dot piece", mine + "/Clients/./ACME", drive, mine + "/Clients/./ACME isn't a plain path.", FenceKind::notPlain},
        {"a dot-dot piece inside", mine + "/Clients/../Clients/ACME", drive,
         mine + "/Clients/../Clients/ACME isn't a plain path.", FenceKind::notPlain},
        {"the root itself", drive, drive, drive + " isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"the root with a slash", drive + "/", drive, drive + " isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"outside the drive", elsewhere.path() + "/X", drive, elsewhere.path() + "/X isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"a sibling volume's name", drive + "X/A", drive, drive + "X/A isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"a missing drive", missing + "/A", missing, "FAKE_GONE isn't plugged in.", FenceKind::driveMissing},
        {"a drive reached by a link", elsewhere.filePath("FAKE_LINKED") + "/A", elsewhere.filePath("FAKE_LINKED"),
         "FAKE_LINKED isn't plugged in.", FenceKind::driveMissing},
        {"a file where a folder is needed", mine + "/Clients/notes.txt/X", drive,
         rel + "/Clients/notes.txt isn't a folder.", FenceKind::notAFolder},
        {"a symbolic link to a folder of the same drive", mine + "/Clients/Link/X", drive,
         rel + "/Clients/Link is a shortcut (symlink) to somewhere else, so Veskar won't write through it.",
         FenceKind::link},
        {"another volume mounted inside", mine + "/Clients/Other/X", drive,
         rel + "/Clients/Other is on another drive, so Veskar won't write there.", FenceKind::otherDrive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = writeFenceProblem(c.target, c.root);
        EXPECT_EQ(problem ? std::optional(problem->sentence) : std::nullopt, c.answer);
        EXPECT_EQ(problem ? std::optional(problem->kind) : std::nullopt, c.kind);
    }
    // The fence only looks: nothing was made on the way.
    EXPECT_FALSE(QDir(mine + "/Clients/ACME/2024").exists());
    EXPECT_FALSE(QDir(mine + "/Missing").exists());
}

// A folder's name is its bytes: a decomposed accent ("e" + U+0301) names the
// folder on disk, not its composed twin. The walk looks at the folders the
// write will go through, so a link below such a folder is still found, and a
// target under the composed twin of the root is not under the root.
TEST(WriteFence, WalksTheNamesAsWritten) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const QString root = top.filePath("Drive");
    ASSERT_TRUE(QDir().mkpath(root + u'/' + decomposed));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + u'/' + decomposed + "/Link"));

    const auto through = writeFenceProblem(root + u'/' + decomposed + "/Link/Shoot", root);
    ASSERT_TRUE(through.has_value());
    EXPECT_EQ(through->kind, FenceKind::link);
    EXPECT_EQ(through->subject, decomposed + "/Link");

    const QString decomposedRoot = top.filePath(decomposed);
    const QString composedRoot = decomposedRoot.normalized(QString::NormalizationForm_C);
    ASSERT_TRUE(QDir().mkpath(decomposedRoot + "/Shoot"));
    ASSERT_TRUE(QDir().mkpath(composedRoot));
    const auto twin = writeFenceProblem(decomposedRoot + "/Shoot", composedRoot);
    ASSERT_TRUE(twin.has_value());
    EXPECT_EQ(twin->kind, FenceKind::outside);
}

// The drive pulled in the middle of the fence's walk, and another volume
// mounted at its place, given the pulled drive's mount id where the system
// hands it out again (the lowest one free: the ones below it are taken first):
// the walk is not on the drive any more, so the fence refuses.
TEST(WriteFence, AVolumeMountedWhereThePulledDriveWasInTheWalkIsNotTheDrive) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::tmpfs, {.name = "PULLED"});
    ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
    const QString top = drive.mountPoint();
    const QByteArray topName = QFile::encodeName(top);
    ASSERT_TRUE(QDir().mkpath(top + "/Shoot"));
    const std::optional<MountPlace> drivePlace = MountPlace::of(top);
    ASSERT_TRUE(drivePlace && drivePlace->mount);
    const uint64_t driveId = *drivePlace->mount;

    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QStringList mounted;  // the volumes this test mounted, the fillers of lower ids and the one at the drive's place
    const auto unmountAll = qScopeGuard([&mounted] {
        for (const QString& m : mounted) ::umount2(QFile::encodeName(m).constData(), MNT_DETACH);
    });
    const auto tmpfsAt = [&mounted](const QString& at) -> std::optional<uint64_t> {
        if (::mount("tmpfs", QFile::encodeName(at).constData(), "tmpfs", 0, "size=1m") != 0) return std::nullopt;
        mounted << at;
        const std::optional<MountPlace> place = MountPlace::of(at);
        return place ? place->mount : std::nullopt;
    };
    std::optional<uint64_t> replacementId;
    ReadOnlyFile::setFenceWalkHook([&](const QString&) {
        if (replacementId) return;
        ASSERT_EQ(::umount2(topName.constData(), MNT_DETACH), 0);
        // Fill the ids below the drive's: the next one given is the drive's
        // own, unless something still holds it.
        for (int k = 0; k < 100'000; ++k) {
            const QString filler = scratch.filePath(QString::number(k));
            ASSERT_TRUE(QDir().mkpath(filler));
            const std::optional<uint64_t> id = tmpfsAt(filler);
            ASSERT_TRUE(id);
            if (*id < driveId) continue;
            ASSERT_EQ(::umount2(QFile::encodeName(filler).constData(), MNT_DETACH), 0);
            mounted.removeLast();
            break;
        }
        replacementId = tmpfsAt(top);
        ASSERT_TRUE(replacementId);
        ASSERT_TRUE(QDir().mkpath(top + "/Shoot"));
    });
    const auto problem = writeFenceProblem(top + "/Shoot/Day 1", top);
    ReadOnlyFile::setFenceWalkHook({});
    ASSERT_TRUE(replacementId);
    ASSERT_TRUE(problem) << "the volume mounted in the drive's place, mount id " << *replacementId
                         << " (the drive's was " << driveId << "), was taken for the drive";
    EXPECT_EQ(problem->kind, FenceKind::otherDrive);
    EXPECT_EQ(problem->subject, "Shoot");
}

// The drive ejected while the fence walks it (held in the walk): the eject is
// not refused as busy. Where mount ids are never given again the fence holds
// nothing, so the unmount goes through at once; where they are, the walk holds
// the volume as a walk, so the let-go waits for it, and the fence, seeing the
// drive leave, ends. Either way the fence then finds the drive gone.
TEST(WriteFence, AnEjectInTheWalkIsNotRefusedAsBusy) {
    for (const bool unique : {true, false}) {
        SCOPED_TRACE(unique ? "mount ids never given again" : "mount ids given again");
        TestVolumes::Volume drive(TestVolumes::Volume::Type::tmpfs, {.name = "EJECTED"});
        ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
        const QString top = drive.mountPoint();
        const QByteArray topName = QFile::encodeName(top);
        ASSERT_TRUE(QDir().mkpath(top + "/Shoot/Day 1"));
        ReadOnlyFile::setFenceUsesUniqueMounts(unique);
        const auto putBack = qScopeGuard([&top] {
            ReadOnlyFile::setFenceWalkHook({});
            ReadOnlyFile::setFenceUsesUniqueMounts(true);
            ReadOnlyFile::volumeReleased(top);
        });

        std::atomic<bool> letGoDone{false};
        std::optional<bool> letGoFreed;
        int unmounted = -1;
        std::thread eject;
        bool started = false;
        const auto leaving = [&top] {
            try {
                const ReadOnlyFile::Claim probe(top + "/probe");
                return false;
            } catch (const ReadOnlyFile::ReadError&) {
                return true;
            }
        };
        ReadOnlyFile::setFenceWalkHook([&](const QString&) {
            if (std::exchange(started, true)) return;
            eject = std::thread([&] {
                letGoFreed = ReadOnlyFile::letGo(top, 60);
                letGoDone = true;
                unmounted = ::umount2(topName.constData(), 0) == 0 ? 0 : errno;
            });
            if (unique) {
                eject.join();
                return;
            }
            // Held in the walk until the let-go has begun: it waits for the walk.
            while (!leaving()) std::this_thread::yield();
            EXPECT_FALSE(letGoDone) << "the let-go did not wait for the walk";
        });
        const auto problem = writeFenceProblem(top + "/Shoot/Day 1/Cards", top);
        ReadOnlyFile::setFenceWalkHook({});
        if (eject.joinable()) eject.join();
        ASSERT_TRUE(letGoDone);
        EXPECT_EQ(letGoFreed, true);
        EXPECT_EQ(unmounted, 0) << "the unmount was refused: " << strerror(unmounted);
        ASSERT_TRUE(problem);
        EXPECT_EQ(problem->kind, FenceKind::driveMissing);
    }
}

namespace {

// Makes statx answer EPERM in the calling process, as a sandbox's seccomp
// filter may (the C library stands in for statx only where the kernel lacks it).
bool refuseStatx() {
    sock_filter code[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_statx, 0, 1),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | (EPERM & SECCOMP_RET_DATA)),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
    };
    sock_fprog program{static_cast<unsigned short>(std::size(code)), code};
    return ::prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) == 0 &&
           ::syscall(__NR_seccomp, SECCOMP_SET_MODE_FILTER, 0, &program) == 0;
}

}  // namespace

// Where statx is refused, a place is still told by stat and /proc: the same
// mount and device as statx tells, so a volume is a volume and the fence
// still tells a folder of the drive from another volume mounted inside it.
TEST(WriteFence, WhereStatxIsRefusedPlacesAreToldByStatAndProc) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::tmpfs, {.name = "SANDBOXED"});
    ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
    const QString top = drive.mountPoint();
    ASSERT_TRUE(QDir().mkpath(top + "/Shoot/Inner"));
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, {.name = "INNER", .at = top + "/Shoot/Inner"});
    ASSERT_TRUE(inner.ok()) << inner.skipReason().toStdString();
    const std::optional<MountPlace> expected = MountPlace::of(top + "/Shoot");
    ASSERT_TRUE(expected && expected->mount);

    // The child answers by its exit status: each fault its own bit.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int faults = 0;
        if (!refuseStatx()) ::_exit(0x80);
        struct statx probe {};
        if (::statx(AT_FDCWD, "/", 0, STATX_BASIC_STATS, &probe) == 0 || errno != EPERM) faults |= 0x40;
        const std::optional<MountPlace> byPath = MountPlace::of(top + "/Shoot");
        if (!byPath || byPath->mount != expected->mount || byPath->device != expected->device ||
            byPath->mode != S_IFDIR)
            faults |= 0x01;
        const int fd = ::open(QFile::encodeName(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        const std::optional<MountPlace> byFd = fd >= 0 ? MountPlace::of(fd) : std::nullopt;
        if (!byFd || byFd->mount != expected->mount || byFd->device != expected->device) faults |= 0x02;
        if (writeFenceProblem(top + "/Shoot/Day 1", top)) faults |= 0x04;
        const auto problem = writeFenceProblem(top + "/Shoot/Inner/Day 1", top);
        if (!problem || problem->kind != FenceKind::otherDrive) faults |= 0x08;
        try {
            ReadOnlyFile::volumeInfo(top);
        } catch (const ReadOnlyFile::ReadError& e) {
            if (e.kind() == ReadOnlyFile::ReadError::Kind::notAVolume) faults |= 0x10;
        }
        ::_exit(faults);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child ended by signal " << WTERMSIG(status);
    const int faults = WEXITSTATUS(status);
    ASSERT_FALSE(faults & 0x80) << "the test's filter could not be installed";
    ASSERT_FALSE(faults & 0x40) << "statx was not refused";
    EXPECT_FALSE(faults & 0x01) << "a path's place is not told";
    EXPECT_FALSE(faults & 0x02) << "an open folder's place is not told";
    EXPECT_FALSE(faults & 0x04) << "a folder of the drive is refused";
    EXPECT_FALSE(faults & 0x08) << "another volume inside the drive passes";
    EXPECT_FALSE(faults & 0x10) << "the drive is taken for no volume";
}

// A folder on the way swapped in the walk for a link to another volume: the
// link is refused for what it is, not followed nor judged by its own mount.
TEST(WriteFence, AFolderSwappedInTheWalkForALinkToAnotherVolumeIsRefused) {
    TestVolumes::Volume drive(TestVolumes::Volume::Type::tmpfs, {.name = "SWAPPED"});
    ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
    TestVolumes::Volume other(TestVolumes::Volume::Type::tmpfs, {.name = "ELSEWHERE"});
    ASSERT_TRUE(other.ok()) << other.skipReason().toStdString();
    const QString top = drive.mountPoint();
    ASSERT_TRUE(QDir().mkpath(top + "/Shoot/Day 1"));
    ASSERT_TRUE(QDir().mkpath(other.mountPoint() + "/Day 1"));
    bool swapped = false;
    ReadOnlyFile::setFenceWalkHook([&](const QString& folder) {
        if (folder != top + "/Shoot" || std::exchange(swapped, true)) return;
        ASSERT_TRUE(QDir(top + "/Shoot").removeRecursively());
        ASSERT_TRUE(QFile::link(other.mountPoint(), top + "/Shoot"));
    });
    const auto problem = writeFenceProblem(top + "/Shoot/Day 1", top);
    ReadOnlyFile::setFenceWalkHook({});
    ASSERT_TRUE(swapped);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->kind, FenceKind::link);
    EXPECT_EQ(problem->subject, "Shoot");
}
