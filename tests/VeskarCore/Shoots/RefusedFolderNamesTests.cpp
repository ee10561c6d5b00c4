#include "ShootTestDrive.h"
#include "VeskarCore/Copy/BackupFolders.h"
#include "VeskarCore/Copy/BackupPlan.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/AddToShootPlan.h"
#include "VeskarCore/Shoots/ComputerFolderCreate.h"
#include "VeskarCore/Shoots/NewShootCreate.h"
#include "VeskarCore/Shoots/NewShootPlan.h"
#include "VeskarCore/Shoots/ShootFolderMaking.h"
#include "Support/ProblemPrinter.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <sys/statvfs.h>
#include <thread>

// Folder names the drive's file system cannot hold, though the naming rule
// lets them through (it refuses only "/" and ":"): a character exFAT forbids,
// which its FUSE program answers with "no such file", or a name longer than
// the drive takes. The folder makers say which name and why, in the copy's
// words, never the system's; a drive that went away still reads as gone.

using ShootTest::foldersUnder;
using Type = TestVolumes::Volume::Type;

namespace {

// A private volume of the type asked, catalogued as a working or a backup drive.
struct Drive {
    Drive(Type type, const QString& name, DriveRole role) {
        volume = std::make_unique<TestVolumes::Volume>(type, TestVolumes::Volume::Options{.name = name});
        if (!volume->ok()) return;
        mount = volume->mountPoint();
        uuid = ReadOnlyFile::volumeInfo(mount).uuid;
        catalog = std::make_unique<Catalog>(dir.filePath("catalog.sqlite"));
        catalog->upsertDrive(DriveRecord{.uuid = uuid, .name = name, .role = role,
                                         .fileSystem = type == Type::exfat ? "exfat" : "ext4", .lastMount = mount});
    }

    QTemporaryDir dir;
    std::unique_ptr<TestVolumes::Volume> volume;
    QString mount, uuid;
    std::unique_ptr<Catalog> catalog;
};

struct NamedProject {
    const char* what;
    Type type;
    QString client, project;
    QString refusal;
};

QString refusedFor(const QString& name, const QString& chars) {
    return "Not made: \u201c" + name + "\u201d has a name Work can't hold: it doesn't allow " + chars + " in names.";
}

// The sentence of the refused name that `make` throws; otherwise what it did instead.
QString refusalOf(const std::function<void()>& make) {
    try {
        make();
    } catch (const NewShoot::ShootError& e) {
        EXPECT_EQ(e.kind, NewShoot::ShootError::Kind::nameRefused) << e.description.toStdString();
        return e.description;
    } catch (const std::exception& e) {
        return QString("told in the system's words: ") + e.what();
    }
    return "(made)";
}

}  // namespace

// A new project whose client or project folder has a name the working drive
// refuses: creating it stops there with the name and why.
TEST(RefusedFolderNames, ANewProjectFolderTheDriveCannotHoldIsToldByName) {
    const std::vector<NamedProject> cases = {
        {"a client with \u201c?\u201d on exFAT", Type::exfat, "Why?", "Wedding", refusedFor("Why?", "\u201c?\u201d")},
        {"a client with quotes on exFAT", Type::exfat, "Say \"so\"", "Wedding",
         refusedFor("Say \"so\"", "\u201c\"\u201d")},
        {"a project with \u201c<\u201d, \u201c|\u201d and \u201c>\u201d on exFAT", Type::exfat, "Acme", "<a|b>",
         refusedFor("31.05.25 <a|b>", "\u201c<\u201d, \u201c|\u201d or \u201c>\u201d")},
        {"a project with \u201c\\\u201d and \u201c*\u201d on exFAT", Type::exfat, "Acme", "back\\slash*",
         refusedFor("31.05.25 back\\slash*", "\u201c\\\u201d or \u201c*\u201d")},
    };
    for (const NamedProject& c : cases) {
        SCOPED_TRACE(c.what);
        Drive work(c.type, "Work", DriveRole::working);
        ASSERT_TRUE(work.volume->ok()) << work.volume->skipReason().toStdString();
        ShootTest::makeFolders(work.mount, {"2025/Client work/Acme"});
        const NewShoot::Request request(c.client, c.project, ShootTest::localNoon(2025, 5, 31), false, true, {"FX3"},
                                        NewShoot::DateStyle::ddmmyy);
        const NewShoot::Plan p = NewShoot::plan(work.mount, request, std::nullopt);
        ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
        EXPECT_EQ(refusalOf([&] { NewShoot::create(p, request, *work.catalog, true); }), c.refusal);
        EXPECT_EQ(foldersUnder(work.mount), (QStringList{"2025", "2025/Client work", "2025/Client work/Acme"}));
    }
    // A project folder's name of more bytes than a folder's name holds (255 on
    // ext4), though of fewer than 200 characters, is refused before anything is made.
    Drive work(Type::ext4, "Work", DriveRole::working);
    ASSERT_TRUE(work.volume->ok()) << work.volume->skipReason().toStdString();
    ShootTest::makeFolders(work.mount, {"2025/Client work/Acme"});
    const QString longName = QString(124, u'\u00e9');  // 248 bytes, and 9 more for the date before it
    const NewShoot::Request request("Acme", longName, ShootTest::localNoon(2025, 5, 31), false, true, {"FX3"},
                                    NewShoot::DateStyle::ddmmyy);
    const NewShoot::Plan p = NewShoot::plan(work.mount, request, std::nullopt);
    EXPECT_FALSE(p.canCreate());
    EXPECT_EQ(sentences(p.problems).join(" | "), "Project name \u201c31.05.25 " + longName + "\u201d: is too long");
}

// A refused name after other folders of the same call were made: they stay,
// and the sentence says how many, as every other stop part-way through does.
TEST(RefusedFolderNames, ARefusedNamePartWayThroughTellsWhatWasMade) {
    Drive work(Type::exfat, "Work", DriveRole::working);
    ASSERT_TRUE(work.volume->ok()) << work.volume->skipReason().toStdString();
    ShootTest::makeFolders(work.mount, {"2025/Client work"});
    // A new client: its folder is made before the project's name is refused.
    const NewShoot::Request request("NewCo", "<a|b>", ShootTest::localNoon(2025, 5, 31), false, true, {"FX3"},
                                    NewShoot::DateStyle::ddmmyy);
    const NewShoot::Plan p = NewShoot::plan(work.mount, request, std::nullopt);
    ASSERT_TRUE(p.canCreate()) << sentences(p.problems).join(" | ").toStdString();
    EXPECT_EQ(refusalOf([&] { NewShoot::create(p, request, *work.catalog, true); }),
              refusedFor("31.05.25 <a|b>", "\u201c<\u201d, \u201c|\u201d or \u201c>\u201d") +
                  " Made so far: 1 empty folder(s).");
    EXPECT_EQ(foldersUnder(work.mount), (QStringList{"2025", "2025/Client work", "2025/Client work/NewCo"}));

    // Adding a card: the footage folder is made, then the camera folder picked
    // for the body is refused.
    const QString shoot = "2025/Client work/NewCo/31.05.25 Launch";
    ShootTest::makeFolders(work.mount, {shoot});
    CardMedia::Camera fx3;
    fx3.body = {"FX3", std::nullopt};
    fx3.files << "/card/C0001.MP4";
    fx3.clips.push_back(*CameraBody::clipNumber("C0001.MP4"));
    const CardMedia media("2025-05-31", {}, {fx3}, {});
    const std::map<QString, QString> choices{{"FX3", "Cam?"}};
    const AddToShoot::Shoot launch{"NewCo", "31.05.25 Launch", shoot};
    const AddToShoot::Plan add =
        AddToShoot::plan(work.mount, launch, media, {}, choices, {}, FolderTemplate::classic(NewShoot::DateStyle::ddmmyy),
                         std::nullopt, std::nullopt);
    ASSERT_TRUE(add.canAdd()) << sentences(add.problems).join(" | ").toStdString();
    ASSERT_EQ(add.create.value(1), shoot + "/Footage/Cam?") << add.create.join(" | ").toStdString();
    EXPECT_EQ(refusalOf([&] { AddToShoot::create(add, media, {}, choices, {}, *work.catalog, true); }),
              refusedFor("Cam?", "\u201c?\u201d") + " Made so far: 1 empty folder(s).");
    EXPECT_TRUE(QFileInfo(work.mount + "/" + shoot + "/Footage").isDir());
}

// A backup of a project whose folder has a character exFAT forbids, to an
// exFAT backup drive: the folders above it are made, then it is told by name.
TEST(RefusedFolderNames, ABackupFolderTheBackupDriveCannotHoldIsToldByName) {
    Drive vault(Type::exfat, "Vault", DriveRole::backup);
    ASSERT_TRUE(vault.volume->ok()) << vault.volume->skipReason().toStdString();
    BackupTo::Plan plan;
    plan.copy.target = VerifiedCopy::Drive{"Vault", vault.uuid, vault.mount};
    plan.copy.source = VerifiedCopy::BackupSource{};
    plan.missing = {"2025", "2025/Acme", "2025/Acme/Why? Day 1", "2025/Acme/Why? Day 1/Footage"};
    EXPECT_EQ(refusalOf([&] { BackupFolders::make(plan, *vault.catalog, true, true); }),
              "Not made: \u201cWhy? Day 1\u201d has a name Vault can't hold: it doesn't allow \u201c?\u201d in names. "
              "Made so far: 2 empty folder(s).");
    EXPECT_EQ(foldersUnder(vault.mount), (QStringList{"2025", "2025/Acme"}));
}

// A new folder on this computer, in a Pictures folder that is an exFAT drive
// mounted there: told by name, nothing made or kept.
TEST(RefusedFolderNames, AFolderOnThisComputerTheDriveCannotHoldIsToldByName) {
    QTemporaryDir homeDir, catalogDir;
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(*ComputerFolders::resolved(homeDir.path()));
    const auto restore = qScopeGuard([&] { ComputerFolders::setHome(oldHome); });
    const QString home = ComputerFolders::home();
    TestVolumes::Volume pictures(Type::exfat, TestVolumes::Volume::Options{.name = "Pictures", .at = home + "/Pictures"});
    ASSERT_TRUE(pictures.ok()) << pictures.skipReason().toStdString();
    Catalog catalog(catalogDir.path() + "/catalog.sqlite");
    ComputerFolders::load(catalog);
    EXPECT_EQ(refusalOf([&] { ComputerFolders::create("Why?", ComputerFolders::Place::pictures, catalog, true); }),
              "Not made: \u201cWhy?\u201d has a name Pictures can't hold: it doesn't allow \u201c?\u201d in names.");
    EXPECT_EQ(foldersUnder(pictures.mountPoint()), QStringList());
    EXPECT_TRUE(ComputerFolders::roots().empty());
}

// The same in a home that is itself such a drive and has no Pictures folder
// yet: Pictures is made first and stays, and the refusal says it was made.
TEST(RefusedFolderNames, AFolderRefusedAfterItsPicturesFolderWasMadeSaysSo) {
    TestVolumes::Volume drive(Type::exfat, TestVolumes::Volume::Options{.name = "Home"});
    ASSERT_TRUE(drive.ok()) << drive.skipReason().toStdString();
    QTemporaryDir catalogDir;
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(*ComputerFolders::resolved(drive.mountPoint()));
    const auto restore = qScopeGuard([&] { ComputerFolders::setHome(oldHome); });
    Catalog catalog(catalogDir.path() + "/catalog.sqlite");
    ComputerFolders::load(catalog);
    EXPECT_EQ(refusalOf([&] { ComputerFolders::create("Why?", ComputerFolders::Place::pictures, catalog, true); }),
              "Not made: \u201cWhy?\u201d has a name Pictures can't hold: it doesn't allow \u201c?\u201d in names. "
              "Made so far: 1 empty folder(s).");
    EXPECT_EQ(foldersUnder(drive.mountPoint()), QStringList{"Pictures"});
    EXPECT_TRUE(ComputerFolders::roots().empty());
}

// A name exFAT refuses, when the folder it goes in is gone or the drive's
// FUSE program died: the system's error, as for any drive gone.
TEST(RefusedFolderNames, ARefusedNameOnADriveGoneIsTheDriveGone) {
    for (const bool killed : {false, true}) {
        SCOPED_TRACE(killed ? "the drive's FUSE program died" : "the folder it goes in is gone");
        Drive work(Type::exfat, "Work", DriveRole::working);
        ASSERT_TRUE(work.volume->ok()) << work.volume->skipReason().toStdString();
        ShootTest::makeFolders(work.mount, {"2025/Acme"});
        if (killed) {
            ASSERT_EQ(::kill(work.volume->fuseDaemon(), SIGKILL), 0);
            const QByteArray top = QFile::encodeName(work.mount);
            bool stopped = false;
            for (int wait = 0; wait < 3000 && !stopped; ++wait) {  // the fail-safe: 30 s
                struct statvfs st {};
                stopped = ::statvfs(top.constData(), &st) != 0 && errno == ENOTCONN;
                if (!stopped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ASSERT_TRUE(stopped) << "the mount still answers";
        } else {
            ASSERT_TRUE(QDir(work.mount + "/2025/Acme").removeRecursively());
        }
        EXPECT_THROW(ShootFolderMaking::makeOne(work.mount + "/2025/Acme/Why?", "Work"), std::system_error);
        if (killed) {
            EXPECT_TRUE(work.volume->remount());
        }
    }
}
