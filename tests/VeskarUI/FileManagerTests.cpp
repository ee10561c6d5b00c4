/*
 * Checks which requests reach the desktop when folders are opened and files revealed, singly
 * through FileManager::show or as a pair through SideBySide::openWindows. The fixture builds a
 * card and a drive in a temporary tree and holds a fake that logs calls. While the fake runs,
 * tests compare its log, in order, with the expected calls; with it stopped or never started, a
 * DefaultHandler registered for the file scheme collects the URLs instead. That registration and
 * the environment variables belong to the whole process, not to one test.
 */
#include "Application.h"
#include "Support/FakeFileManager.h"
#include "VeskarModel/FileManager.h"
#include "VeskarUI/DrivePages/SideBySide.h"
#include "VeskarUI/WindowPlacer.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cstdlib>

using Call = FakeFileManager::Call;
using OpenBoth::directoryURL;

namespace {

// Catches what would go to the desktop's default handler.
class DefaultHandler : public QObject {
    Q_OBJECT
public:
    std::vector<QUrl> opened;
public slots:
    // QDesktopServices finds this slot by the string "open" given to setUrlHandler, so a rename
    // here must be made there too; the compiler will not notice a mismatch.
    void open(const QUrl& url) { opened.push_back(url); }
};

// Builds the expected text with full encoding: a space becomes %20, "#1" becomes "%231", and the
// percent sign in "B%2.JPG" becomes %25, giving "B%252.JPG".
QString uri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

// The two halves of a 1440 × 900 screen below a 25-point bar.
const OpenBoth::Halves kHalves = OpenBoth::halves(QRectF(0, 70, 1440, 805), 900);

// Opens the windows where no window can be placed (no X11 display), as the
// file manager is asked for them.
int openUnplaced(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right) {
    ::unsetenv("DISPLAY");
    // Constructed after DISPLAY is gone, so it cannot find a display whenever it looks. The
    // variable stays unset for the rest of the process.
    WindowPlacer placer;
    return SideBySide::openWindows(left, right, kHalves, placer).placed;
}

// A card CARD and a working drive WORK under a private volume root.
class FileManagerCalls : public ::testing::Test {
protected:
    void SetUp() override {
        ensureApplication();
        ASSERT_TRUE(tmp.isValid());
        volumes = tmp.path() + "/volumes";
        card = volumes + "/CARD";
        work = volumes + "/WORK";
        for (const QString& d : {card + "/DCIM/100CANON", work + "/Clients/Ann & Bo/2024-05-01 #1 Wedding"})
            ASSERT_TRUE(QDir().mkpath(d));
        // Opening for writing is enough to create these as empty files. C.JPG and missing.JPG,
        // named in tests below, are never created.
        for (const QString& f : {card + "/DCIM/100CANON/A 1.JPG", card + "/DCIM/100CANON/B%2.JPG"}) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ::setenv("VESKAR_VOLUME_ROOTS", volumes.toUtf8().constData(), 1);
    }
    // Also runs after tests that never started the fake or have already stopped it, so stop() has
    // to accept both.
    void TearDown() override { fake.stop(); }

    QTemporaryDir tmp;
    QString volumes, card, work;
    FakeFileManager fake;
};

}  // namespace

// A directory is expected as ShowFolders and a file as ShowItems; a path with nothing behind it
// also goes out as an item.
TEST_F(FileManagerCalls, AFolderOpensAWindowAndAFileIsRevealed) {
    ASSERT_TRUE(fake.start());
    const QString project = work + "/Clients/Ann & Bo/2024-05-01 #1 Wedding";
    FileManager::show(QUrl::fromLocalFile(project));
    FileManager::show(QUrl::fromLocalFile(card + "/DCIM/100CANON/B%2.JPG"));
    FileManager::show(QUrl::fromLocalFile(card + "/missing.JPG"));
    EXPECT_EQ(fake.calls(), (std::vector<Call>{
                                {"ShowFolders", {uri(project)}, ""},
                                {"ShowItems", {uri(card + "/DCIM/100CANON/B%2.JPG")}, ""},
                                {"ShowItems", {uri(card + "/missing.JPG")}, ""},
                            }));
    // Characters that mean something in a URI are escaped, never passed raw.
    EXPECT_TRUE(fake.calls()[0].uris[0].contains("%23")) << fake.calls()[0].uris[0].toStdString();
}

TEST_F(FileManagerCalls, ACardBesideItsProjectSelectsTheCardFilesAndOpensTheProject) {
    ASSERT_TRUE(fake.start());
    Check1Result check;
    check.target = "WORK";
    for (const char* path : {"DCIM/100CANON/A 1.JPG", "DCIM/100CANON/B%2.JPG", "DCIM/100CANON/C.JPG"}) {
        Check1Result::File f;
        f.path = path;
        // A 1.JPG and B%2.JPG become red and C.JPG green. The group below lists all three, yet the
        // expected selection holds just the two red ones.
        f.status = f.path.startsWith("DCIM/100CANON/C") ? Status::green : Status::red;
        check.files.push_back(f);
    }
    Check1Result::Group group;
    group.status = Status::red;
    group.suggest = "Clients/Ann & Bo/2024-05-01 #1 Wedding";
    for (const auto& f : check.files) group.files << f.path;
    check.groups = {group};
    const OpenBoth::Plan plan = OpenBoth::forCard(check, card, work, std::nullopt, FolderTemplate{});
    const OpenBoth::Windows w = OpenBoth::windows(plan);

    // Zero counts windows placed, not windows requested: both requests must still appear in the
    // log, the card's two files together in one call ahead of the project folder.
    EXPECT_EQ(openUnplaced(w.left, w.right), 0) << "nothing to place them on";
    EXPECT_EQ(fake.calls(), (std::vector<Call>{
                                {"ShowItems", {uri(card + "/DCIM/100CANON/A 1.JPG"), uri(card + "/DCIM/100CANON/B%2.JPG")}, ""},
                                {"ShowFolders", {uri(work + "/Clients/Ann & Bo/2024-05-01 #1 Wedding")}, ""},
                            }));
}

// Folder names that mean something to a shell or a script reach the file
// manager only as file URIs (the default handler gets the same URL): each one
// comes back as exactly its path, and none is ever carried out.
TEST_F(FileManagerCalls, HostileFolderNamesReachTheFileManagerAsTheirOwnURIs) {
    ASSERT_TRUE(fake.start());
    // A shell would make this file from the names below (a name holds no slash).
    const QString marker = QDir::homePath() + ".ran";
    // Clears a leftover from an earlier run, so that the check at the end speaks for this run
    // alone.
    QFile::remove(marker);
    const QString names[] = {
        R"(Ann "Big" \ Co)",
        "two\nlines",
        "$(touch ${HOME}.ran)",
        "`touch ${HOME}.ran`",
        "-rf --help",
        "a; touch ${HOME}.ran #",
        "' || touch ${HOME}.ran '",
        "100% #1 ?x=1&y",
    };
    for (const QString& name : names) {
        const QString folder = work + "/Clients/" + name;
        ASSERT_TRUE(QDir().mkpath(folder)) << name.toStdString();
        // The name is used again inside a file name with a dash in front, so the last path
        // component looks like a command option as well.
        const QString file = folder + "/-" + name + ".JPG";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
        // The log keeps growing across the loop, so this name's two calls are found at before and
        // before + 1.
        const std::size_t before = fake.calls().size();

        openUnplaced(OpenBoth::Window{directoryURL(folder), {QUrl::fromLocalFile(file)}}, directoryURL(folder));
        const std::vector<Call> calls = fake.calls();
        ASSERT_EQ(calls.size(), before + 2) << name.toStdString();
        EXPECT_EQ(calls[before], (Call{"ShowItems", {uri(file)}, ""})) << name.toStdString();
        EXPECT_EQ(calls[before + 1], (Call{"ShowFolders", {uri(folder)}, ""})) << name.toStdString();
        // Decoding must give back the exact path. Left raw, the "#" in "100% #1 ?x=1&y" would
        // start a fragment and cut the path short.
        EXPECT_EQ(QUrl(calls[before].uris[0]).toLocalFile(), file) << name.toStdString();
        EXPECT_EQ(QUrl(calls[before + 1].uris[0]).toLocalFile(), folder) << name.toStdString();
    }
    // With the fake gone, the same names take the other route, through the default handler.
    fake.stop();

    DefaultHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    for (const QString& name : names) openUnplaced(std::nullopt, directoryURL(work + "/Clients/" + name));
    // Unregistered ahead of the assertions, since a failing ASSERT leaves the test at once and the
    // handler is a local object.
    QDesktopServices::unsetUrlHandler("file");
    // Equal counts make names[i] a valid index in the loop below.
    ASSERT_EQ(handler.opened.size(), std::size(names));
    for (std::size_t i = 0; i < handler.opened.size(); ++i)
        EXPECT_EQ(QDir::cleanPath(handler.opened[i].toLocalFile()), work + "/Clients/" + names[i]);
    EXPECT_FALSE(QFile::exists(marker)) << "a name was carried out as a command";
}

TEST_F(FileManagerCalls, WithoutAFileManagerServiceTheDefaultHandlerOpensTheFolders) {
    DefaultHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    // The left window carries a selected file, but the handler is expected to get its folder.
    const OpenBoth::Window left{directoryURL(card + "/DCIM/100CANON"), {QUrl::fromLocalFile(card + "/DCIM/100CANON/A 1.JPG")}};
    openUnplaced(left, directoryURL(work + "/Clients"));
    FileManager::show(QUrl::fromLocalFile(card + "/DCIM/100CANON/B%2.JPG"));
    QDesktopServices::unsetUrlHandler("file");
    QStringList opened;
    for (const QUrl& u : handler.opened) opened << QDir::cleanPath(u.toLocalFile());
    // Showing B%2.JPG likewise opens the folder that holds it, so 100CANON is listed twice:
    // repeats are not merged.
    EXPECT_EQ(opened, (QStringList{card + "/DCIM/100CANON", work + "/Clients", card + "/DCIM/100CANON"}));
}

#include "FileManagerTests.moc"
