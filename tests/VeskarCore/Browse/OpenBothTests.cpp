#include "VeskarCore/Browse/OpenBoth.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using OpenBoth::directoryURL;

TEST(OpenBothHalves, SplitTheVisibleAreaInTopLeftCoordinates) {
    struct Case { QRectF visible; double primary; std::array<int, 4> left, right; };
    const Case cases[] = {
        {QRectF(0, 70, 1440, 805), 900, {0, 25, 720, 830}, {720, 25, 1440, 830}},
        {QRectF(0, 70, 1441, 805), 900, {0, 25, 721, 830}, {721, 25, 1441, 830}},  // 720.5 goes up
        {QRectF(-1920, 200, 1920, 1080), 900, {-1920, -380, -960, 700}, {-960, -380, 0, 700}},
    };
    for (const Case& c : cases) {
        const OpenBoth::Halves h = OpenBoth::halves(c.visible, c.primary);
        EXPECT_EQ(h.left, c.left) << c.visible.width();
        EXPECT_EQ(h.right, c.right) << c.visible.width();
    }
}

TEST(OpenBothWindows, LargestGroupOfSelectedFilesDecidesTheLeftWindow) {
    const auto f = [](const char* p) { return QUrl::fromLocalFile(QString::fromUtf8(p)); };
    OpenBoth::Plan plan;
    plan.select = {f("/V/C/B/1"), f("/V/C/A/1"), f("/V/C/B/2"), f("/V/C/A/2"), f("/V/C/A/3"), f("/V/C/B/3")};
    plan.folder = directoryURL("/V/W/Clients");
    plan.leftFolder = directoryURL("/ignored");
    const OpenBoth::Windows w = OpenBoth::windows(plan);
    ASSERT_TRUE(w.left);
    EXPECT_EQ(w.left->folder, directoryURL("/V/C/A"));  // equal groups: the folder that sorts first
    EXPECT_EQ(w.left->select, (std::vector<QUrl>{f("/V/C/A/1"), f("/V/C/A/2"), f("/V/C/A/3")}));
    EXPECT_EQ(w.leftOut, 3);
    EXPECT_EQ(w.right, plan.folder);

    plan.select.push_back(f("/V/C/B/4"));
    EXPECT_EQ(OpenBoth::windows(plan).left->folder, directoryURL("/V/C/B"));
    EXPECT_EQ(OpenBoth::windows(plan).leftOut, 3);
}

TEST(OpenBothWindows, WithoutSelectionTheLeftFolderOrNothing) {
    OpenBoth::Plan plan{{}, directoryURL("/V/W"), std::nullopt, directoryURL("/V/L")};
    EXPECT_EQ(OpenBoth::windows(plan), (OpenBoth::Windows{OpenBoth::Window{directoryURL("/V/L"), {}}, directoryURL("/V/W"), 0}));
    plan.leftFolder.reset();
    EXPECT_EQ(OpenBoth::windows(plan), (OpenBoth::Windows{std::nullopt, directoryURL("/V/W"), 0}));
}

TEST(OpenBothNearestFolder, WalksUpPastMissingEntriesFilesAndLinks) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    const QString mount = tmp.path() + "/Work";
    ASSERT_TRUE(QDir().mkpath(mount + "/Clients/Ann"));
    ASSERT_TRUE(QDir().mkpath(tmp.path() + "/elsewhere"));
    ASSERT_TRUE(QFile::link(tmp.path() + "/elsewhere", mount + "/Clients/Link"));
    QFile plain(mount + "/Clients/file.txt");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();

    struct Case { QString path; QString expect; bool exact; };
    const Case cases[] = {
        {"", mount, true},
        {"Clients/Ann", mount + "/Clients/Ann", true},
        {"/Clients//Ann/", mount + "/Clients/Ann", true},
        {"Clients/Ann/2024/Shoot", mount + "/Clients/Ann", false},
        {"Clients/Link", mount + "/Clients", false},
        {"Clients/file.txt", mount + "/Clients", false},
        {"Nothing", mount, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(OpenBoth::nearestFolder(mount, c.path), (OpenBoth::NearestFolder{directoryURL(c.expect), c.exact}))
            << c.path.toStdString();
    }
    // A mount that is not a folder gives the mount, never exact.
    EXPECT_EQ(OpenBoth::nearestFolder(mount + "/Clients/file.txt", ""),
              (OpenBoth::NearestFolder{directoryURL(mount + "/Clients/file.txt"), false}));
}
