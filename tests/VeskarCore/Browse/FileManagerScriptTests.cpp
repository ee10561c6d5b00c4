/*
 * Checks the text of the script that opens the Finder windows, and the check that decides whether
 * such a script may run. The first tests compare the written script literally, including quoting
 * and missing windows. The fixture tests then feed scripts to isSafe against real folders in a
 * temporary directory, because the verdict depends on what exists and where links lead. Writer and
 * checker are tied together: a change to any line that make writes has to be accepted by isSafe
 * too.
 */
#include "VeskarCore/Browse/FileManagerScript.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

using OpenBoth::directoryURL;

namespace {

QUrl fileURL(const QString& p) { return QUrl::fromLocalFile(p); }

// A private volume root (what the mount folder is on this computer), with a volume
// CARD and a volume WORK in it, and a home folder with Downloads beside it.
class FileManagerScriptSafety : public ::testing::Test {
protected:
    // Builds the folders and empty files first, then points the volume root and HOME at them
    // through the environment. Those variables belong to the whole process, so each test's SetUp
    // overwrites them with its own temporary paths.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + "/volumes";
        home = tmp.path() + "/home";
        for (const QString& d : {root + "/CARD/DCIM/100", root + "/WORK/Clients", home + "/Downloads/sub",
                                 home + "/Pictures/Veskar/Job", tmp.path() + "/outside"})
            ASSERT_TRUE(QDir().mkpath(d));
        for (const QString& f : {root + "/CARD/DCIM/100/A.JPG", home + "/Downloads/a.zip", home + "/Downloads/sub/b.zip",
                                 home + "/secret.txt"}) {
            // Opening for writing creates the empty file, and the QFile closes it at the end of
            // each round.
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ::setenv("VESKAR_VOLUME_ROOTS", root.toUtf8().constData(), 1);
        ::setenv("HOME", home.toUtf8().constData(), 1);
    }

    bool safeFolder(const QString& path, const QStringList& allowed = {}) const {
        return FileManagerScript::isSafe(FileManagerScript::make(std::nullopt, directoryURL(path), {}, {0, 0, 10, 10}), allowed,
                                    {home + "/Pictures/Veskar"});
    }
    bool safeSelect(const QString& folder, const QString& file, const QStringList& allowed = {}) const {
        const OpenBoth::Window w{directoryURL(folder), {fileURL(file)}};
        return FileManagerScript::isSafe(FileManagerScript::make(w, std::nullopt, {0, 0, 10, 10}, {}), allowed, {});
    }

    QTemporaryDir tmp;
    QString root, home;
};

}  // namespace

TEST(FileManagerScriptMake, BothWindowsWithSelection) {
    const OpenBoth::Window left{directoryURL("/Volumes/CARD/DCIM/100CANON"),
                                {fileURL("/Volumes/CARD/DCIM/100CANON/A.JPG"), fileURL("/Volumes/CARD/DCIM/100CANON/B.JPG")}};
    const QString script =
        FileManagerScript::make(left, directoryURL("/Volumes/Work/Clients/Ann"), {0, 25, 720, 830}, {720, 25, 1440, 830});
    EXPECT_EQ(script.toStdString(),
              "tell application \"Finder\"\n"
              "\tactivate\n"
              "\tset cardWindow to make new Finder window to (POSIX file \"/Volumes/CARD/DCIM/100CANON\" as alias)\n"
              "\tset toolbar visible of cardWindow to true\n"
              "\tset sidebar width of cardWindow to 180\n"
              "\tset bounds of cardWindow to {0, 25, 720, 830}\n"
              "\tselect {(POSIX file \"/Volumes/CARD/DCIM/100CANON/A.JPG\" as alias), "
              "(POSIX file \"/Volumes/CARD/DCIM/100CANON/B.JPG\" as alias)}\n"
              "\tset driveWindow to make new Finder window to (POSIX file \"/Volumes/Work/Clients/Ann\" as alias)\n"
              "\tset toolbar visible of driveWindow to true\n"
              "\tset sidebar width of driveWindow to 180\n"
              "\tset bounds of driveWindow to {720, 25, 1440, 830}\n"
              "\tactivate\n"
              "end tell");
}

TEST(FileManagerScriptMake, PartialScripts) {
    // Both activate lines are written even without a window, and isSafe accepts that bare frame.
    EXPECT_EQ(FileManagerScript::make(std::nullopt, std::nullopt, {}, {}).toStdString(),
              "tell application \"Finder\"\n\tactivate\n\tactivate\nend tell");
    EXPECT_TRUE(FileManagerScript::isSafe(FileManagerScript::make(std::nullopt, std::nullopt, {}, {}), {}, {}));

    // make writes however many bounds it is given, here two; counting them is left to isSafe,
    // which refuses any number but four in the cases further down.
    const QString leftOnly = FileManagerScript::make(OpenBoth::Window{directoryURL("/V/C"), {}}, std::nullopt, {-5, 1}, {});
    EXPECT_EQ(leftOnly.toStdString(),
              "tell application \"Finder\"\n\tactivate\n"
              "\tset cardWindow to make new Finder window to (POSIX file \"/V/C\" as alias)\n"
              "\tset toolbar visible of cardWindow to true\n\tset sidebar width of cardWindow to 180\n"
              "\tset bounds of cardWindow to {-5, 1}\n\tactivate\nend tell");

    const QStringList rightOnly = FileManagerScript::make(std::nullopt, directoryURL("/V/W"), {}, {}).split('\n');
    // Eight lines are the tell line, activate, four lines for the window, activate and end tell.
    // The window therefore starts at index 2 and its bounds are at index 5.
    ASSERT_EQ(rightOnly.size(), 8);
    EXPECT_EQ(rightOnly[2], "\tset driveWindow to make new Finder window to (POSIX file \"/V/W\" as alias)");
    EXPECT_EQ(rightOnly[5], "\tset bounds of driveWindow to {}");
}

TEST(FileManagerScriptMake, QuotingRoundTrips) {
    // The second path ends in a backslash, which would swallow the closing quote if it were not
    // doubled. The third has a backslash right before a quote, so the two escapes must not run
    // into each other.
    for (const QString& path : {QString(R"(/V/a "quoted" name)"), QString(R"(/V/back\slash\)"), QString(R"(/V/\"both)")}) {
        const QString q = FileManagerScript::quoted(path);
        // unquoted expects the text without its outer quotes, so the first and last characters are
        // cut off.
        EXPECT_EQ(FileManagerScript::unquoted(q.mid(1, q.size() - 2)), path) << q.toStdString();
    }
    // The backslash and the quote each gain a backslash: the four characters a\"b become six, plus
    // the two outer quotes.
    EXPECT_EQ(FileManagerScript::quoted(R"(a\"b)"), R"("a\\\"b")");
}

TEST_F(FileManagerScriptSafety, AcceptsPathsOnVolumesAndInStandInFolders) {
    EXPECT_TRUE(safeFolder(root + "/WORK/Clients"));
    EXPECT_TRUE(safeSelect(root + "/CARD/DCIM/100", root + "/CARD/DCIM/100/A.JPG"));
    // A "." part and a trailing slash are harmless, unlike "..", which is refused even where it
    // leads back to the same volume.
    EXPECT_TRUE(safeFolder(root + "/WORK/./Clients/"));
    EXPECT_TRUE(safeFolder(home + "/Pictures/Veskar"));
    EXPECT_TRUE(safeFolder(home + "/Pictures/Veskar/Job"));
    EXPECT_TRUE(safeFolder("~/Pictures/Veskar/Job"));

    // A folder whose name holds a double quote and a backslash is read back unchanged.
    const QString odd = root + "/WORK/Clients/Ann \"Big\" \\ Co";
    ASSERT_TRUE(QDir().mkpath(odd));
    EXPECT_TRUE(safeFolder(odd));
}

TEST_F(FileManagerScriptSafety, RefusesPathsOutsideTheAllowedPlaces) {
    EXPECT_FALSE(safeFolder(home));
    EXPECT_FALSE(safeFolder(root));                        // the volume root itself is not a volume
    EXPECT_FALSE(safeFolder(tmp.path() + "/outside"));
    EXPECT_FALSE(safeFolder(root + "/WORK/../../outside"));  // "/../" is refused outright
    EXPECT_FALSE(safeFolder(root + "/WORK/../WORK"));
    EXPECT_FALSE(safeFolder(root + "/WORK/Missing"));        // nothing there to open
    EXPECT_FALSE(safeFolder("WORK/Clients"));                // relative
    // The window's folder would pass by itself; the selected file outside it is enough to refuse
    // the script.
    EXPECT_FALSE(safeSelect(root + "/CARD/DCIM/100", home + "/secret.txt"));

    // A link on a volume that leads elsewhere is judged by where it leads.
    ASSERT_TRUE(QFile::link(tmp.path() + "/outside", root + "/WORK/escape"));
    EXPECT_FALSE(safeFolder(root + "/WORK/escape"));
    // By its text this path lies below the volume root, as if HOMELINK were a volume, but it
    // resolves into the home folder.
    ASSERT_TRUE(QFile::link(home, root + "/HOMELINK"));
    EXPECT_FALSE(safeFolder(root + "/HOMELINK/Downloads"));
}

TEST_F(FileManagerScriptSafety, AllowedFoldersAdmitThemselvesAndTheirDirectEntriesOnly) {
    const QStringList downloads{home + "/Downloads"};
    EXPECT_TRUE(safeFolder(home + "/Downloads", downloads));
    EXPECT_TRUE(safeSelect(home + "/Downloads", home + "/Downloads/a.zip", downloads));
    EXPECT_TRUE(safeFolder(home + "/Downloads/sub", downloads));
    // The folder sub is a direct entry of Downloads and passes, but b.zip lies one level deeper
    // and does not.
    EXPECT_FALSE(safeSelect(home + "/Downloads/sub", home + "/Downloads/sub/b.zip", downloads));
    EXPECT_FALSE(safeFolder(home + "/Downloads"));
    // Being allowed is no prefix match: the home folder lies several levels below "/", so it is
    // not a direct entry of it.
    EXPECT_FALSE(safeFolder(home, {"/"}));
    EXPECT_FALSE(safeSelect(home, home + "/secret.txt", {"/", ""}));
}

TEST_F(FileManagerScriptSafety, RefusesAnyLineMakeWouldNotWrite) {
    // The accepted script from which every case below starts. It has to pass first, or the
    // refusals would prove nothing about the single change made in each.
    const QString good = FileManagerScript::make(OpenBoth::Window{directoryURL(root + "/CARD"), {}}, directoryURL(root + "/WORK"),
                                            {0, 0, 10, 10}, {-10, -20, 0, 0});
    ASSERT_TRUE(FileManagerScript::isSafe(good, {}, {}));  // negative bounds are fine

    // Must match the line make writes for the card window, since two cases search for it whole and
    // replace it.
    const QString cardLine = QStringLiteral("\tset cardWindow to make new Finder window to (POSIX file \"%1\" as alias)")
                                 .arg(root + "/CARD");
    struct Case { const char* why; QString from, to; };
    // Each case changes one spot. "\tactivate\nend" picks out the last activate, as the first is
    // followed by a window line. In the two escape cases the C++ text "\\" is a single backslash,
    // so the script holds \R and \n as two characters each, where quoted only ever puts a
    // backslash before a quote or another backslash.
    const Case cases[] = {
        {"three bounds", "{0, 0, 10, 10}", "{0, 0, 10}"},
        {"five bounds", "{0, 0, 10, 10}", "{0, 0, 10, 10, 5}"},
        {"a word for a bound", "{0, 0, 10, 10}", "{0, zero, 10, 10}"},
        {"trailing space", "\tactivate\nend", "\tactivate \nend"},
        {"carriage return", "\tactivate\nend", "\tactivate\r\nend"},
        {"empty line", "\tactivate\nend", "\tactivate\n\nend"},
        {"two tabs", "\tset toolbar visible of cardWindow", "\t\tset toolbar visible of cardWindow"},
        {"another window name", "set toolbar visible of cardWindow", "set toolbar visible of otherWindow"},
        {"another program", "tell application \"Finder\"", "tell application \"Terminal\""},
        {"tell line with a space", "tell application \"Finder\"", "tell application \"Finder\" "},
        {"line feed at the end", "end tell", "end tell\n"},
        {"a command", "\tactivate\nend", "\tdo shell script \"x\"\nend"},
        {"an unknown escape", cardLine, QString(cardLine).replace("/CARD", "/CA\\RD")},
        {"an escape before a line feed", cardLine, QString(cardLine).replace("/CARD", "/CARD\\n")},
    };
    for (const Case& c : cases) {
        QString bad = good;
        // Stops the test when the wording of make has moved on and the text to replace is gone.
        // Otherwise indexOf would give -1 and the case would no longer test what it names.
        ASSERT_TRUE(bad.contains(c.from)) << c.why;
        // Only the first occurrence is replaced, so the toolbar and bounds cases touch the card
        // window and leave the drive window as it was.
        bad.replace(bad.indexOf(c.from), c.from.size(), c.to);
        EXPECT_FALSE(FileManagerScript::isSafe(bad, {}, {})) << c.why;
    }
    EXPECT_FALSE(FileManagerScript::isSafe("", {}, {}));
}
