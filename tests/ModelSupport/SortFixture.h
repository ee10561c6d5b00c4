#pragma once
#include "Harness.h"

#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

#include <QDir>
#include <QFile>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>

// Sorting downloads over a real model: a test home folder with its Downloads,
// Documents and Desktop, working drives on private volumes with projects laid
// out by the first preset layout, and downloads written as real files with the
// age asked for.
class SortFixture : public ModelFixture {
protected:
    void TearDown() override {
        ModelFixture::TearDown();
    }

    QString home() const { return space.path() + "/home"; }
    QString downloads() const { return home() + "/Downloads"; }
    QString trash() const { return space.dataHome() + "/Trash/files"; }
    static FolderTemplate layout() { return FolderTemplate::presets().front().template_; }
    static Date day(int y, int m, int d) { return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))); }

    // A plugged-in working drive with the preset layout saved; its uuid.
    QString workingDrive(const QString& name, int mebibytes = 64,
                         TestVolumes::Volume::Type type = TestVolumes::Volume::Type::ext4) {
        volumes.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), name, QString(), mebibytes, type));
        MountedVolume& v = *volumes.back();
        if (!v.volume->ok()) return {};
        Catalog c(space.catalogPath());
        const QString id = catalogueVolume(c, v.mountPoint(), DriveRole::working).uuid;
        layout().save(id, c);
        QDir().mkpath(v.mountPoint() + "/Clients");
        return id;
    }
    QString mountOf(size_t drive = 0) const { return volumes.at(drive)->mountPoint(); }
    // A project folder under Clients/<client>; its path on the drive.
    QString project(Date when, const QString& name, size_t drive = 0, const QString& client = QStringLiteral("Acme")) {
        const QString path = "Clients/" + client + "/" + layout().shootFolderName(when, name);
        EXPECT_TRUE(QDir().mkpath(mountOf(drive) + u'/' + path));
        return path;
    }

    // A file in `folder` (Downloads by default) changed `ageSeconds` ago; its path.
    QString download(const QString& name, const QByteArray& bytes, double ageSeconds = 60, const QString& folder = {}) {
        const QString dir = folder.isEmpty() ? downloads() : folder;
        QDir().mkpath(dir);
        QFile f(dir + "/" + name);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        const double at = Date::now().unixSeconds() - ageSeconds;
        const timespec t{static_cast<time_t>(at), static_cast<long>((at - static_cast<time_t>(at)) * 1e9)};
        const timespec times[2] = {t, t};
        EXPECT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(dir + "/" + name).constData(), times, 0), 0);
        return dir + "/" + name;
    }

    AppModel& startSorting(std::function<Date()> clock = {}) {
        QDir().mkpath(downloads());
        AppModel& m = start(std::move(clock));
        EXPECT_TRUE(finished(m.idle(), 30000));
        m.sortSettings().setHome(home());
        return m;
    }
    static bool settled(AppModel& m) { return finished(m.sorting().settled(), 30000); }

    std::vector<std::unique_ptr<MountedVolume>> volumes;
};
