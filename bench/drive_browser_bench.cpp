// The drive browser over a big catalog: a working drive of about 200,000
// entries with one folder of 20,000 files. Measured in the same run: the model
// building the drive's tree (the baseline), opening the big folder in the
// drive's page, and a model change that leaves the tree alone (the page works
// its figures out again; the table must not be reset). Goal: opening a folder
// and an unrelated change each cost a small fraction of the build. Prints the
// times and the ratios. Release build; offscreen, a temporary catalog.
#include "VeskarCore/Browse/Browse.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/ModelMessage.h"
#include "VeskarUI/DrivePages/DriveBrowser.h"
#include "VeskarUI/DrivePages/DrivePages.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kBigFolder = 20'000;
constexpr int kProjects = 180;
constexpr int kFilesPerProject = 999;
const QString kDrive = QStringLiteral("BENCH-W1");

using Clock = std::chrono::steady_clock;
double seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

bool waitFor(const std::function<bool()>& done, int ms = 600000) {
    QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(1);
    }
    return true;
}

// "Big/" with its 20,000 files; "Projects/" with 180 projects of 999 files each.
void fillCatalog(const QString& path) {
    Catalog c(path);
    DriveRecord d;
    d.uuid = kDrive;
    d.name = QStringLiteral("FAKE Bench");
    d.role = DriveRole::working;
    d.fileSystem = QStringLiteral("ext4");
    d.lastSeen = Date::fromReference(700'000'000);
    d.lastMount = QStringLiteral("/nowhere/FAKE Bench");
    c.upsertDrive(d);
    c.setRole(kDrive, DriveRole::working);
    QStringList folders{QStringLiteral("Big"), QStringLiteral("Projects")};
    c.transaction([&] {
        FileRecord f;
        f.drive = kDrive;
        f.size = 4096;
        f.counts = true;
        f.mtimeNs = 1'700'000'000'000'000'000;
        for (int i = 0; i < kBigFolder; ++i) {
            f.path = QStringLiteral("Big/C%1.MOV").arg(i, 5, 10, QLatin1Char('0'));
            c.upsertFile(f);
        }
        for (int p = 0; p < kProjects; ++p) {
            const QString project = QStringLiteral("Projects/P%1").arg(p, 3, 10, QLatin1Char('0'));
            folders << project;
            for (int i = 0; i < kFilesPerProject; ++i) {
                f.path = project + QStringLiteral("/IMG_%1.JPG").arg(i, 4, 10, QLatin1Char('0'));
                c.upsertFile(f);
            }
        }
        c.replaceFolders(kDrive, folders);
    });
}

}  // namespace

int main(int argc, char** argv) {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Only drives named FAKE: the machine's own volumes stay out of the model.
    qputenv("VeskarDriveScope", "fake");
    QApplication app(argc, argv);
    QTemporaryDir home;
    qputenv("XDG_DATA_HOME", home.filePath("data").toUtf8());
    qputenv("HOME", home.path().toUtf8());
    const QString catalogPath = home.filePath("catalog.sqlite");

    auto t0 = Clock::now();
    fillCatalog(catalogPath);
    std::printf("catalog of %d files filled in %.1f s\n", kBigFolder + kProjects * kFilesPerProject, seconds(t0));

    AppModel::Setup setup;
    setup.catalogPath = catalogPath;
    t0 = Clock::now();
    AppModel m(std::move(setup));
    const QFuture<void> idle = m.idle();
    waitFor([&] { return idle.isFinished(); });
    std::printf("the model started and idle in %.1f s\n", seconds(t0));

    // The engine's tree once before the model's, on the model's catalog: what
    // the first read of a big drive costs before anything is in memory.
    t0 = Clock::now();
    {
        const std::vector<BrowseNode> first = Browse::tree(m.catalog(), kDrive, false);
    }
    const double engineFirst = seconds(t0);
    std::printf("the engine's tree, first read: %.1f ms\n", engineFirst * 1e3);

    // The baseline: the model building the tree, from the request until it is published.
    DrivePage page(m, kDrive, true);
    page.resize(1000, 700);
    t0 = Clock::now();
    page.show();  // the browser asks for the tree
    if (!waitFor([&] { return (m.known(kDrive) && m.known(kDrive)->tree); })) {
        std::fprintf(stderr, "the model built no tree\n");
        return 1;
    }
    const double build = seconds(t0);
    const int64_t items = m.known(kDrive)->tree.value().items;
    std::printf("tree of %lld entries built by the model: %.1f ms\n", static_cast<long long>(items), build * 1e3);
    // The engine's tree alone, for comparison: the best of three.
    double engineTree = 1e300;
    for (int i = 0; i < 3; ++i) {
        t0 = Clock::now();
        const std::vector<BrowseNode> nodes = Browse::tree(m.catalog(), kDrive, false);
        engineTree = std::min(engineTree, seconds(t0));
    }
    {
        t0 = Clock::now();
        const std::vector<BrowseNode> copy = m.known(kDrive)->tree.value().nodes;
        std::printf("one copy of the tree in memory: %.1f ms\n", seconds(t0) * 1e3);
    }
    QCoreApplication::processEvents();
    page.repaint();
    DriveBrowser* browser = page.browser();

    // Opening the 20,000-file folder, painted, then back to the top: the best of five.
    double open = 1e300;
    for (int i = 0; i < 5; ++i) {
        t0 = Clock::now();
        m.navigation().openFolder(QStringLiteral("Big"), kDrive);
        page.repaint();
        open = std::min(open, seconds(t0));
        if (browser->rows()->rowCount() != kBigFolder) {
            std::fprintf(stderr, "the big folder shows %d rows\n", browser->rows()->rowCount());
            return 1;
        }
        m.navigation().openFolder(QString(), kDrive);
        page.repaint();
    }

    // A change the tree has nothing to do with, while the big folder shows:
    // the page works its figures out again and repaints. The best of twenty.
    m.navigation().openFolder(QStringLiteral("Big"), kDrive);
    page.repaint();
    const int resetsBefore = browser->resets();
    double other = 1e300;
    for (int i = 0; i < 20; ++i) {
        t0 = Clock::now();
        m.messages().put(i % 2 ? std::nullopt : std::optional(ModelMessage::notice(QStringLiteral("Nothing to do with the tree."))));
        page.repaint();
        other = std::min(other, seconds(t0));
    }
    const int resets = browser->resets() - resetsBefore;

    std::printf("the engine's tree alone (best of 3): %.1f ms\n", engineTree * 1e3);
    std::printf("opening the folder of %d entries: %.2f ms = %.3f of the build\n", kBigFolder, open * 1e3,
                open / build);
    std::printf("a model change that leaves the tree alone: %.2f ms = %.4f of the build; table resets: %d\n",
                other * 1e3, other / build, resets);
    const bool ok = resets == 0 && open < build / 4 && other < build / 20;
    std::printf("drive browser: opening %.3f of the build (goal < 0.25), other change %.4f (goal < 0.05), %d table "
                "resets (goal 0)%s\n",
                open / build, other / build, resets, ok ? "" : "  GOAL MISSED");
    return ok ? 0 : 1;
}
