// GIO's headers before any other, whose "signals" keyword Qt's would define.
#include <gio/gio.h>

#include "DesktopPrivacy.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

namespace {

// Must equal the schema id in the XML below, since g_settings_new aborts the process on an id it
// can't find.
constexpr const char* privacySchemaId = "org.gnome.desktop.privacy";

class PrivacySettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        gchar* made = g_dir_make_tmp("veskar-privacy-XXXXXX", nullptr);
        ASSERT_NE(made, nullptr);
        folder_ = made;
        g_free(made);
        std::ofstream xml(folder_ + "/org.gnome.desktop.privacy.gschema.xml");
        xml << R"(<schemalist>
  <schema id="org.gnome.desktop.privacy" path="/org/gnome/desktop/privacy/">
    <key name="remove-old-trash-files" type="b"><default>false</default></key>
    <key name="old-files-age" type="u"><default>30</default></key>
  </schema>
</schemalist>
)";
        // Flushes the XML to disk before the compiler, a separate process, reads it.
        xml.close();
        ASSERT_EQ(std::system(("glib-compile-schemas '" + folder_ + "'").c_str()), 0);
        setenv("GSETTINGS_SCHEMA_DIR", folder_.c_str(), 1);
        // Keeps writes inside this process, so tests leave the user's real desktop settings alone.
        setenv("GSETTINGS_BACKEND", "memory", 1);
    }
    void TearDown() override {
        // The name is empty if SetUp failed to make the folder.
        if (!folder_.empty()) std::system(("rm -rf '" + folder_ + "'").c_str());
    }

private:
    std::string folder_;
};

// Initialising this variable registers the environment before main runs; googletest then owns and
// deletes the object.
[[maybe_unused]] ::testing::Environment* const privacySettingsEnvironment =
    ::testing::AddGlobalTestEnvironment(new PrivacySettingsEnvironment);

}  // namespace

namespace DesktopPrivacy {

// Passing 7 stores true and 7; nullopt stores false and 30, the schema's defaults. Values stay for
// later tests until set again.
void setBinEmptiesAfterDays(std::optional<int> days) {
    GSettings* settings = g_settings_new(privacySchemaId);
    g_settings_set_boolean(settings, "remove-old-trash-files", days.has_value());
    g_settings_set_uint(settings, "old-files-age", static_cast<guint>(days.value_or(30)));
    g_object_unref(settings);
}

}  // namespace DesktopPrivacy
