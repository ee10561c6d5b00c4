#include "ShootTestDrive.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/FolderSystemError.h"
#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "Support/ProblemPrinter.h"

#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <unistd.h>

// The drive itself refusing a folder part-way through (here: no room left):
// the system's reason comes first, then how many folders were made and stay.

namespace {

using FullWorkingDrive = ShootTest::WorkingDrive;

// The empty files roomFor leaves at the top of the volume, all removed.
void removeFillers(const QString& mount) {
    for (const QString& name : QDir(mount).entryList({"filler-*"}, QDir::Files))
        ASSERT_TRUE(QFile::remove(mount + "/" + name)) << name.toStdString();
}

// Leaves room on the volume for `folders` more folders and no more: every
// other free inode is taken by an empty file at its top.
void roomFor(const QString& mount, int folders) {
    removeFillers(mount);
    QStringList files;
    for (int i = 0;; ++i) {
        const QString path = mount + "/filler-" + QString::number(i);
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd < 0) {
            ASSERT_EQ(errno, ENOSPC) << path.toStdString();
            break;
        }
        ::close(fd);
        files << path;
    }
    ASSERT_GE(files.size(), folders);
    for (int i = 0; i < folders; ++i) ASSERT_EQ(::unlink(QFile::encodeName(files.takeLast()).constData()), 0);
}

// What `make` threw: the system's error with its count, or what it did instead.
QString stopped(const std::function<void()>& make, qsizetype made) {
    try {
        make();
    } catch (const FolderSystemError& e) {
        EXPECT_EQ(e.code(), std::errc::no_space_on_device);
        EXPECT_EQ(e.made, made);
        return QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        return QString("something else: ") + e.what();
    }
    return "(made)";
}

// A card of one FX3 clip shot on 31 May 2025.
CardMedia oneClipCard() {
    CardMedia::Camera fx3;
    fx3.body = {"FX3", std::nullopt};
    fx3.files << "/card/C0001.MP4";
    fx3.clips.push_back(*CameraBody::clipNumber("C0001.MP4"));
    return CardMedia("2025-05-31", {}, {fx3}, {});
}

}  // namespace

TEST_F(FullWorkingDrive, NoRoomPartWayThroughTellsWhatWasMade) {
    ShootTest::makeFolders(mount, {"2025/Client work"});
    // A new client: its folder is made, then there is no room for the project's.
    const NewShoot::Request request("NewCo", "Launch", ShootTest::localNoon(2025, 5, 31), false, true, {"FX3"},
                                    NewShoot::DateStyle::ddmmyy);
    const NewShoot::Plan p = NewShoot::plan(mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    roomFor(mount, 1);
    const QString project = mount + "/2025/Client work/NewCo/31.05.25 Launch";
    EXPECT_EQ(stopped([&] { NewShoot::create(p, request, *catalog, true); }, 1),
              project + ": No space left on device. Made so far: 1 empty folder(s).");
    EXPECT_TRUE(QFileInfo(mount + "/2025/Client work/NewCo").isDir());
    EXPECT_FALSE(QFileInfo::exists(project));

    // Adding a card to a project: the footage folder is made, then there is
    // no room for the camera's folder.
    removeFillers(mount);
    ShootTest::makeFolders(mount, {"2025/Client work/NewCo/31.05.25 Launch"});
    const QString shoot = "2025/Client work/NewCo/31.05.25 Launch";
    const CardMedia media = oneClipCard();
    const std::map<QString, QString> choices{{"FX3", "FX3"}};
    const AddToShoot::Shoot launch{"NewCo", "31.05.25 Launch", shoot};
    const AddToShoot::Plan add = AddToShoot::plan(mount, launch, media, {}, choices, {},
                                                  FolderTemplate::classic(NewShoot::DateStyle::ddmmyy), std::nullopt,
                                                  std::nullopt);
    ASSERT_TRUE(add.canAdd()) << sentences(add.problems).join(" | ").toStdString();
    ASSERT_EQ(add.create.value(1), shoot + "/Footage/FX3") << add.create.join(" | ").toStdString();
    roomFor(mount, 1);
    EXPECT_EQ(stopped([&] { AddToShoot::create(add, media, {}, choices, {}, *catalog, true); }, 1),
              mount + "/" + shoot + "/Footage/FX3: No space left on device. Made so far: 1 empty folder(s).");
    EXPECT_TRUE(QFileInfo(mount + "/" + shoot + "/Footage").isDir());
}

// Adding a card to a project on the working drive mounted read-only: told as
// that, where it read as another drive; nothing is made.
TEST_F(FullWorkingDrive, AReadOnlyDriveIsToldAsThatWhenACardIsAdded) {
    const QString shoot = "2025/Client work/NewCo/31.05.25 Launch";
    ShootTest::makeFolders(mount, {shoot});
    const CardMedia media = oneClipCard();
    const std::map<QString, QString> choices{{"FX3", "FX3"}};
    const AddToShoot::Plan add = AddToShoot::plan(mount, {"NewCo", "31.05.25 Launch", shoot}, media, {}, choices, {},
                                                  FolderTemplate::classic(NewShoot::DateStyle::ddmmyy), std::nullopt,
                                                  std::nullopt);
    ASSERT_TRUE(add.canAdd()) << sentences(add.problems).join(" | ").toStdString();
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", mount}), 0);
    QString error = "(made)";
    try {
        AddToShoot::create(add, media, {}, choices, {}, *catalog, true);
    } catch (const NewShoot::ShootError& e) {
        error = e.description;
    }
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,rw", mount}), 0);
    EXPECT_TRUE(error.startsWith("Veskar can't write to Work: it's mounted read-only")) << error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(mount + "/" + shoot + "/Footage"));
}
