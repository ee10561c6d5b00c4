#pragma once
#include "CardFixture.h"

#include "VeskarCore/Copy/BackupTo.h"

#include <QDateTime>

// A working drive and a backup drive for the backup previews and the back-up
// sheet, both private ext4 volumes catalogued into the model's catalog:
// - on the working drive, three shoots (each holds a Video folder, which is
//   what makes a folder at the project level a shoot to the backup check):
//   the wedding (three new files), the launch (one file that has changed since
//   its backup) and the portrait (one changed file and one new one);
// - on the backup drive, at its top, a hidden folder and a link beside
//   "Archive/2024/Old" and "Backups", which holds the earlier copies of the
//   launch and the portrait. (A camera folder at its top would make it look
//   like a card, which is never backed up to.)
namespace BackupScene {

inline const QString wedding = QStringLiteral("2025/Client work/Acme/31.05.25 Wedding");
inline const QString launch = QStringLiteral("2025/Client work/Acme/01.06.25 Launch");
inline const QString portrait = QStringLiteral("2025/Client work/Bo/02.06.25 Portrait");

// A file written an hour ago, so it counts as settled.
inline void writeSettled(const QString& path, const QByteArray& data) {
    write(path, data);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    f.setFileTime(QDateTime::currentDateTimeUtc().addSecs(-3600), QFileDevice::FileModificationTime);
}

}  // namespace BackupScene

class BackupDrives : public ModelFixture {
protected:
    void SetUp() override {
        using namespace BackupScene;
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), 32);
        // Room for the copies and the 100 MB a backup leaves free.
        vault = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-VAULT", QString(), 160);
        if (!work->volume->ok()) GTEST_SKIP() << work->volume->skipReason().toStdString();
        if (!vault->volume->ok()) GTEST_SKIP() << vault->volume->skipReason().toStdString();
        const QString w = work->mountPoint(), v = vault->mountPoint();
        for (int i = 1; i <= 3; ++i) writeSettled(w + "/" + wedding + QString("/Video/A00%1.MOV").arg(i), bytes(150000 + i, i));
        writeSettled(w + "/" + launch + "/Video/B001.MOV", bytes(120000, 20));
        writeSettled(w + "/" + portrait + "/Video/P001.MOV", bytes(90000, 30));
        writeSettled(w + "/" + portrait + "/Video/P002.MOV", bytes(80000, 31));
        writeSettled(v + "/Backups/Acme/01.06.25 Launch/Video/B001.MOV", bytes(110000, 21));
        writeSettled(v + "/Backups/Bo/02.06.25 Portrait/Video/P001.MOV", bytes(70000, 32));
        for (const char* folder : {".hidden/inside", "Archive/2024/Old"})
            EXPECT_TRUE(QDir().mkpath(v + "/" + folder));
        EXPECT_TRUE(QFile::link(v + "/Backups", v + "/Linked"));
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, w, DriveRole::working).uuid;
        vaultId = catalogueVolume(c, v, DriveRole::backup).uuid;
    }

    // Stores where backups go on the backup drive, as the sheet's first page does
    // (through the model once it runs: it keeps the backup settings).
    void placeInside(const QString& folder) {
        if (started()) {
            model().backupChoicesKeeping().setPlace(vaultId, BackupTo::Place::inside(folder));
            model().backupChoicesKeeping().setOn(vaultId, true);
            return;
        }
        Catalog c(space.catalogPath());
        BackupTo::setPlace(vaultId, BackupTo::Place::inside(folder), c);
        BackupTo::setOn(vaultId, true, c);
    }

    // Starts the model and waits for its first backup check.
    AppModel& checked(std::function<Date()> clock = {}) {
        AppModel& m = start(std::move(clock));
        EXPECT_TRUE(finished(m.idle(), 30000));
        EXPECT_TRUE(runUntil([&] { return (check2Of(m, workId) != nullptr) && !m.backupCheck().running(); }, 30000));
        // Fingerprinting the drives moves their catalogue counters: the tests start once it is over.
        EXPECT_TRUE(finished(m.backupsSettled(), 30000));
        return m;
    }

    std::unique_ptr<MountedVolume> work, vault;
    QString workId, vaultId;
};
