// Two file-manager windows side by side: what is asked of the file manager
// (the fake service on the private bus), what the caller is told, and, on a
// private X server, where the windows land.
#include "Application.h"
#include "Harness.h"
#include "Support/FakeFileManager.h"
#include "VeskarModel/FileManager.h"
#include "VeskarModel/Hooks.h"
#include "VeskarUI/DesktopOpener.h"
#include "VeskarUI/DrivePages/SideBySide.h"
#include "X11Display.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <mutex>

namespace {

using Call = FakeFileManager::Call;
using OpenBoth::directoryURL;

QString sideBySideUri(const QString& path) { return QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded); }

// Sets the windows up on the calling thread and, unless refused, opens and
// places them on the file manager's own thread, as the model does; the refusal.
std::optional<QString> arrange(const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                               const QString& screen) {
    WindowArrangement arrangement = SideBySide::arrangeFileManagerWindows(left, right, screen);
    if (arrangement.refused) return arrangement.refused;
    EXPECT_TRUE(arrangement.place) << "something to open, and not refused";
    if (arrangement.place) ModelHooks::askFileManager([place = arrangement.place] { place(WorkContext()); });
    return std::nullopt;
}

// A rectangle of the screen's in its pixels: Qt keeps the screen's corner
// where it is and scales what lies beyond it by the screen's pixel ratio.
QRect pixelsOf(const QScreen& screen, const QRect& area) {
    const double ratio = screen.devicePixelRatio();
    const QPoint corner = screen.geometry().topLeft();
    return QRect(corner + (area.topLeft() - corner) * ratio, area.size() * ratio);
}

// The window has been moved to start at `x` (the placing ends after the call).
bool placedOn(TestX11::WindowMaker& maker, uint32_t window, int x) { return std::abs(maker.geometry(window).x - x) <= 1; }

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
    // A private X server as the display, and a maker of windows on it.
    void startX11() {
        x11 = std::make_unique<PrivateXServer>();
        ASSERT_FALSE(x11->display().empty()) << x11->failure();
        ::setenv("DISPLAY", x11->display().c_str(), 1);
        ::unsetenv("XDG_SESSION_TYPE");
        x11Windows = std::make_unique<TestX11::WindowMaker>(x11->display());
        ASSERT_TRUE(x11Windows->ok()) << x11->display();
    }
    QTemporaryDir tmp;
    QString volumes, card, work;
    std::unique_ptr<PrivateXServer> x11;
    std::unique_ptr<TestX11::WindowMaker> x11Windows;
    FakeFileManager fake;
};

}  // namespace

TEST_F(SideBySideTest, WithoutWindowsToOpenNothingOpens) {
    ASSERT_TRUE(fake.start());
    const WindowArrangement nothing = SideBySide::arrangeFileManagerWindows(std::nullopt, std::nullopt, {});
    EXPECT_EQ(nothing.refused, std::nullopt) << "nothing to open";
    EXPECT_FALSE(nothing.place) << "nothing to open";
    EXPECT_TRUE(fake.calls().empty());
}

// Without an X11 display the windows open unplaced, and the caller is told
// what became of them: why they were not arranged when both opened, else
// which folder nothing opened (no file manager on the bus; the desktop's
// opener takes only the folders named).
TEST_F(SideBySideTest, WithoutX11TheCallerIsToldWhichWindowsOpened) {
    ::unsetenv("DISPLAY");
    ::unsetenv("XDG_SESSION_TYPE");
    const std::unique_ptr<SideBySideTest, void (*)(SideBySideTest*)> desktopOpenerBack(
        this, [](SideBySideTest*) { DesktopOpener::install(); });
    struct Case {
        QStringList takes;
        QString told;
    };
    const std::vector<Case> cases{
        {{"100CANON", "Ann & Bo"},
         "The file manager couldn't arrange the windows (there is no X11 display to place them on), so they opened normally."},
        {{"100CANON"}, "The file manager didn't open Ann & Bo."},
        {{"Ann & Bo"}, "The file manager didn't open 100CANON."},
        {{}, "No file manager answered, so 100CANON and Ann & Bo didn't open."},
    };
    for (const Case& c : cases) {
        QStringList asked;
        FileManager::setOpener([&asked, takes = c.takes](const QUrl& folder) {
            const QString name = folder.adjusted(QUrl::StripTrailingSlash).fileName();
            asked << name;
            return takes.contains(name);
        });
        const WindowArrangement arrangement =
            SideBySide::arrangeFileManagerWindows(cardWindow(), directoryURL(work + "/Clients/Ann & Bo"), {});
        EXPECT_EQ(arrangement.refused, std::nullopt) << c.told.toStdString();
        ASSERT_TRUE(arrangement.place);
        EXPECT_EQ(arrangement.place(WorkContext()), std::optional<QString>(c.told));
        EXPECT_EQ(asked, (QStringList{"100CANON", "Ann & Bo"})) << "each window asked for once";
    }
    // One folder alone that nothing opens is named too.
    FileManager::setOpener([](const QUrl&) { return false; });
    EXPECT_EQ(SideBySide::arrangeFileManagerWindows(std::nullopt, directoryURL(work + "/Clients"), {}).place(WorkContext()),
              std::optional<QString>("No file manager answered, so Clients didn't open."));
    // Under Wayland the reason says so.
    FileManager::setOpener([](const QUrl&) { return true; });
    ::setenv("DISPLAY", ":0", 1);
    ::setenv("XDG_SESSION_TYPE", "wayland", 1);
    const std::optional<QString> wayland =
        SideBySide::arrangeFileManagerWindows(cardWindow(), std::nullopt, {}).place(WorkContext());
    ::unsetenv("XDG_SESSION_TYPE");
    ::unsetenv("DISPLAY");
    ASSERT_TRUE(wayland.has_value());
    EXPECT_TRUE(wayland->contains("Wayland")) << wayland->toStdString();
    EXPECT_TRUE(wayland->endsWith("), so they opened normally.")) << wayland->toStdString();
}

TEST_F(SideBySideTest, TheBuiltInScreenIsALaptopConnector) {
    // The offscreen platform's one screen is no built-in display.
    ASSERT_FALSE(QGuiApplication::screens().isEmpty());
    EXPECT_EQ(SideBySide::builtInScreen(), QString());
}

// Left out of the suite's own entries: runs under the ctest label "xvfb" (test side_by_side_on_x11).
TEST_F(SideBySideTest, OnX11TheWindowsOpenOnceAndLandOnTheTwoHalves) {
    ASSERT_NO_FATAL_FAILURE(startX11());
    TestX11::WindowMaker& maker = *x11Windows;
    std::vector<uint32_t> opened;
    std::mutex m;
    fake.onCall = [&](const Call&) {
        std::lock_guard lock(m);
        opened.push_back(maker.open());
    };
    ASSERT_TRUE(fake.start());

    // The screen's visible area, split at its middle, in the screen's own
    // pixels, where X11 places windows: Qt measures it in device-independent
    // pixels, of which a screen scaled 2× has half as many (ctest entry
    // side_by_side_on_x11_scaled).
    const QScreen& primary = *QGuiApplication::primaryScreen();
    const QRect visible = pixelsOf(primary, primary.availableGeometry());
    const int mid = visible.x() + visible.width() / 2;
    const QString screen = QGuiApplication::primaryScreen()->name();

    // A card beside its project: the card's files selected on the left, the project on the right.
    const auto openedCount = [&] {
        std::lock_guard lock(m);
        return opened.size();
    };
    EXPECT_EQ(arrange(cardWindow(), directoryURL(work + "/Clients/Ann & Bo"), screen),
              std::nullopt);
    ASSERT_TRUE(runUntil([&] { return openedCount() >= 2 && placedOn(maker, opened[1], mid); }));
    ASSERT_EQ(openedCount(), 2u);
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
    EXPECT_EQ(arrange(OpenBoth::Window{directoryURL(work + "/Clients"), {}},
                                               directoryURL(card + "/DCIM"), screen),
              std::nullopt);
    EXPECT_EQ(arrange(std::nullopt, directoryURL(work + "/Clients"), screen), std::nullopt);
    ASSERT_TRUE(runUntil([&] { return openedCount() >= 5 && placedOn(maker, opened[4], mid); }));
    fake.stop();
    ASSERT_EQ(opened.size(), 5u);
    EXPECT_EQ(fake.calls()[2], (Call{"ShowFolders", {sideBySideUri(work + "/Clients")}, ""}));
    EXPECT_EQ(fake.calls()[3], (Call{"ShowFolders", {sideBySideUri(card + "/DCIM")}, ""}));
    EXPECT_EQ(fake.calls()[4], (Call{"ShowFolders", {sideBySideUri(work + "/Clients")}, ""}));
    EXPECT_NEAR(maker.geometry(opened[4]).x, mid, 1) << "the right folder alone still takes the right half";
}

// The file manager is asked, and the new windows waited for, off the caller's
// thread (the model's): the call is back while the file manager is still in its
// first call, and what is shown after it keeps its place behind both windows.
TEST_F(SideBySideTest, OnX11TheCallersThreadIsFreeWhileTheFileManagerAnswers) {
    ASSERT_NO_FATAL_FAILURE(startX11());
    TestX11::WindowMaker& maker = *x11Windows;
    Latch answer;
    std::vector<uint32_t> opened;
    std::mutex m;
    fake.onCall = [&](const Call&) {
        if (!answer.wait(60000)) return;
        std::lock_guard lock(m);
        opened.push_back(maker.open());
    };
    ASSERT_TRUE(fake.start());
    const std::unique_ptr<Latch, void (*)(Latch*)> released(&answer, [](Latch* l) { l->open(); });
    // A bus call that timed out would open the windows again through the desktop's opener.
    // The program's own opener goes back afterwards: later tests open through it.
    std::atomic<int> reopened{0};
    FileManager::setOpener([&](const QUrl&) {
        ++reopened;
        return true;
    });
    const std::unique_ptr<std::atomic<int>, void (*)(std::atomic<int>*)> desktopOpenerBack(
        &reopened, [](std::atomic<int>*) { DesktopOpener::install(); });
    const QString screen = QGuiApplication::primaryScreen()->name();

    EXPECT_EQ(arrange(cardWindow(), directoryURL(work + "/Clients/Ann & Bo"), screen),
              std::nullopt);
    ModelHooks::showFolder(QUrl::fromLocalFile(work + "/Clients"));
    ASSERT_TRUE(runUntil([&] { return !fake.calls().empty(); }));
    EXPECT_FALSE(answer.isOpen()) << "back while the file manager is held in its call";
    EXPECT_EQ(fake.calls().size(), 1u);
    EXPECT_EQ(reopened.load(), 0);

    answer.open();
    ASSERT_TRUE(runUntil([&] { return fake.calls().size() >= 3; }));
    fake.stop();
    EXPECT_EQ(reopened.load(), 0) << "every call was answered";
    EXPECT_EQ(fake.calls(), (std::vector<Call>{
                                {"ShowItems", {sideBySideUri(card + "/DCIM/100CANON/A 1.MOV")}, ""},
                                {"ShowFolders", {sideBySideUri(work + "/Clients/Ann & Bo")}, ""},
                                {"ShowFolders", {sideBySideUri(work + "/Clients")}, ""},
                            }));
}

// With no file manager on the bus and nothing else to open folders, no window
// opens: the caller is told so, never that the windows opened normally.
TEST_F(SideBySideTest, OnX11WithNoFileManagerTheCallerIsToldNothingOpened) {
    ASSERT_NO_FATAL_FAILURE(startX11());
    const std::unique_ptr<SideBySideTest, void (*)(SideBySideTest*)> desktopOpenerBack(
        this, [](SideBySideTest*) { DesktopOpener::install(); });
    FileManager::setOpener({});
    const QString screen = QGuiApplication::primaryScreen()->name();
    const WindowArrangement arrangement =
        SideBySide::arrangeFileManagerWindows(cardWindow(), directoryURL(work + "/Clients/Ann & Bo"), screen);
    ASSERT_EQ(arrangement.refused, std::nullopt);
    ASSERT_TRUE(arrangement.place);
    EXPECT_EQ(arrangement.place(WorkContext()),
              std::optional<QString>("No file manager answered, so 100CANON and Ann & Bo didn't open."));
    // Nor when the desktop's opener refuses the folder (no program to open it with).
    FileManager::setOpener([](const QUrl&) { return false; });
    EXPECT_EQ(SideBySide::arrangeFileManagerWindows(std::nullopt, directoryURL(work + "/Clients"), screen).place(WorkContext()),
              std::optional<QString>("No file manager answered, so Clients didn't open."));
}

// When only the left window opens (the desktop's opener takes the card's
// folder, not the project), the caller is told which did not, not that they
// opened normally.
TEST_F(SideBySideTest, OnX11WhenOneWindowDoesNotOpenTheCallerIsToldWhich) {
    ASSERT_NO_FATAL_FAILURE(startX11());
    TestX11::WindowMaker& maker = *x11Windows;
    const std::unique_ptr<SideBySideTest, void (*)(SideBySideTest*)> desktopOpenerBack(
        this, [](SideBySideTest*) { DesktopOpener::install(); });
    std::vector<uint32_t> opened;
    FileManager::setOpener([&](const QUrl& folder) {
        if (folder.adjusted(QUrl::StripTrailingSlash).fileName() != "100CANON") return false;
        opened.push_back(maker.open());
        return true;
    });
    const QString screen = QGuiApplication::primaryScreen()->name();
    const WindowArrangement arrangement =
        SideBySide::arrangeFileManagerWindows(cardWindow(), directoryURL(work + "/Clients/Ann & Bo"), screen);
    ASSERT_TRUE(arrangement.place);
    EXPECT_EQ(arrangement.place(WorkContext()), std::optional<QString>("The file manager didn't open Ann & Bo."));
    EXPECT_EQ(opened.size(), 1u);
}
