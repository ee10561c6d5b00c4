#include "Platform/TrashSettings.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <gtest/gtest.h>

// The desktop's trash settings are read through GSettings, whose schema list
// and backend are chosen once per process: each case runs in a child process
// of its own (a death test in the "threadsafe" style runs the test afresh),
// with its own schema folder and a key file as the settings' store.

namespace {

// A schema of the desktop's privacy settings with the two keys read, compiled into `folder`.
bool compileSchema(const QString& folder) {
    QFile xml(folder + "/org.gnome.desktop.privacy.gschema.xml");
    if (!xml.open(QIODevice::WriteOnly)) return false;
    xml.write(R"(<schemalist>
  <schema id="org.gnome.desktop.privacy" path="/org/gnome/desktop/privacy/">
    <key name="remove-old-trash-files" type="b"><default>false</default></key>
    <key name="old-files-age" type="u"><default>30</default></key>
  </schema>
</schemalist>
)");
    xml.close();
    const QByteArray command = "glib-compile-schemas '" + folder.toUtf8() + "'";
    return std::system(command.constData()) == 0;
}

// The answer in a fresh process whose settings hold `stored` (a key-file
// group's lines), or with no schema at all.
int answerIn(const QByteArray& stored, bool withSchema) {
    QTemporaryDir dir;
    const QString schemas = dir.path() + "/schemas";
    QDir().mkpath(schemas);
    if (withSchema && !compileSchema(schemas)) return -2;
    QDir().mkpath(dir.path() + "/config/glib-2.0/settings");
    QFile keyfile(dir.path() + "/config/glib-2.0/settings/keyfile");
    if (!keyfile.open(QIODevice::WriteOnly)) return -3;
    keyfile.write("[org/gnome/desktop/privacy]\n" + stored);
    keyfile.close();
    setenv("GSETTINGS_SCHEMA_DIR", schemas.toUtf8().constData(), 1);
    setenv("XDG_DATA_DIRS", (dir.path() + "/none").toUtf8().constData(), 1);
    setenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8().constData(), 1);
    setenv("GSETTINGS_BACKEND", "keyfile", 1);
    return Platform::trashEmptiesAfterDays().value_or(-1);
}

}  // namespace

TEST(TrashSettings, FollowsTheDesktopsPrivacySettings) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        QByteArray stored;
        bool withSchema;
        int expected;  // days, or -1: the trash is kept
    };
    const Case cases[] = {
        {"switched on, its own age", "remove-old-trash-files=true\nold-files-age=7\n", true, 7},
        {"switched on, the default age", "remove-old-trash-files=true\n", true, 30},
        {"switched off", "remove-old-trash-files=false\nold-files-age=7\n", true, -1},
        {"never set", "", true, -1},
        {"no such settings on this desktop", "remove-old-trash-files=true\n", false, -1},
        // An unsigned age past any int (set to mean "never") stays the longest, not a negative one.
        {"an age past any int", "remove-old-trash-files=true\nold-files-age=4294967295\n", true, INT_MAX},
        {"the largest int", "remove-old-trash-files=true\nold-files-age=2147483647\n", true, INT_MAX},
    };
    for (const Case& c : cases) {
        // An exit code holds a byte: the child says whether the answer was the one expected.
        const auto check = [&c] {
            const int answer = answerIn(c.stored, c.withSchema);
            std::fprintf(stderr, "answer %d\n", answer);
            std::_Exit(answer == c.expected ? 0 : 1);
        };
        EXPECT_EXIT(check(), ::testing::ExitedWithCode(0), "") << c.what;
    }
}
