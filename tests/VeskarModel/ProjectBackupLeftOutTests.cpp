#include "BackupRunning.h"

// A project's backup that leaves some of its files out says so when it ends:
// the user asked for the whole project, and a backup that ends untold reads
// as one that took it all.

namespace {

struct LeftOut {
    const char* name;
    // Clips of the wedding whose name is taken on the backup drive by other bytes.
    std::vector<int> taken;
    // Clip 4's size is listed on the backup drive by a file that can't be read
    // any more: whether clip 4 is already there cannot be told.
    bool unsure = false;
    int copied = 0;
    QStringList told;  // lines the result must hold
};

void PrintTo(const LeftOut& c, std::ostream* os) { *os << c.name; }

class ProjectBackupLeftOut : public BackupRunning, public ::testing::WithParamInterface<LeftOut> {};

}  // namespace

TEST_P(ProjectBackupLeftOut, IsToldWithTheFilesLeftOut) {
    const LeftOut& c = GetParam();
    for (int i : c.taken) writeFile(vault->mountPoint() + "/" + weddingThere + QStringLiteral("/Footage/A00%1.MOV").arg(i), 1000 + i, 'q');
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    if (c.unsure) {
        m.catalog().upsertFile(FileRecord{.drive = vaultId, .path = "Old/A009.MOV", .size = 300004,
                                          .mtimeNs = 1'700'000'000'000'000'000, .kind = MediaKind::video, .counts = true});
    }
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));

    int copied = 0;
    for (int i = 1; i <= 4; ++i) {
        const QString there = vault->mountPoint() + "/" + weddingThere + QStringLiteral("/Footage/A00%1.MOV").arg(i);
        if (digest(there) == digest(work->mountPoint() + "/" + clip(i))) ++copied;
        if (std::find(c.taken.begin(), c.taken.end(), i) != c.taken.end()) {
            EXPECT_EQ(QFileInfo(there).size(), 1000 + i) << "the other file at " << there.toStdString() << " was replaced";
        }
    }
    EXPECT_EQ(copied, c.copied);
    ASSERT_TRUE(r.result()) << "the backup left files out and ended untold";
    for (const QString& line : c.told)
        EXPECT_TRUE(r.result()->contains(line)) << line.toStdString() << "\n in: " << r.result()->join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    BackupRunning, ProjectBackupLeftOut,
    ::testing::Values(
        LeftOut{.name = "ANameTakenByOtherBytes", .taken = {4}, .copied = 3,
                .told = {"Left for now, changed since the last backup (1)."}},
        LeftOut{.name = "EveryNameTaken", .taken = {1, 2, 3, 4}, .copied = 0,
                .told = {"Nothing was backed up.", "Left for now, changed since the last backup (4)."}},
        LeftOut{.name = "AFileThatMayAlreadyBeThere", .unsure = true, .copied = 3,
                .told = {"Not backed up (1): A004.MOV."}}),
    [](const ::testing::TestParamInfo<LeftOut>& info) { return std::string(info.param.name); });

// The project's folder was renamed on the working drive before its backup ran
// (its drive read again since): the backup finds none of its files, and ends
// told rather than leaving the queue as if it had taken the project.
TEST_F(BackupRunning, AProjectWhoseFolderIsGoneIsToldAsNotBackedUp) {
    ASSERT_TRUE(QDir().rename(work->mountPoint() + "/" + runnerWedding,
                              work->mountPoint() + "/2025/Client work/Acme/31.05.25 Smith Wedding"));
    {
        Catalog c(space.catalogPath());
        catalogueVolume(c, work->mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_TRUE(BackupTo::files(runnerWedding, workId, m.catalog()).isEmpty()) << "the drive was read again";
    BackupRunner& r = m.backupRunner();
    r.start(weddingJob(vaultId), false);
    ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    EXPECT_TRUE(runnerFilesUnder(vault->mountPoint() + "/Backups").isEmpty());
    ASSERT_TRUE(r.result()) << "the backup took nothing of the project and ended untold";
    EXPECT_TRUE(r.result()->contains("Nothing was backed up.")) << r.result()->join("\n").toStdString();
    EXPECT_TRUE(r.result()->contains("No files of 31.05.25 Wedding were found on FAKE-WORK."))
        << r.result()->join("\n").toStdString();

    // A project whose files are all on the backup drive already copies nothing
    // too, and that is no news.
    r.setResult(std::nullopt);
    for (int run = 0; run < 2; ++run) {
        r.start(launchJob(vaultId), false);
        ASSERT_TRUE(runUntil([&] { return r.jobs().empty() && !r.isRunning(vaultId); }, 30000));
    }
    EXPECT_FALSE(r.result()) << r.result().value_or(QStringList()).join(" | ").toStdString();
}
