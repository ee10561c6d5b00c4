#include "SortShots.h"
#include "VeskarModel/Sorting/SortSession.h"
#include "ShotModel.h"

#include "Harness.h"
#include "KeptInMemory.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarUI/Sorting/SortDoneView.h"
#include "VeskarUI/Sorting/SortDownloadsView.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// A model in the test scope over its own space: a home folder with recent
// downloads, and the working drives asked for, each with projects.
struct SortScene {
    ModelSpace space;
    std::vector<std::unique_ptr<MountedVolume>> drives;
    std::unique_ptr<AppModel> model;

    explicit SortScene(const QStringList& driveNames, int projects = 5,
                       TestVolumes::Volume::Type type = TestVolumes::Volume::Type::ext4) {
        const QByteArray scope = qgetenv("VeskarDriveScope");
        qputenv("VeskarDriveScope", "fake");
        const FolderTemplate layout = FolderTemplate::presets().front().template_;
        std::vector<std::pair<QString, QString>> mounted;
        for (const QString& name : driveNames) {
            // Room for the copies and the 100 MB a copy leaves free.
            drives.push_back(std::make_unique<MountedVolume>(space.volumeRoot(), name, QString(), 160, type));
            if (!drives.back()->volume->ok()) continue;
            const QString mount = drives.back()->mountPoint();
            const char* clients[] = {"Northwind", "Acme", "Bluebird Films", "Acme", "Harbour Lights"};
            for (int i = 0; i < projects; ++i) {
                const Date when = Date::fromQDateTime(QDateTime(QDate(2025, 6 - i, 3 + i), QTime(12, 0)));
                const QString name = QStringList{"Launch film", "Spring campaign", "Documentary", "Portraits", "Wedding"}[i];
                QDir().mkpath(mount + "/Clients/" + clients[i] + "/" + layout.shootFolderName(when, name));
            }
            Catalog c(space.catalogPath());
            const QString uuid = catalogueVolume(c, mount, DriveRole::working).uuid;
            layout.save(uuid, c);
            mounted.emplace_back(uuid, mount);
        }
        AppModel::Setup setup = shotSetup(space);
        setup.copyPace = [this](int) { return copyPace; };
        model = std::make_unique<AppModel>(std::move(setup));
        for (const auto& [uuid, mount] : mounted) StandInDrives::mounts(*model)[uuid] = mount;
        model->standInChanged(AppModel::Field::mounts);
        model->sortSettings().setHome(space.path() + "/home");
        qputenv("VeskarDriveScope", scope);
        const struct {
            const char* name;
            int minutesAgo;
        } files[] = {{"Ocean drone loop.mov", 3}, {"Warm film emulation.cube", 50}, {"Interview music bed.wav", 240},
                     {"Brand font pack.zip", 1500}, {"Title template.mogrt", 4500}};
        for (const auto& f : files) download(f.name, f.minutesAgo);
    }
    AppModel& m() { return *model; }
    double copyPace = 0;  // seconds each copied file waits, to be seen in a shot
    QString downloads() const { return space.path() + "/home/Downloads"; }
    QString mount(size_t i = 0) const { return drives.at(i)->mountPoint(); }
    bool ok() const {
        for (const auto& d : drives)
            if (!d->volume->ok()) return false;
        return true;
    }
    QString download(const QString& name, int minutesAgo) {
        QDir().mkpath(downloads());
        const QString path = downloads() + "/" + name;
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(4096 + 977 * name.size(), 'x'));
        f.close();
        const timespec t{time(nullptr) - minutesAgo * 60, 0};
        const timespec times[2] = {t, t};
        ::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0);
        return path;
    }
    void open() {
        model->openSort();
        finished(model->sorting().settled(), 20000);
    }
    void waitForResult() {
        runUntil([&] { return model->sorting().done() || (model->sorting().state() && (model->sorting().state()->clashes || model->sorting().state()->problem)); }, 30000);
        finished(model->sorting().copied(), 30000);
    }
};

void shoot(SortScene& scene, const QString& name, const std::function<void(QWidget&, const QString&)>& save) {
    SortDownloadsView view(scene.m(), {});
    view.setFixedSize(660, 520);
    view.show();
    save(view, name);
}

// Long texts: a working drive named with one long word (a btrfs label), a
// project and downloads of long names, picked, copied and their originals
// checked (the long-named one kept, its copy changed on the drive).
void longTextStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    SortScene scene({"FAKE-ClientArchiveOfEveryProjectSince2019AndEveryBackupOfThem"}, 2, TestVolumes::Volume::Type::btrfs);
    if (!scene.ok()) return;
    AppModel& m = scene.m();
    const FolderTemplate layout = FolderTemplate::presets().front().template_;
    const QString project = "Clients/Harbour Lights Film and Television Productions/" +
                            layout.shootFolderName(Date::now(), "Spring campaign interviews with the whole team at the harbour");
    QDir().mkpath(scene.mount() + "/" + project);
    const QString longTake =
        scene.download("harbour_interview_take_07_second_camera_lavalier_backup_recorder_left_channel_from_the_boat.wav", 1);
    scene.download("A very long name for a film emulation look with many words in it, version two final.cube", 2);
    scene.open();
    m.sorting().chooseShoot(project);
    finished(m.sorting().settled(), 20000);
    m.sorting().toggle(longTake);
    m.sorting().toggle(scene.downloads() + "/Ocean drone loop.mov");
    shoot(scene, "sort-long-picked" + suffix, save);
    m.sorting().copy(false);
    scene.waitForResult();
    shoot(scene, "sort-long-result" + suffix, save);
    QFile copy(scene.mount() + "/" + project + "/Assets/" + QFileInfo(longTake).fileName());
    if (copy.open(QIODevice::ReadWrite)) copy.write("changed");
    copy.close();
    m.sorting().binOriginals();
    finished(m.sorting().binned(), 30000);
    shoot(scene, "sort-long-reported" + suffix, save);
}

}  // namespace

void sortWindowStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    {
        SortScene none({});
        none.open();
        shoot(none, "sort-no-drive" + suffix, save);
    }
    {
        SortScene two({"FAKE-STUDIO", "FAKE-ARCHIVE"});
        if (two.ok()) {
            two.open();
            shoot(two, "sort-drives" + suffix, save);
        }
    }
    longTextStates(suffix, save);
    SortScene scene({"FAKE-STUDIO"});
    if (!scene.ok()) return;
    AppModel& m = scene.m();
    scene.open();
    shoot(scene, "sort-projects" + suffix, save);
    m.sorting().toggle(scene.downloads() + "/Ocean drone loop.mov");
    m.sorting().toggle(scene.downloads() + "/Interview music bed.wav");
    shoot(scene, "sort-picked" + suffix, save);
    m.sorting().browse();
    m.sorting().setSearch("acme");
    shoot(scene, "sort-browsing" + suffix, save);
    m.sorting().chooseShoot(m.sorting().shoots(m.sorting().state()->drive.value_or(QString()))[1].path);
    finished(m.sorting().settled(), 20000);

    // A name already in the project's Assets folder: the question.
    const QString assets = scene.mount() + "/" + m.sorting().target()->shoot.path + "/Assets";
    QDir().mkpath(assets);
    QFile taken(assets + "/Ocean drone loop.mov");
    if (taken.open(QIODevice::WriteOnly)) taken.write("there already");
    taken.close();
    m.sorting().copy(false);
    scene.waitForResult();
    shoot(scene, "sort-footer-clash" + suffix, save);
    m.sorting().cancelClashes();
    QFile::remove(assets + "/Ocean drone loop.mov");

    // The copy under way, slowed down to be seen.
    scene.copyPace = 0.3;
    m.sorting().copy(false);
    runUntil([&] { return m.sorting().progress() && m.sorting().progress()->file > 0; }, 20000);
    shoot(scene, "sort-footer-copying" + suffix, save);
    scene.copyPace = 0;
    scene.waitForResult();
    shoot(scene, "sort-result-offered" + suffix, save);

    // One original changed after its copy: kept, with its reason.
    QFile changed(scene.downloads() + "/Interview music bed.wav");
    if (changed.open(QIODevice::Append)) changed.write("changed");
    changed.close();
    // Dated a while back, so that the next copies don't wait for it to settle.
    const timespec back{time(nullptr) - 600, 0};
    const timespec backTimes[2] = {back, back};
    ::utimensat(AT_FDCWD, QFile::encodeName(changed.fileName()).constData(), backTimes, 0);
    m.sorting().binOriginals();
    shoot(scene, "sort-result-checking" + suffix, save);
    finished(m.sorting().binned(), 30000);
    shoot(scene, "sort-result-reported" + suffix, save);

    // The project folder gone before the next copy: the problem line.
    m.sorting().again();
    finished(m.sorting().settled(), 20000);
    m.sorting().selectAll();
    QDir(scene.mount() + "/" + m.sorting().target()->shoot.path).removeRecursively();
    m.sorting().copy(false);
    scene.waitForResult();
    shoot(scene, "sort-footer-problem" + suffix, save);

    // A copy stopped part-way: the red result with the copy's own lines, into
    // a project still there (the list read again without the one removed).
    m.sorting().reload(true);
    finished(m.sorting().settled(), 20000);
    m.sorting().chooseShoot(m.sorting().shoots(m.sorting().state()->drive.value_or(QString()))[0].path);
    finished(m.sorting().settled(), 20000);
    scene.copyPace = 0.3;
    m.sorting().copy(false);
    runUntil([&] { return m.sorting().progress() && m.sorting().progress()->file > 0; }, 20000);
    m.sorting().stopCopy();
    scene.waitForResult();
    scene.copyPace = 0;
    shoot(scene, "sort-result-stopped" + suffix, save);

    // Every file copied again, to a drive whose memory may have answered the
    // read-back: the green result with the line naming those copies.
    m.sorting().again();
    finished(m.sorting().settled(), 20000);
    QDir(scene.mount() + "/" + m.sorting().target()->shoot.path + "/Assets").removeRecursively();
    m.sorting().selectAll();
    {
        KeptInMemory faults;
        const VerifiedCopy::Seam::Install installed(faults);
        m.sorting().copy(false);
        scene.waitForResult();
    }
    shoot(scene, "sort-result-from-memory" + suffix, save);
}
