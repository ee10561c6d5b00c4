// The card page's file table on a card of 5,000 files: what one copy progress
// report costs the shown table (it must not build anything) against one full
// rebuild after a new card check, both delivered through the app model's
// signals and drawn, in the same run. Goal: a progress report costs a small
// fraction of a rebuild. Prints both times and the ratio. Release build;
// offscreen, no volumes needed.
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Drives/VolumeEvents.h"
#include "VeskarUI/CardPage/CardFileTable.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kFiles = 5000;
constexpr int kCameras = 5;
constexpr int kDays = 4;
constexpr int kTicks = 200;
constexpr int kRebuilds = 20;

bool waitFor(const QFuture<void>& f, int ms = 60000) {
    QDeadlineTimer deadline(ms);
    while (!f.isFinished()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// A card of 5,000 photos: five cameras over four days, a raw file and its JPEG
// twin for every other shot; the first `green` files checked safe.
Check1Result bigCheck(const QString& cardId, int green) {
    Check1Result r;
    r.card = "FAKE Card";
    r.cardUUID = cardId;
    r.target = "FAKE Work";
    r.targetUUID = "W1";
    std::vector<Check1Result::Group> groups(kCameras * kDays);
    for (int c = 0; c < kCameras; ++c) {
        for (int d = 0; d < kDays; ++d) {
            Check1Result::Group& g = groups[c * kDays + d];
            g.camera = QStringLiteral("Cam %1").arg(c + 1);
            g.day = QStringLiteral("2024-05-%1").arg(d + 1, 2, 10, QLatin1Char('0'));
            g.kind = MediaKind::photo;
            g.suggest = QStringLiteral("Clients/Acme/2024-05-01 Launch/Photos");
        }
    }
    const QDateTime start(QDate(2024, 5, 1), QTime(8, 0));
    for (int i = 0; i < kFiles; ++i) {
        const int shot = i / 2;
        const int g = shot % (kCameras * kDays);
        Check1Result::Group& group = groups[g];
        Check1Result::File f;
        const QString ext = (i % 4 < 2) ? (i % 2 ? QStringLiteral("JPG") : QStringLiteral("CR3"))
                                        : (i % 2 ? QStringLiteral("JPG") : QStringLiteral("HEIC"));
        f.path = QStringLiteral("DCIM/%1/IMG_%2.%3").arg(100 + g).arg(shot, 5, 10, QLatin1Char('0')).arg(ext);
        f.camera = group.camera;
        f.day = group.day;
        f.kind = MediaKind::photo;
        f.size = 20'000'000 + i;
        f.capture = Date::fromQDateTime(start.addDays(g % kDays).addSecs(shot));
        f.status = i < green ? Status::green : Status::red;
        if (f.status == Status::green) f.matches = {*group.suggest + u'/' + f.path.section(u'/', -1)};
        group.files << f.path;
        ++group.total;
        if (f.status == Status::red) ++group.red;
        r.files.push_back(std::move(f));
    }
    for (Check1Result::Group& g : groups) g.status = g.red ? Status::red : Status::green;
    r.groups = std::move(groups);
    return r;
}

double seconds(std::chrono::steady_clock::time_point since) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
    qputenv("VESKAR_VOLUME_ROOTS", dir.filePath("volumes").toUtf8());
    qputenv("VeskarTestMode", "true");
    qputenv("VeskarDriveScope", "fake");
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QDir().mkpath(dir.filePath("data"));
    QDir().mkpath(dir.filePath("volumes"));
    QApplication app(argc, argv);

    const QString catalogPath = dir.filePath("catalog.sqlite");
    const QString cardId = QStringLiteral("BENCH-CARD");
    {
        Catalog c(catalogPath);
        DriveRecord d;
        d.uuid = cardId;
        d.name = QStringLiteral("FAKE Card");
        d.role = DriveRole::card;
        d.fileSystem = QStringLiteral("exfat");
        c.upsertDrive(d);
    }
    AppModel::Setup setup;
    setup.catalogPath = catalogPath;
    setup.events = std::make_unique<VolumeEvents>();
    auto model = std::make_unique<AppModel>(std::move(setup));
    AppModel& m = *model;
    if (!waitFor(m.idle())) return 1;
    const std::optional<DriveRecord> card = m.drive(cardId);
    if (!card) {
        std::fprintf(stderr, "the model does not know the card\n");
        return 1;
    }

    // Two checks that differ in one file's status, so every new check is a change.
    const Check1Result checks[2] = {bigCheck(cardId, 100), bigCheck(cardId, 101)};
    if (!waitFor(m.openCard(cardId).previewCheck(checks[0]))) return 1;
    CardFileTable table(m, *card);
    table.resize(1000, 700);
    table.show();
    QCoreApplication::processEvents();
    // As a user leaves it: the first group open and one of its rows picked.
    QTreeView* view = table.table();
    view->expand(view->model()->index(0, 0));
    table.setSelected(view->model()->index(3, 0, view->model()->index(0, 0)).data(CardRowsModel::IdRole).toString());
    QCoreApplication::processEvents();

    // One progress report: the model publishes it, the table hears it, the screen is drawn.
    const int builtBefore = table.rebuilds();
    std::vector<double> ticks;
    for (int i = 1; i <= kTicks; ++i) {
        VerifiedCopy::Progress p;
        p.file = i;
        p.files = kFiles;
        p.bytesDone = int64_t(i) * 1'000'000;
        p.bytesTotal = int64_t(kFiles) * 20'000'000;
        const auto t0 = std::chrono::steady_clock::now();
        m.openCard(cardId).previewCopyProgress(p);
        QCoreApplication::processEvents();
        ticks.push_back(seconds(t0));
    }
    if (table.rebuilds() != builtBefore) {
        std::fprintf(stderr, "a progress report rebuilt the table\n");
        return 1;
    }

    // One new check: the rows built again, open groups and the pick restored, drawn.
    std::vector<double> rebuilds;
    for (int i = 0; i < kRebuilds; ++i) {
        const Check1Result& next = checks[(i + 1) % 2];
        const auto t0 = std::chrono::steady_clock::now();
        const QFuture<void> done = m.openCard(cardId).previewCheck(next);
        QCoreApplication::processEvents();
        rebuilds.push_back(seconds(t0));
        if (!waitFor(done)) return 1;
    }
    if (table.rebuilds() != builtBefore + kRebuilds || !view->isExpanded(view->model()->index(0, 0))) {
        std::fprintf(stderr, "the new checks did not rebuild the table as expected\n");
        return 1;
    }

    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    const double tick = median(ticks), rebuild = median(rebuilds);
    std::printf("card of %d files in %d groups, %d rows open\n", kFiles, kCameras * kDays,
                view->model()->rowCount(view->model()->index(0, 0)));
    std::printf("one progress report: %.3f ms (median of %d)\n", tick * 1000, kTicks);
    std::printf("one table rebuild:   %.3f ms (median of %d)\n", rebuild * 1000, kRebuilds);
    std::printf("ratio report/rebuild: %.4f (goal: a small fraction)\n", tick / rebuild);
    return 0;
}
