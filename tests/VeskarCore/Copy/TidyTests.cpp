#include "PlanFixture.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Copy/Tidy.h"
#include "VeskarCore/Copy/VerifiedCopy.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Folders/FolderTemplate.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <mutex>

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
