#include "PlanFixture.h"
#include "Support/LogCatcher.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <linux/fiemap.h>
#include <linux/fs.h>
#include <map>
#include <mutex>
#include <sys/ioctl.h>
#include <sys/mman.h>

namespace {

const double kOld = 1'700'000'000.0;

// A mover that records each file it is handed, and refuses the names it is told to.
struct RecordingBin {
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<QStringList> moved = std::make_shared<QStringList>();
    QStringList refuse;
    Tidy::Bin bin() const {
        return [lock = lock, moved = moved, refuse = refuse](const QUrl& url) -> std::optional<QString> {
            const QString path = url.toLocalFile();
            if (refuse.contains(path.section('/', -1))) return QStringLiteral("the Bin is full");
            std::lock_guard hold(*lock);
            *moved << path;
            return std::nullopt;
        };
    }
};

// Downloads in a home folder on this computer's disk, copied with the verified
// copy into the project's Assets folder on a private working drive.
struct BinOriginals : ::testing::Test {
    PlanDrive drive;
    QTemporaryDir home;
    QString downloads = home.path() + "/Downloads";
    QString assets = drive.project + "/Assets";
    QString homeBefore = ComputerFolders::home();
    VerifiedCopy::Plan plan;
    VerifiedCopy::Report report;
    RecordingBin recorder;

    void SetUp() override {
        if (!drive.skip.isEmpty()) GTEST_SKIP() << drive.skip.toStdString();
        ComputerFolders::setHome(home.path());
        ASSERT_TRUE(QDir().mkpath(downloads));
    }
    void TearDown() override { ComputerFolders::setHome(homeBefore); }

    // Copies the files (name → bytes) for real; every one must be copied.
    void copy(const std::vector<std::pair<QString, QByteArray>>& files) {
        QStringList paths;
        for (const auto& [name, bytes] : files) {
            writePlanFile(downloads + "/" + name, bytes, kOld);
            paths << downloads + "/" + name;
        }
        plan = VerifiedCopy::planFromComputer(paths, downloads, {downloads}, assets, drive.uuid, drive.mount, drive.catalog,
                                Date::fromUnix(kOld + 3600));
        ASSERT_TRUE(plan.canCopy()) << plan.problemTexts().join('|').toStdString();
        report = run(plan, true, false, drive.catalog, WorkContext());
        ASSERT_EQ(report.copied().size(), files.size());
    }
    std::vector<Tidy::Outcome> bin(const QString& folder, const VerifiedCopy::Plan& p, bool confirmed = true) {
        return Tidy::binOriginals(report, p, folder, confirmed, drive.catalog, recorder.bin());
    }
    std::vector<Tidy::Outcome> bin() { return bin(downloads, plan); }
    static std::vector<Tidy::Outcome> all(const QStringList& names, const Tidy::Result& r) {
        std::vector<Tidy::Outcome> out;
        for (const QString& n : names) out.push_back({n, r});
        return out;
    }
    QString copyOf(const QString& name) const { return drive.mount + "/" + assets + "/" + name; }
};

}  // namespace

TEST_F(BinOriginals, VerifiedCopiesLetTheirOriginalsGo) {
    copy({{"song.wav", "RIFF and some audio"}, {"grade.cube", "LUT 3D"}});
    EXPECT_EQ(bin(), all({"song.wav", "grade.cube"}, Tidy::Result::binned()));
    EXPECT_EQ(*recorder.moved, (QStringList{downloads + "/song.wav", downloads + "/grade.cube"}));
}

// Refusals of the whole batch: every file keeps its original and nothing is moved.
TEST_F(BinOriginals, BatchRefusalsMoveNothing) {
    copy({{"a.wav", "aaa"}, {"b.wav", "bbb"}});
    const QString notDownloads = "Only files from your Downloads folder go to the Bin.";
    const QString away = "Work isn't plugged in, so Veskar can't check the copies. Nothing was moved.";

    // Folders that are not the user's Downloads on this computer.
    const QString documents = home.path() + "/Documents";
    QDir().mkpath(documents);
    const QString onDrive = drive.mount + "/Downloads";
    QDir().mkpath(onDrive);
    QTemporaryDir other;
    const QString linked = other.path() + "/Downloads";
    ASSERT_TRUE(QFile::link(downloads, linked));
    const QString missing = home.path() + "/Gone/Downloads";
    VerifiedCopy::Plan card = plan;
    card.source = VerifiedCopy::CardSource{VerifiedCopy::Drive{"A7S", "CARD", "/somewhere"}};

    auto from = [&](const QString& folder) {
        VerifiedCopy::Plan p = plan;
        p.source = VerifiedCopy::FolderSource{folder.section('/', -1), folder};
        return p;
    };
    // Another working drive record mounted... where this one is: not the drive the plan copied to.
    drive.catalog.upsertDrive(DriveRecord{.uuid = "OTHER-UUID", .name = "Work", .role = DriveRole::working, .fileSystem = "ext4"});
    VerifiedCopy::Plan replaced = plan;
    replaced.target.uuid = "OTHER-UUID";
    VerifiedCopy::Plan unplugged = plan;
    unplugged.target.mount = home.path() + "/NotMounted";

    struct Case {
        const char* what;
        QString folder;
        VerifiedCopy::Plan plan;
        bool confirmed;
        QString reason;
    };
    const Case cases[] = {
        {"not confirmed, drive away", downloads, unplugged, false, "Not moved: you haven't clicked Move originals to Bin."},
        {"a card copy", downloads, card, true, notDownloads},
        {"copied from Documents", documents, from(documents), true, notDownloads},
        {"another folder than the copy's", documents, plan, true, notDownloads},
        {"Downloads on a drive", onDrive, from(onDrive), true, notDownloads},
        {"Downloads is a link", linked, from(linked), true, notDownloads},
        {"Downloads is missing", missing, from(missing), true, notDownloads},
        {"drive unplugged", downloads, unplugged, true, away},
        {"another drive at the mount point", downloads, replaced, true, away},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bin(c.folder, c.plan, c.confirmed), all({"a.wav", "b.wav"}, Tidy::Result::kept(c.reason))) << c.what;
    }
    EXPECT_TRUE(recorder.moved->isEmpty());
    EXPECT_TRUE(QFile::exists(downloads + "/a.wav"));
}

// Each file is judged on its own; the others still go.
TEST_F(BinOriginals, EachFileKeepsItsOriginalForItsOwnReason) {
    copy({{"saved.wav", "11111"},   {"replaced.wav", "22222"}, {"deleted.wav", "33333"}, {"copygone.wav", "44444"},
          {"truncated.wav", "55555"}, {"altered.wav", "66666"},  {"refused.wav", "77777"}, {"fine.wav", "88888"}});
    // Saved again: same size, a new time.
    writePlanFile(downloads + "/saved.wav", "11111", kOld + 10);
    // Replaced by a new file of the same name, size and time (another inode).
    writePlanFile(downloads + "/replaced.new", "22222", kOld);
    ASSERT_EQ(::rename(QFile::encodeName(downloads + "/replaced.new").constData(),
                       QFile::encodeName(downloads + "/replaced.wav").constData()), 0);
    ASSERT_TRUE(QFile::remove(downloads + "/deleted.wav"));
    ASSERT_TRUE(QFile::remove(copyOf("copygone.wav")));
    ASSERT_TRUE(QFile::resize(copyOf("truncated.wav"), 2));
    writePlanFile(copyOf("altered.wav"), "6666X");
    recorder.refuse = {"refused.wav"};

    // A report that also names files not copied, and items that aren't this copy's.
    VerifiedCopy::Report r = report;
    VerifiedCopy::Outcome failed = r.outcomes[0];
    failed.result = VerifiedCopy::Result::failed("The drive was full.");
    r.outcomes.insert(r.outcomes.begin() + 1, failed);
    VerifiedCopy::Outcome hidden = r.outcomes.back(), nested = hidden, unknown = hidden, unchecked = hidden;
    hidden.item.source = ".fine.wav";
    nested.item.source = "sub/fine.wav";
    unknown.item.fileID.reset();
    unchecked.item.hash.reset();
    for (auto* o : {&hidden, &nested, &unknown, &unchecked}) r.outcomes.push_back(*o);
    report = r;

    const QString changed = "It changed after it was copied, so it stays.";
    const QString moved = "Its copy isn't in Assets any more, so the original stays.";
    const QString notOurs = "Not one of this copy's files.";
    const std::vector<Tidy::Outcome> expected{
        {"saved.wav", Tidy::Result::kept(changed)},
        {"replaced.wav", Tidy::Result::kept(changed)},
        {"deleted.wav", Tidy::Result::kept("It isn't in Downloads any more.")},
        {"copygone.wav", Tidy::Result::kept(moved)},
        {"truncated.wav", Tidy::Result::kept(moved)},
        {"altered.wav", Tidy::Result::kept("Its copy on Work didn't match when checked again, so the original stays.")},
        {"refused.wav", Tidy::Result::kept("Linux couldn't move it to the Bin (the Bin is full).")},
        {"fine.wav", Tidy::Result::binned()},
        {"fine.wav", Tidy::Result::kept(notOurs)},
        {"fine.wav", Tidy::Result::kept(notOurs)},
        {"fine.wav", Tidy::Result::kept(notOurs)},
        {"fine.wav", Tidy::Result::kept("Its copy wasn't checked.")},
    };
    EXPECT_EQ(bin(), expected);
    EXPECT_EQ(*recorder.moved, QStringList{downloads + "/fine.wav"});
}

// A drive whose layout changed so that the copy's folder is no project's Assets folder any more.
TEST_F(BinOriginals, ACopyOutsideTheLayoutsAssetsKeepsItsOriginal) {
    copy({{"a.wav", "aaa"}});
    FolderTemplate changed = FolderTemplate::forDrive(drive.uuid, drive.catalog);
    changed.downloads = "Extras";
    changed.save(drive.uuid, drive.catalog);
    EXPECT_EQ(bin(), all({"a.wav"}, Tidy::Result::kept("Its copy isn't in Assets any more, so the original stays.")));
}

// A copy cut short just as it is read again keeps its original, and why it
// couldn't be read is logged, not dropped.
TEST_F(BinOriginals, ACopyThatCantBeReadAgainIsLogged) {
    copy({{"a.wav", "RIFF and some audio"}});
    WorkContext work;
    work.onProgress([this](const WorkContext::Progress& p) {
        if (p.current == "a.wav") QFile::resize(copyOf("a.wav"), 4);
    });
    const LogCatcher log;
    EXPECT_EQ(Tidy::binOriginals(report, plan, downloads, true, drive.catalog, recorder.bin(), work),
              all({"a.wav"}, Tidy::Result::kept("Its copy on Work didn't match when checked again, so the original stays.")));
    EXPECT_EQ(log.count("veskar.copy", QtWarningMsg, copyOf("a.wav")), 1);
    EXPECT_TRUE(recorder.moved->isEmpty());
}

// An original saved again or deleted while its copy is being read again keeps
// its place: it is looked at once more right before the move.
TEST_F(BinOriginals, AnOriginalChangedWhileItsCopyIsReadAgainStays) {
    copy({{"saved.wav", "11111"}, {"deleted.wav", "22222"}, {"fine.wav", "33333"}});
    WorkContext work;
    work.onProgress([this](const WorkContext::Progress& p) {
        if (p.current == "saved.wav") writePlanFile(downloads + "/saved.wav", "11111", kOld + 10);
        if (p.current == "deleted.wav") QFile::remove(downloads + "/deleted.wav");
    });
    const std::vector<Tidy::Outcome> expected{
        {"saved.wav", Tidy::Result::kept("It changed after it was copied, so it stays.")},
        {"deleted.wav", Tidy::Result::kept("It isn't in Downloads any more.")},
        {"fine.wav", Tidy::Result::binned()},
    };
    EXPECT_EQ(Tidy::binOriginals(report, plan, downloads, true, drive.catalog, recorder.bin(), work), expected);
    EXPECT_EQ(*recorder.moved, QStringList{downloads + "/fine.wav"});
}

// A drive whose volume facts can't be read once it was found fit for writing
// (gone from its mount point just then) counts as away, and why is logged.
TEST_F(BinOriginals, ADriveWhoseFactsCantBeReadIsAwayAndLogged) {
    copy({{"a.wav", "aaa"}});
    const QString top = QDir::cleanPath(drive.mount);
    std::atomic<int> asked = 0;
    // The first look (is it writable?) gets the volume's own facts; the next fails.
    const ReadOnlyFile::FolderVolumeHook before = ReadOnlyFile::folderVolumeHook();
    const auto putBack = qScopeGuard([before] { ReadOnlyFile::setFolderVolumeHook(before); });
    using Facts = std::optional<ReadOnlyFile::VolumeInfo>;
    ReadOnlyFile::setFolderVolumeHook([top, before, &asked](const QString& path) -> Facts {
        if (path != top) return before ? before(path) : std::nullopt;
        if (asked++ > 0) throw std::runtime_error("the volume went away");
        return std::nullopt;
    });
    const LogCatcher log;
    const QString away = "Work isn't plugged in, so Veskar can't check the copies. Nothing was moved.";
    EXPECT_EQ(bin(), all({"a.wav"}, Tidy::Result::kept(away)));
    EXPECT_EQ(asked.load(), 2);
    EXPECT_EQ(log.count("veskar.copy", QtWarningMsg, "the volume went away"), 1);
    EXPECT_TRUE(recorder.moved->isEmpty());
}

// A folder on the way to the copies replaced by a link: what it leads to is
// no copy on the drive, even with the same bytes: away from the drive, or the
// Downloads folder itself, whose originals would then be their own "copies".
TEST_F(BinOriginals, CopiesReachedThroughALinkKeepTheirOriginals) {
    copy({{"a.wav", "aaa"}, {"b.wav", "bbb"}});
    const auto kept = all({"a.wav", "b.wav"}, Tidy::Result::kept("Its copy isn't in Assets any more, so the original stays."));
    const QString project = drive.mount + "/" + drive.project;
    const QString assetsFolder = drive.mount + "/" + assets;

    // The project moved away from the drive with its copies, a link left in its place.
    QTemporaryDir away;
    ASSERT_TRUE(QDir().mkpath(away.path() + "/Assets"));
    for (const char* name : {"a.wav", "b.wav"}) ASSERT_TRUE(QFile::copy(copyOf(name), away.path() + "/Assets/" + name));
    ASSERT_TRUE(QDir().rename(project, project + " (old)"));
    ASSERT_TRUE(QFile::link(away.path(), project));
    EXPECT_EQ(bin(), kept) << "the project is a link";
    ASSERT_TRUE(QFile::remove(project));
    ASSERT_TRUE(QDir().rename(project + " (old)", project));

    // Assets leads to the Downloads folder.
    ASSERT_TRUE(QDir(assetsFolder).removeRecursively());
    ASSERT_TRUE(QFile::link(downloads, assetsFolder));
    EXPECT_EQ(bin(), kept) << "Assets is a link to Downloads";

    EXPECT_TRUE(recorder.moved->isEmpty());
}

namespace {

// Where the file's first byte lies on its volume's device, or -1.
int64_t placeOnDevice(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    alignas(fiemap) std::byte space[sizeof(fiemap) + sizeof(fiemap_extent)]{};
    auto* map = reinterpret_cast<fiemap*>(space);
    map->fm_length = FIEMAP_MAX_OFFSET;
    map->fm_flags = FIEMAP_FLAG_SYNC;
    map->fm_extent_count = 1;
    const bool found = ::ioctl(fd, FS_IOC_FIEMAP, map) == 0 && map->fm_mapped_extents == 1;
    ::close(fd);
    return found ? static_cast<int64_t>(map->fm_extents[0].fe_physical) : -1;
}

}  // namespace

// A copy whose bytes on the drive went bad while another program holds the
// good ones in memory (a player with it mapped): checked again on the drive,
// not in memory, so its original stays.
TEST_F(BinOriginals, ACopyIsCheckedAgainOnTheDriveItself) {
    const QByteArray bytes(64 * 1024, 'g');
    copy({{"held.wav", bytes}});
    const QByteArray copyPath = QFile::encodeName(copyOf("held.wav"));
    const int fd = ::open(copyPath.constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    void* held = ::mmap(nullptr, bytes.size(), PROT_READ, MAP_SHARED | MAP_POPULATE, fd, 0);
    ::close(fd);
    ASSERT_NE(held, MAP_FAILED);
    const auto letGo = qScopeGuard([&] { ::munmap(held, bytes.size()); });
    ASSERT_EQ(::mlock(held, bytes.size()), 0);

    // The device now keeps another byte in the middle of the copy.
    const int64_t at = placeOnDevice(copyOf("held.wav"));
    ASSERT_GE(at, 0);
    const int image = ::open(QFile::encodeName(drive.volume->image()).constData(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(image, 0);
    const char bad = 'B';
    EXPECT_EQ(::pwrite(image, &bad, 1, at + 1000), 1);
    EXPECT_EQ(::fsync(image), 0);
    ::close(image);
    ASSERT_EQ(static_cast<const char*>(held)[1000], 'g') << "the good bytes are still in memory";

    EXPECT_EQ(bin(), all({"held.wav"}, Tidy::Result::kept("Its copy on Work didn't match when checked again, so the original stays.")));
    EXPECT_TRUE(recorder.moved->isEmpty());
}

// The real mover puts the original and its record in the desktop's trash.
TEST_F(BinOriginals, TheRealBinKeepsTheFileAndItsTrashInfo) {
    copy({{"real.wav", "the real thing"}});
    QTemporaryDir data;
    const QByteArray before = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", data.path().toUtf8());
    const std::vector<Tidy::Outcome> got = Tidy::binOriginals(report, plan, downloads, true, drive.catalog, Tidy::realBin());
    qputenv("XDG_DATA_HOME", before);
    EXPECT_EQ(got, all({"real.wav"}, Tidy::Result::binned()));
    EXPECT_FALSE(QFile::exists(downloads + "/real.wav"));
    QFile trashed(data.path() + "/Trash/files/real.wav");
    ASSERT_TRUE(trashed.open(QIODevice::ReadOnly));
    EXPECT_EQ(trashed.readAll(), "the real thing");
    QFile info(data.path() + "/Trash/info/real.wav.trashinfo");
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    EXPECT_TRUE(info.readAll().contains("Path=" + QUrl::toPercentEncoding(downloads + "/real.wav", "/")));
}

namespace {

// The desktop's trash itself, under a data folder of the test's own.
struct DesktopTrash : ::testing::Test {
    QTemporaryDir downloads;
    QTemporaryDir data;
    QTemporaryDir working;  // the program's working folder while the test runs
    QByteArray dataBefore = qgetenv("XDG_DATA_HOME");
    QString currentBefore = QDir::currentPath();

    void SetUp() override {
        useData(data.path());
        ASSERT_TRUE(QDir::setCurrent(working.path()));
    }
    void TearDown() override {
        QDir::setCurrent(currentBefore);
        if (dataBefore.isNull()) qunsetenv("XDG_DATA_HOME");
        else qputenv("XDG_DATA_HOME", dataBefore);
    }
    static void useData(const QString& folder) { qputenv("XDG_DATA_HOME", folder.toUtf8()); }
    QString download(const QString& name, const QByteArray& bytes, const QString& folder = {}) const {
        const QString path = (folder.isEmpty() ? downloads.path() : folder) + "/" + name;
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size());
        return path;
    }
    static std::optional<QString> bin(const QString& path) { return Tidy::moveToTrash(QUrl::fromLocalFile(path)); }
    static QByteArray contents(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The trashed files' contents, each with the Path line of its record.
    std::map<QByteArray, QByteArray> trashed(const QString& under) const {
        std::map<QByteArray, QByteArray> out;
        const QDir files(under + "/Trash/files");
        for (const QString& name : files.entryList(QDir::Files | QDir::Hidden)) {
            QByteArray path;
            for (const QByteArray& line : contents(under + "/Trash/info/" + name + ".trashinfo").split('\n'))
                if (line.startsWith("Path=")) path = QByteArray::fromPercentEncoding(line.mid(5));
            out[contents(files.filePath(name))] = path;
        }
        return out;
    }
};

}  // namespace

// Long names (a title in a script of three bytes a letter, say) and a name the
// Bin holds already: each file goes whole, with its record, and replaces nothing.
TEST_F(DesktopTrash, EveryFileGoesWholeWithItsRecord) {
    QTemporaryDir elsewhere;
    const QString longName = QString(80, QChar(0x65E5)) + ".wav";  // 244 bytes
    const QString longest = QString(251, u'a') + ".wav";            // 255 bytes
    const QString a = download(longName, "long one");
    const QString b = download(longName, "long two", elsewhere.path());
    const QString c = download(longest, "longest");
    const QString d = download("song.wav", "song one");
    const QString e = download("song.wav", "song two", elsewhere.path());
    for (const QString& path : {a, b, c, d, e}) {
        EXPECT_EQ(bin(path), std::nullopt) << path.toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
    }
    const std::map<QByteArray, QByteArray> expected{{"long one", QFile::encodeName(a)}, {"long two", QFile::encodeName(b)},
                                                    {"longest", QFile::encodeName(c)},  {"song one", QFile::encodeName(d)},
                                                    {"song two", QFile::encodeName(e)}};
    EXPECT_EQ(trashed(data.path()), expected);
}

// When the file can't go into the Bin it stays where it is, whole, and the
// move is told as failed; nothing is left behind.
TEST_F(DesktopTrash, AFileThatCantGoStaysWhereItIs) {
    // Something that isn't a folder where the Bin belongs.
    const QString blocked = data.path() + "/blocked";
    ASSERT_TRUE(QDir().mkpath(blocked));
    QFile notAFolder(blocked + "/Trash");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    // A Bin on another file system than the file.
    const QString other = TestVolumes::privateFolder(TestVolumes::tmpfs);
    if (other.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::tmpfs).toStdString();

    for (const QString& folder : {blocked, other}) {
        useData(folder);
        const QString song = download("song.wav", "the only song");
        EXPECT_NE(bin(song), std::nullopt) << folder.toStdString();
        EXPECT_EQ(contents(song), "the only song") << folder.toStdString();
        EXPECT_TRUE(trashed(folder).empty()) << folder.toStdString();
        EXPECT_TRUE(QDir(folder + "/Trash/info").isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
        EXPECT_TRUE(QDir(working.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }
}

// A drive served by a FUSE program (exFAT here) hands back what the system
// still holds of its device in memory: neither the copy's read-back nor a read
// again proves what the medium keeps. The medium spoils under such a copy; the
// original stays, with the reason, and is not handed to the Bin.
TEST(BinOriginalsOnExfat, ACopyNeverReadBackFromTheDriveKeepsItsOriginal) {
    PlanDrive drive(160, TestVolumes::Volume::Type::exfat);
    if (!drive.skip.isEmpty()) GTEST_SKIP() << drive.skip.toStdString();
    QTemporaryDir home;
    const QString homeBefore = ComputerFolders::home();
    ComputerFolders::setHome(home.path());
    const auto homeBack = qScopeGuard([&] { ComputerFolders::setHome(homeBefore); });
    const QString downloads = home.path() + "/Downloads";
    ASSERT_TRUE(QDir().mkpath(downloads));
    QByteArray bytes(200'000, Qt::Uninitialized);
    for (qsizetype i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + i / 251) & 0xff);
    writePlanFile(downloads + "/take.wav", bytes, kOld);
    const VerifiedCopy::Plan plan =
        VerifiedCopy::planFromComputer({downloads + "/take.wav"}, downloads, {downloads}, drive.project + "/Assets",
                                       drive.uuid, drive.mount, drive.catalog, Date::fromUnix(kOld + 3600));
    ASSERT_TRUE(plan.canCopy()) << plan.problemTexts().join('|').toStdString();
    const VerifiedCopy::Report report = run(plan, true, false, drive.catalog, WorkContext());
    ASSERT_EQ(report.copied().size(), 1u) << report.stopped.value_or("").toStdString();

    // The medium now keeps other bytes at the start of the copy.
    QFile image(drive.volume->image());
    ASSERT_TRUE(image.open(QIODevice::ReadWrite));
    const QByteArray head = bytes.left(64);
    const qsizetype at = image.readAll().indexOf(head);
    ASSERT_GE(at, 0);
    ASSERT_TRUE(image.seek(at));
    ASSERT_EQ(image.write(QByteArray(64, 'x')), 64);
    ASSERT_TRUE(image.flush());
    ASSERT_EQ(::fsync(image.handle()), 0);
    image.close();

    RecordingBin recorder;
    const auto outcomes = Tidy::binOriginals(report, plan, downloads, true, drive.catalog, recorder.bin());
    EXPECT_EQ(outcomes, (std::vector<Tidy::Outcome>{{"take.wav", Tidy::Result::kept(
        "Its copy on Work could only be checked against memory, so the original stays.")}}));
    EXPECT_TRUE(recorder.moved->isEmpty());
    // What the drive keeps, mounted again, is not the original.
    ASSERT_TRUE(drive.volume->unmount());
    ASSERT_TRUE(drive.volume->remount());
    QFile copy(drive.mount + "/" + drive.project + "/Assets/take.wav");
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_NE(copy.readAll(), bytes);
}
