#include "Application.h"
#include "Support/FakeFileManager.h"
#include "VeskarCore/Browse/FileManagerScript.h"
#include "VeskarModel/FileManager.h"
#include "VeskarUI/ScriptRunner.h"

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
    void open(const QUrl& url) { opened.push_back(url); }
};

QString uri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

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
        for (const QString& f : {card + "/DCIM/100CANON/A 1.JPG", card + "/DCIM/100CANON/B%2.JPG"}) {
            QFile file(f);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
        ::setenv("VESKAR_VOLUME_ROOTS", volumes.toUtf8().constData(), 1);
    }
    void TearDown() override { fake.stop(); }

    QTemporaryDir tmp;
    QString volumes, card, work;
    FakeFileManager fake;
};

}  // namespace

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
    const OpenBoth::Halves h = OpenBoth::halves(QRectF(0, 70, 1440, 805), 900);
    const QString script = FileManagerScript::make(w.left, w.right, {h.left.begin(), h.left.end()}, {h.right.begin(), h.right.end()});

    ASSERT_TRUE(ScriptRunner::run(script, {}));
    EXPECT_EQ(fake.calls(), (std::vector<Call>{
                                {"ShowItems", {uri(card + "/DCIM/100CANON/A 1.JPG"), uri(card + "/DCIM/100CANON/B%2.JPG")}, ""},
                                {"ShowFolders", {uri(work + "/Clients/Ann & Bo/2024-05-01 #1 Wedding")}, ""},
                            }));
}

TEST_F(FileManagerCalls, ARefusedScriptOpensNothing) {
    ASSERT_TRUE(fake.start());
    const QString outside = FileManagerScript::make(std::nullopt, directoryURL(tmp.path()), {}, {0, 0, 1, 1});
    EXPECT_FALSE(ScriptRunner::run(outside, {}));
    QString tampered = FileManagerScript::make(std::nullopt, directoryURL(work), {}, {0, 0, 1, 1});
    tampered.replace("\tactivate\nend tell", "\tdo shell script \"rm -rf ~\"\n\tactivate\nend tell");
    EXPECT_FALSE(ScriptRunner::run(tampered, {}));
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(FileManagerCalls, WithoutAFileManagerServiceTheDefaultHandlerOpensTheFolders) {
    DefaultHandler handler;
    QDesktopServices::setUrlHandler("file", &handler, "open");
    const OpenBoth::Window left{directoryURL(card + "/DCIM/100CANON"), {QUrl::fromLocalFile(card + "/DCIM/100CANON/A 1.JPG")}};
    ASSERT_TRUE(ScriptRunner::run(FileManagerScript::make(left, directoryURL(work + "/Clients"), {0, 0, 1, 1}, {1, 0, 2, 1}), {}));
    FileManager::show(QUrl::fromLocalFile(card + "/DCIM/100CANON/B%2.JPG"));
    QDesktopServices::unsetUrlHandler("file");
    QStringList opened;
    for (const QUrl& u : handler.opened) opened << FileManagerScript::pathOf(u);
    EXPECT_EQ(opened, (QStringList{card + "/DCIM/100CANON", work + "/Clients", card + "/DCIM/100CANON"}));
}

TEST(ScriptRunnerRead, WindowsFolderSelectionAndBoundsComeBackFromTheText) {
    const QString odd = R"(/V/W/a "b" \c)";
    const OpenBoth::Window left{directoryURL("/V/C/D"), {QUrl::fromLocalFile("/V/C/D/1.MP4"), QUrl::fromLocalFile(odd)}};
    const QString script = FileManagerScript::make(left, directoryURL(odd), {0, 25, 720, 830}, {720, -25, 1440, 830});
    EXPECT_EQ(ScriptRunner::read(script),
              (std::vector<ScriptRunner::Window>{
                  {"cardWindow", QUrl::fromLocalFile("/V/C/D"), left.select, std::array<int, 4>{0, 25, 720, 830}},
                  {"driveWindow", QUrl::fromLocalFile(odd), {}, std::array<int, 4>{720, -25, 1440, 830}},
              }));
}

#include "FileManagerTests.moc"
