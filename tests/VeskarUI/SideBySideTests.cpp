// Two file-manager windows side by side: what is asked of the file manager
// (the fake service on the private bus), what the caller is told, and, on a
// private X server, where the windows land.
#include "Application.h"
#include "Support/FakeFileManager.h"
#include "VeskarUI/DrivePages/SideBySide.h"
#include "X11Display.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using Call = FakeFileManager::Call;
using OpenBoth::directoryURL;

QString sideBySideUri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

class SideBySideTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        volumes = tmp.path() + "/volumes";
        card = volumes + "/CARD";
        work = volumes + "/WORK";
        ASSERT_TRUE(QDir().mkpath(card + "/DCIM/100CANON"));
        ASSERT_TRUE(QDir().mkpath(work + "/Clients/Ann & Bo"));
        QFile clip(card + "/DCIM/100CANON/A 1.MOV");
        ASSERT_TRUE(clip.open(QIODevice::WriteOnly));
        ::setenv("VESKAR_VOLUME_ROOTS", volumes.toUtf8().constData(), 1);
        ensureApplication();
    }
    void TearDown() override { fake.stop(); }
    OpenBoth::Window cardWindow() const {
        return {directoryURL(card + "/DCIM/100CANON"), {QUrl::fromLocalFile(card + "/DCIM/100CANON/A 1.MOV")}};
    }
    QTemporaryDir tmp;
    QString volumes, card, work;
    FakeFileManager fake;
};

}  // namespace

TEST_F(SideBySideTest, WithoutWindowsToPlaceNothingOpensAndTheCallerIsToldWhy) {
    ASSERT_TRUE(fake.start());
    ::unsetenv("DISPLAY");
    EXPECT_EQ(SideBySide::arrangeFileManagerWindows(std::nullopt, std::nullopt, {}), std::nullopt) << "nothing to open";

    // No X11 display: nothing opens here, so the caller's plain windows open exactly once.
    const auto noDisplay = SideBySide::arrangeFileManagerWindows(cardWindow(), directoryURL(work + "/Clients"), {});
    ASSERT_TRUE(noDisplay.has_value());
    EXPECT_TRUE(noDisplay->startsWith("The file manager couldn't arrange the windows (")) << noDisplay->toStdString();
    EXPECT_TRUE(noDisplay->contains("X11 display")) << noDisplay->toStdString();
    EXPECT_TRUE(noDisplay->endsWith("), so they opened normally.")) << noDisplay->toStdString();
    ::setenv("DISPLAY", ":0", 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    EXPECT_TRUE(SideBySide::arrangeFileManagerWindows(cardWindow(), std::nullopt, {})->contains("Wayland"));
    ::unsetenv("XDG_SESSION_TYPE");
    ::unsetenv("DISPLAY");
    EXPECT_TRUE(fake.calls().empty());
}

TEST_F(SideBySideTest, TheBuiltInScreenIsALaptopConnector) {
    // The offscreen platform's one screen is no built-in display.
    ASSERT_FALSE(QGuiApplication::screens().isEmpty());
    EXPECT_EQ(SideBySide::builtInScreen(), QString());
}

// Left out of the suite's own entries: runs under the ctest label "xvfb" (test side_by_side_on_x11).
TEST_F(SideBySideTest, OnX11TheWindowsOpenOnceAndLandOnTheTwoHalves) {
    PrivateXServer server;
    ASSERT_FALSE(server.display().empty()) << server.failure();
    ::setenv("DISPLAY", server.display().c_str(), 1);
    ::unsetenv("XDG_SESSION_TYPE");
    TestX11::WindowMaker maker(server.display());
    ASSERT_TRUE(maker.ok()) << server.display();
    std::vector<uint32_t> opened;
    std::mutex m;
    fake.onCall = [&](const Call&) {
        std::lock_guard lock(m);
        opened.push_back(maker.open());
    };
    ASSERT_TRUE(fake.start());

    // The screen's visible area, split at its middle.
    const QRect visible = QGuiApplication::primaryScreen()->availableGeometry();
    const int mid = visible.x() + visible.width() / 2;
    const QString screen = QGuiApplication::primaryScreen()->name();

    // A card beside its project: the card's files selected on the left, the project on the right.
    EXPECT_EQ(SideBySide::arrangeFileManagerWindows(cardWindow(), directoryURL(work + "/Clients/Ann & Bo"), screen),
              std::nullopt);
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(fake.calls(), (std::vector<Call>{
                                {"ShowItems", {sideBySideUri(card + "/DCIM/100CANON/A 1.MOV")}, ""},
                                {"ShowFolders", {sideBySideUri(work + "/Clients/Ann & Bo")}, ""},
                            }));
    const TestX11::Geometry left = maker.geometry(opened[0]), right = maker.geometry(opened[1]);
    EXPECT_EQ(left.x, visible.x());
    EXPECT_EQ(left.y, visible.y());
    EXPECT_NEAR(left.x + left.w, mid, 1);
    EXPECT_NEAR(right.x, mid, 1);
    EXPECT_NEAR(right.x + right.w, visible.x() + visible.width(), 1);
    EXPECT_EQ(right.h, visible.height());

    // A project beside its backup copy (two folders), then one side alone.
    EXPECT_EQ(SideBySide::arrangeFileManagerWindows(OpenBoth::Window{directoryURL(work + "/Clients"), {}},
                                               directoryURL(card + "/DCIM"), screen),
              std::nullopt);
    EXPECT_EQ(SideBySide::arrangeFileManagerWindows(std::nullopt, directoryURL(work + "/Clients"), screen), std::nullopt);
    fake.stop();
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(fake.calls()[2], (Call{"ShowFolders", {sideBySideUri(work + "/Clients")}, ""}));
    EXPECT_EQ(fake.calls()[3], (Call{"ShowFolders", {sideBySideUri(card + "/DCIM")}, ""}));
    EXPECT_EQ(fake.calls()[4], (Call{"ShowFolders", {sideBySideUri(work + "/Clients")}, ""}));
    EXPECT_NEAR(maker.geometry(opened[4]).x, mid, 1) << "the right folder alone still takes the right half";
}
