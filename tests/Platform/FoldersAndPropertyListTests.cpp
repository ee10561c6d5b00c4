#include "Platform/Folders.h"
#include "Platform/HomeFolders.h"
#include "Platform/PropertyList.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace {
// Sets an environment variable for one scope and puts the old value back.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(const char* n, const char* value) : name(n) {
        if (const char* o = std::getenv(n)) old = o;
        if (value) setenv(n, value, 1); else unsetenv(n);
    }
    ~ScopedEnv() { if (old) setenv(name.c_str(), old->c_str(), 1); else unsetenv(name.c_str()); }
};
}  // namespace

TEST(Folders, ApplicationSupportFollowsXdgDataHome) {
    ScopedEnv home("HOME", "/tmp/some-home");
    {
        ScopedEnv xdg("XDG_DATA_HOME", "/tmp/xdg");
        EXPECT_EQ(Platform::applicationSupportFolder(), "/tmp/xdg/veskar");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", "relative/ignored");
        EXPECT_EQ(Platform::applicationSupportFolder(), "/tmp/some-home/.local/share/veskar");
    }
    {
        ScopedEnv xdg("XDG_DATA_HOME", nullptr);
        EXPECT_EQ(Platform::applicationSupportFolder(), "/tmp/some-home/.local/share/veskar");
    }
}

// The user's folders as user-dirs.dirs names them: shell-quoted text, its
// escapes undone; a folder outside the home (or the home itself) is not taken.
TEST(Folders, UserFoldersFromTheXdgFile) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString home = dir.filePath("home");
    ASSERT_TRUE(QDir().mkpath(home) && QDir().mkpath(dir.filePath("config")));
    QFile dirs(dir.filePath("config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(R"(# written by xdg-user-dirs-update
XDG_DOCUMENTS_DIR="$HOME/My \"Docs\""
XDG_PICTURES_DIR="$HOME/Pic \$ \`x\` a\\b c\d"
XDG_DESKTOP_DIR="$HOME/"
XDG_DOWNLOAD_DIR="/elsewhere/Downloads"
)");
    dirs.close();
    ScopedEnv homeEnv("HOME", home.toUtf8().constData());
    ScopedEnv config("XDG_CONFIG_HOME", dir.filePath("config").toUtf8().constData());
    using Platform::UserFolder;
    EXPECT_EQ(Platform::userFolder(UserFolder::documents, home), home + "/My \"Docs\"");
    EXPECT_EQ(Platform::userFolder(UserFolder::pictures, home), home + "/Pic $ `x` a\\b c\\d");
    EXPECT_EQ(Platform::userFolder(UserFolder::desktop, home), home + "/Desktop");
    EXPECT_EQ(Platform::userFolder(UserFolder::downloads, home), home + "/Downloads");
    // Another home (a test home) takes the English names.
    EXPECT_EQ(Platform::userFolder(UserFolder::documents, dir.filePath("other")), dir.filePath("other") + "/Documents");
}

// A relative $HOME would put the catalog wherever the program was started:
// the password database's folder stands in, as for a missing one.
TEST(Folders, ARelativeOrMissingHomeIsThePasswordDatabases) {
    const passwd* pw = getpwuid(getuid());
    ASSERT_TRUE(pw && pw->pw_dir);
    const QString own = QDir::cleanPath(QString::fromLocal8Bit(pw->pw_dir));
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    for (const char* value : std::initializer_list<const char*>{"relative/home", "./home", nullptr}) {
        SCOPED_TRACE(value ? value : "(missing)");
        ScopedEnv home("HOME", value);
        EXPECT_EQ(Platform::homeFolder(), own);
        EXPECT_EQ(Platform::applicationSupportFolder(), own + "/.local/share/veskar");
    }
}

// A home folder that lies under a volume root (a home under /mnt) is still
// this computer's disk: only a file system of its own makes a folder in it a
// drive. Elsewhere under the roots every folder is on a drive.
TEST(Folders, AHomeUnderAVolumeRootIsNoDrive) {
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = QDir(dir.path()).canonicalPath();
    const QString home = root + "/home/me";
    ASSERT_TRUE(QDir().mkpath(home + "/Downloads") && QDir().mkpath(root + "/CARD"));
    ScopedEnv roots("VESKAR_VOLUME_ROOTS", root.toUtf8().constData());
    EXPECT_FALSE(Platform::isOnDrive(home + "/Downloads", home));
    EXPECT_FALSE(Platform::isOnDrive(home, home));
    EXPECT_TRUE(Platform::isOnDrive(root + "/CARD", home));
    EXPECT_TRUE(Platform::isOnDrive(root + "/home", home));
    EXPECT_TRUE(Platform::isOnDrive(root + "/home/meet", home));
    // A volume mounted inside that home is a drive by its own file system.
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs, {.name = "FAKE_IN_HOME", .at = home + "/FAKE_IN_HOME"});
    if (!volume.ok()) GTEST_SKIP() << volume.skipReason().toStdString();
    EXPECT_TRUE(Platform::isOnDrive(home + "/FAKE_IN_HOME", home));
}

// On a btrfs volume holding the home: the volume's own folders, subvolumes
// among them (each a device number of its own), are this computer's disk, in
// home or beside it, through a link too; a folder of the same volume bound over
// one (the home's device number, but a mount of its own) is a drive.
TEST(Folders, ASubvolumeBesideHomeIsNoDriveAndABoundFolderIs) {
    const QTemporaryDir noRoots;
    ScopedEnv roots("VESKAR_VOLUME_ROOTS", QFile::encodeName(noRoots.path()).constData());
    TestVolumes::Volume volume(TestVolumes::Volume::Type::btrfs, {.name = "BTRFS_HOME"});
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    const QString mp = volume.mountPoint();
    const QString home = mp + "/home";
    ASSERT_TRUE(TestVolumes::makeSubvolume(home));
    for (const QString& sub : {home + "/Projects", home + "/Projects/Nested", mp + "/Archive"})
        ASSERT_TRUE(TestVolumes::makeSubvolume(sub));
    ASSERT_TRUE(QDir().mkpath(home + "/Bound") && QDir().mkpath(mp + "/Plain") && QDir().mkpath(home + "/Plain"));
    ASSERT_TRUE(QFile::link(mp + "/Archive", home + "/Archive link"));
    const TestVolumes::BoundFolder bound(mp + "/Plain", home + "/Bound");
    ASSERT_TRUE(bound.ok());
    const struct {
        QString path;
        bool onDrive;
    } cases[] = {
        {home + "/Plain", false},
        {home + "/Projects", false},
        {home + "/Projects/Nested", false},
        {mp + "/Archive", false},
        {home + "/Archive link", false},
        {mp + "/Plain", false},
        {home + "/Bound", true},
    };
    for (const auto& c : cases) EXPECT_EQ(Platform::isOnDrive(c.path, home), c.onDrive) << c.path.toStdString();
}

TEST(Folders, VolumeRootsCanBeReplacedForTests) {
    {
        ScopedEnv roots("VESKAR_VOLUME_ROOTS", "/tmp/a:relative:/tmp/b/");
        EXPECT_EQ(Platform::volumeRoots(), (QStringList{"/tmp/a", "/tmp/b"}));
    }
    ScopedEnv roots("VESKAR_VOLUME_ROOTS", nullptr);
    ScopedEnv user("USER", "ada");
    EXPECT_EQ(Platform::volumeRoots(), (QStringList{"/media/ada", "/run/media/ada", "/mnt"}));
}

TEST(PropertyList, CompiledTableAndEnvironmentOverrides) {
    using namespace Platform::PropertyList;
    {
        ScopedEnv scope("VeskarDriveScope", nullptr);
        ScopedEnv mode("VeskarTestMode", nullptr);
        EXPECT_EQ(string("VeskarDriveScope"), QString("all"));
        EXPECT_EQ(boolean("VeskarTestMode"), false);
        EXPECT_EQ(value("NoSuchKey"), std::nullopt);
    }
    {
        ScopedEnv scope("VeskarDriveScope", "fake");
        ScopedEnv mode("VeskarTestMode", "YES");
        EXPECT_EQ(string("VeskarDriveScope"), QString("fake"));
        EXPECT_EQ(boolean("VeskarTestMode"), true);
        EXPECT_EQ(string("VeskarTestMode"), std::nullopt);
    }
    {
        ScopedEnv mode("VeskarTestMode", "maybe");
        EXPECT_EQ(boolean("VeskarTestMode"), std::nullopt);  // text, not a Boolean
        ScopedEnv scope("VeskarDriveScope", "");
        EXPECT_EQ(value("VeskarDriveScope"), std::nullopt);  // removed
    }
}
