#include "Platform/Folders.h"
#include "Platform/PropertyList.h"

#include <gtest/gtest.h>
#include <cstdlib>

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
