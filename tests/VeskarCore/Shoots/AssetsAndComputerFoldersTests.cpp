#include "ShootTestDrive.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Shoots/AssetsFolder.h"
#include "VeskarCore/Shoots/ComputerFolderCreate.h"
#include "VeskarCore/Folders/ShootError.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <functional>

using ShootTest::foldersUnder;
using ShootTest::makeFile;
using ShootTest::makeFolders;

namespace {

const QString assetsShoot = "2025/Client work/Acme/31.05.25 Wedding";

// The sentence of a refusal, or "(no error)".
QString refusal(const std::function<void()>& call) {
    try {
        call();
    } catch (const NewShoot::ShootError& e) {
        return e.description;
    }
    return "(no error)";
}

using AssetsFolders = ShootTest::WorkingDrive;

}  // namespace

TEST_F(AssetsFolders, FoundOrMadeInsideTheProject) {
    makeFolders(mount, {assetsShoot + "/Footage", "2025/Client work/Beta/01.06.25 Launch/assets"});
    const QString made = AssetsFolder::make(assetsShoot, mount, uuid, *catalog, true);
    EXPECT_EQ(made, mount + "/" + assetsShoot + "/Assets");
    EXPECT_TRUE(QFileInfo(made).isDir());
    // Found again, nothing more made.
    EXPECT_EQ(AssetsFolder::make(assetsShoot, mount, uuid, *catalog, true), made);
    // Another letter case is the same folder, kept as it is.
    const QString beta = "2025/Client work/Beta/01.06.25 Launch";
    EXPECT_EQ(AssetsFolder::make(beta, mount, uuid, *catalog, true), mount + "/" + beta + "/assets");
    EXPECT_EQ(foldersUnder(mount + "/" + beta), QStringList{"assets"});
}

TEST_F(AssetsFolders, Refusals) {
    makeFolders(mount, {assetsShoot, "2025/Client work/Acme/01.06.25 Filed"});
    makeFile(mount + "/2025/Client work/Acme/01.06.25 Filed/Assets");
    const QString drive = mount.section('/', -1);
    using Kind = NewShoot::ShootError::Kind;
    struct Case {
        QString shoot;
        bool confirmed;
        QString uuid;
        QString text;
        Kind kind;
    };
    for (const Case& c : {
             Case{assetsShoot, false, uuid, "Not made: the user hasn't clicked.", Kind::notConfirmed},
             Case{assetsShoot, true, "OTHER", "Not made: Assets folders only go on your working drive.", Kind::wrongDrive},
             Case{"2025/Client work/Acme", true, uuid, "Refused: 2025/Client work/Acme isn't a project on " + drive + "'s folder setup.", Kind::outside},
             Case{"2025/Client work//Acme/x", true, uuid, "Refused: 2025/Client work//Acme/x isn't a project on " + drive + "'s folder setup.", Kind::outside},
             Case{"/2025/Client work/Acme", true, uuid, "Refused: /2025/Client work/Acme isn't a project on " + drive + "'s folder setup.", Kind::outside},
             Case{"2025/Client work/Acme/../Acme", true, uuid, "Refused: 2025/Client work/Acme/../Acme isn't a project on " + drive + "'s folder setup.", Kind::outside},
             Case{"2025/Client work/Acme/02.06.25 Gone", true, uuid, "Stopped: the project folder 2025/Client work/Acme/02.06.25 Gone isn't there.", Kind::missing},
             Case{"2025/Client work/Acme/01.06.25 Filed", true, uuid, "Stopped: 2025/Client work/Acme/01.06.25 Filed/Assets is there but isn't a folder.", Kind::notAFolder},
         }) {
        // Callers act on the kind; the sentence is shown as it stands.
        try {
            AssetsFolder::make(c.shoot, mount, c.uuid, *catalog, c.confirmed);
            ADD_FAILURE() << "no refusal for " << c.shoot.toStdString();
        } catch (const NewShoot::ShootError& e) {
            EXPECT_EQ(e.description, c.text) << c.shoot.toStdString();
            EXPECT_EQ(e.kind, c.kind) << c.shoot.toStdString();
        }
    }
    EXPECT_EQ(foldersUnder(mount + "/" + assetsShoot), QStringList{});
}

// The working drive mounted read-only: told as that, where it read as another
// drive ("Assets folders only go on your working drive"); nothing is made.
TEST_F(AssetsFolders, AReadOnlyWorkingDriveIsToldAsThat) {
    makeFolders(mount, {assetsShoot});
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,ro", mount}), 0);
    const QString error = refusal([&] { AssetsFolder::make(assetsShoot, mount, uuid, *catalog, true); });
    ASSERT_EQ(QProcess::execute("mount", {"-o", "remount,rw", mount}), 0);
    EXPECT_TRUE(error.startsWith("Veskar can't write to Work: it's mounted read-only")) << error.toStdString();
    EXPECT_EQ(foldersUnder(mount + "/" + assetsShoot), QStringList{});
}

TEST_F(AssetsFolders, ThroughTheWriteFenceWithTheLayoutsOwnName) {
    makeFolders(mount, {assetsShoot});
    // A name the layout may not use falls back to Assets.
    FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    layout.downloads = ".hidden";
    catalog->setSetting("template." + uuid, layout.encoded());
    EXPECT_EQ(AssetsFolder::make(assetsShoot, mount, uuid, *catalog, true), mount + "/" + assetsShoot + "/Assets");

    layout.downloads = "Downloads";
    catalog->setSetting("template." + uuid, layout.encoded());
    EXPECT_EQ(AssetsFolder::make(assetsShoot, mount, uuid, *catalog, true), mount + "/" + assetsShoot + "/Downloads");

    // A project folder reached through a symbolic link is not the project.
    ASSERT_TRUE(QFile::link(mount + "/" + assetsShoot, mount + "/2025/Client work/Acme/03.06.25 Linked"));
    EXPECT_EQ(refusal([&] { AssetsFolder::make("2025/Client work/Acme/03.06.25 Linked", mount, uuid, *catalog, true); }),
              "Stopped: the project folder 2025/Client work/Acme/03.06.25 Linked isn't there.");

    // Another volume mounted as a project folder: the fence won't write onto another drive.
    const QString other = "2025/Client work/Acme/02.06.25 Other";
    TestVolumes::Volume::Options o;
    o.at = mount + "/" + other;
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, o);
    if (!inner.ok()) GTEST_SKIP() << inner.skipReason().toStdString();
    const QString text = refusal([&] { AssetsFolder::make(other, mount, uuid, *catalog, true); });
    EXPECT_TRUE(text.startsWith("Not made: ") && text.endsWith(" is on another drive, so Veskar won't write there."))
        << text.toStdString();
    EXPECT_EQ(QDir(inner.mountPoint()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{});
}

TEST(ComputerFolderCreate, MakesAndKeepsANewFolderInPicturesOrDesktop) {
    QTemporaryDir homeDir, catalogDir;
    Catalog catalog(catalogDir.path() + "/catalog.sqlite");
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(*ComputerFolders::resolved(homeDir.path()));
    ComputerFolders::load(catalog);
    const QString home = ComputerFolders::home();
    auto refused = [&](const QString& name, ComputerFolders::Place place, bool confirmed) {
        return refusal([&] { ComputerFolders::create(name, place, catalog, confirmed); });
    };

    EXPECT_EQ(refused("Shoots", ComputerFolders::Place::chosen, false), "Not created: a new folder goes in Pictures or Desktop.");
    EXPECT_EQ(refused("Shoots", ComputerFolders::Place::pictures, false), "Not created: the user hasn't confirmed.");
    EXPECT_EQ(refused("a/b", ComputerFolders::Place::pictures, true), "A folder name can't have \"/\" or \":\" in it.");
    // Something else where Desktop would be: no folder to make it in.
    QFile notAFolder(home + "/Desktop");
    ASSERT_TRUE(notAFolder.open(QIODevice::WriteOnly));
    notAFolder.close();
    EXPECT_EQ(refused("Shoots", ComputerFolders::Place::desktop, true), "Not created: there's no Desktop folder on this computer.");

    // A bare home: Pictures is made in it first, as the desktop's user folders are.
    ASSERT_FALSE(QFileInfo::exists(home + "/Pictures"));
    const ComputerFolders::Root root = ComputerFolders::create("  Shoots\t", ComputerFolders::Place::pictures, catalog, true);
    EXPECT_EQ(root.path, home + "/Pictures/Shoots");
    EXPECT_TRUE(QFileInfo(home + "/Pictures").isDir());
    EXPECT_EQ(root.place, ComputerFolders::Place::pictures);
    EXPECT_EQ(root.id, root.id.toUpper());
    EXPECT_EQ(root.fileID, ReadOnlyFile::info(root.path)->fileID);
    // Kept as a root and catalogued as a working pseudo drive.
    EXPECT_EQ(ComputerFolders::rootAt(root.path), root);
    const auto record = catalog.drive(root.id);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->name, "Shoots");
    EXPECT_EQ(record->role, DriveRole::working);
    EXPECT_TRUE(record->isComputerFolder());

    EXPECT_EQ(refused("Shoots", ComputerFolders::Place::pictures, true),
              "There's already a folder called \u201CShoots\u201D in Pictures. Pick another name.");
    ComputerFolders::setHome(oldHome);
}

// The catalog refusing the new root after the folder (and Pictures, in a bare
// home) was made: both stay, the catalog's error says so and is still the
// catalog's, of its own kind.
TEST(ComputerFolderCreate, ACatalogRefusalAfterTheFolderWasMadeSaysWhatWasMade) {
    QTemporaryDir homeDir, catalogDir;
    Catalog catalog(catalogDir.path() + "/catalog.sqlite");
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(*ComputerFolders::resolved(homeDir.path()));
    ComputerFolders::load(catalog);
    catalog.exec("DROP TABLE settings");
    std::optional<Catalog::CatalogError> refused;
    try {
        ComputerFolders::create("Shoots", ComputerFolders::Place::pictures, catalog, true);
    } catch (const Catalog::CatalogError& e) {
        refused = e;
    }
    ComputerFolders::setHome(oldHome);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->kind(), Catalog::CatalogError::Kind::sql);
    EXPECT_TRUE(refused->message().endsWith(". Made so far: 2 empty folder(s).")) << refused->message().toStdString();
    EXPECT_FALSE(refused->message().endsWith(".. Made so far: 2 empty folder(s)."));
    EXPECT_EQ(foldersUnder(homeDir.path()), (QStringList{"Pictures", "Pictures/Shoots"}));
}

// A stored list the catalog could not read: nothing is made before it reads,
// so the user is told the truth and a retry once it reads makes the folder.
TEST(ComputerFolderCreate, AListTheCatalogCannotReadStopsItBeforeAnythingIsMade) {
    QTemporaryDir homeDir, catalogDir;
    Catalog catalog(catalogDir.path() + "/catalog.sqlite");
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(*ComputerFolders::resolved(homeDir.path()));
    catalog.exec("ALTER TABLE settings RENAME TO settings_aside");
    const bool unread = ComputerFolders::load(catalog) != nullptr;
    EXPECT_THROW(ComputerFolders::create("Shoots", ComputerFolders::Place::pictures, catalog, true),
                 Catalog::CatalogError);
    const QStringList madeWhileUnread = foldersUnder(homeDir.path());
    catalog.exec("ALTER TABLE settings_aside RENAME TO settings");
    std::optional<ComputerFolders::Root> root;
    EXPECT_NO_THROW(root = ComputerFolders::create("Shoots", ComputerFolders::Place::pictures, catalog, true));
    ComputerFolders::setHome(oldHome);
    EXPECT_TRUE(unread);
    EXPECT_EQ(madeWhileUnread, QStringList{});
    ASSERT_TRUE(root);
    EXPECT_EQ(foldersUnder(homeDir.path()), (QStringList{"Pictures", "Pictures/Shoots"}));
    EXPECT_EQ(ComputerFolders::roots(), std::vector{*root});
}
