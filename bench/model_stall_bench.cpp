// How long the app model's thread (the GUI thread) is kept from its event loop
// while a card is mounted, checked against a big catalog, copied to the working
// drive and checked again until it reads "Safe to format", against the same
// length of time with the same model and catalog and no card. A 1 ms timer on
// the model's thread is the probe: the longest gap between two of its ticks,
// less the 1 ms it waits, is the longest stall. Goal: at most 50 ms with the
// card. Both are printed.
//
// Each event the thread handles is timed as one step (the application's
// notify), and named by what it was sent to, its kind and the model fields it
// announced; the longest step of the card's trip is printed with its name.
// Goal: no step above 16 ms (one frame).
//
// Only the model's public actions are used, as the user's clicks reach them:
// the card is catalogued and its groups given a destination in a first pass,
// then it is unmounted; the timed pass mounts it again (the model sees it
// through the mount table), waits for its copy plan, copies, and waits for
// "Safe to format". The catalog also holds the rows of a drive that is not
// plugged in, so the card is checked against a catalog of that many rows.
//
// Release build; needs root (loop images made, mounted and taken down in a
// private folder). Options: --files N (card files, default 10,000), --rows N
// (catalog rows, default 500,000), --file-kib N (size of each card file, default 32).
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Drives/DriveScanner.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Status/CardVerdict.h"
#include "VeskarModel/AppModel.h"
#include "VeskarModel/Cards/CardSessions.h"
#include "VeskarModel/Drives/DriveSession.h"
#include "VeskarModel/Drives/RoleKeeping.h"
#include "ModelBenchCatalog.h"
#include "ModelBenchVolumes.h"
#include "StallProbe.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QMetaEnum>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int64_t kStartNs = 1'714'550'400'000'000'000LL;

double seconds(Clock::time_point from) { return std::chrono::duration<double>(Clock::now() - from).count(); }

using ModelBench::Volume;

// Runs the model's event loop until `done`, at most `ms`; false on time out.
bool waitFor(const std::function<bool()>& done, int ms = 900000) {
    if (done()) return true;
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        if (done()) loop.quit();
    });
    check.start(10);
    QTimer::singleShot(ms, &loop, [&] { loop.exit(1); });
    return loop.exec() == 0;
}

bool idle(AppModel& m) {
    const QFuture<void> f = m.idle();
    return waitFor([&] { return f.isFinished(); });
}

// Runs the event loop for that long.
void spin(double s) {
    const auto t0 = Clock::now();
    waitFor([&] { return seconds(t0) >= s; });
}

// The application, timing each event it hands out on its own thread as one
// step of the model's thread. It keeps the longest steps with their names and
// when they came (seconds since the card was mounted).
class StepClock final : public QCoreApplication {
public:
    using QCoreApplication::QCoreApplication;

    struct Step {
        double took = 0;
        double at = 0;
        QString name;
    };
    static constexpr size_t kept = 8;

    bool notify(QObject* receiver, QEvent* event) override {
        if (!timing_ || ++depth_ > 1) {
            const bool handled = QCoreApplication::notify(receiver, event);
            if (timing_) --depth_;
            return handled;
        }
        fields_.clear();
        // What the event is and what it goes to are taken first: handling it may
        // delete both (a watcher deleted later, say). The name is made only for
        // a step that joins the longest.
        const Target target{event->type(), receiver->metaObject()->className(), receiver->objectName()};
        const auto t0 = Clock::now();
        const bool handled = QCoreApplication::notify(receiver, event);
        const double took = seconds(t0);
        --depth_;
        if (joins(took)) note(took, t0, nameOf(target));
        count(took);
        return handled;
    }
    // Runs a call the user's click makes as a step of its own.
    void step(const QString& name, const std::function<void()>& call) {
        fields_.clear();
        const auto t0 = Clock::now();
        ++depth_;
        call();
        --depth_;
        const double took = seconds(t0);
        if (joins(took)) note(took, t0, name);
        count(took);
    }
    // Called with each field the model announces during a step.
    void announced(AppModel::Field f) { fields_.insert(f); }
    void start() {
        timing_ = true;
        depth_ = 0;
        overFrame_ = 0;
        steps_ = 0;
        longest_.clear();
        from_ = Clock::now();
    }
    void stop() { timing_ = false; }
    // Seconds since start().
    double now() const { return seconds(from_); }
    double longest() const { return longest_.empty() ? 0 : longest_.front().took; }
    // The longest steps, longest first.
    const std::vector<Step>& longestSteps() const { return longest_; }
    long overFrame() const { return overFrame_; }
    long steps() const { return steps_; }

private:
    bool joins(double took) const { return longest_.size() < kept || took > longest_.back().took; }
    void note(double took, Clock::time_point began, const QString& name) {
        Step step{took, std::chrono::duration<double>(began - from_).count(), name + said()};
        const auto at = std::upper_bound(longest_.begin(), longest_.end(), took,
                                         [](double t, const Step& s) { return t > s.took; });
        longest_.insert(at, std::move(step));
        if (longest_.size() > kept) longest_.pop_back();
    }
    void count(double took) {
        if (took > 0.016) ++overFrame_;
        ++steps_;
    }
    QString said() const {
        if (fields_.empty()) return {};
        const QMetaEnum names = QMetaEnum::fromType<AppModel::Field>();
        QStringList fields;
        for (AppModel::Field f : fields_) fields << QString::fromLatin1(names.valueToKey(int(f)));
        return QStringLiteral(", announcing ") + fields.join(QStringLiteral(", "));
    }
    struct Target {
        int type;
        const char* className;
        QString objectName;
    };
    // The event's kind and what it was sent to, with that object's name: a
    // flow's landing is sent to a watcher named after the flow and its step.
    static QString nameOf(const Target& target) {
        const QMetaEnum types = QMetaEnum::fromType<QEvent::Type>();
        const char* type = types.valueToKey(target.type);
        QString name = QStringLiteral("%1 to %2").arg(type ? QString::fromLatin1(type) : QString::number(target.type),
                                                     QString::fromLatin1(target.className));
        if (!target.objectName.isEmpty()) name += QStringLiteral(" \"") + target.objectName + u'"';
        return name;
    }

    bool timing_ = false;
    int depth_ = 0;
    long overFrame_ = 0;
    long steps_ = 0;
    Clock::time_point from_;
    std::vector<Step> longest_;
    std::set<AppModel::Field> fields_;
};

int option(const QStringList& args, const QString& name, int fallback) {
    const auto at = args.indexOf(name);
    return at >= 0 && at + 1 < args.size() ? args[at + 1].toInt() : fallback;
}

}  // namespace

int main(int argc, char** argv) {
    QTemporaryDir dir;
    const QString roots = ModelBench::privateHome(dir);
    StepClock app(argc, argv);
    const QStringList args = app.arguments();
    const int files = option(args, "--files", 10'000);
    const int rows = option(args, "--rows", 500'000);
    const int fileKiB = option(args, "--file-kib", 32);

    const int cardMiB = static_cast<int>(int64_t{files} * (fileKiB + 8) / 1024) + 128;
    Volume card(dir.path(), roots + "/FAKE-CARD", cardMiB);
    Volume work(dir.path(), roots + "/FAKE-WORK", 2 * cardMiB + 256);
    if (!card.mounted || !work.mounted) {
        std::fprintf(stderr, "the volumes could not be made (root is needed)\n");
        return 1;
    }
    std::printf("card of %d files of %d KiB, catalog of %d more rows\n", files, fileKiB, rows);
    std::fflush(stdout);
    {
        QByteArray block(fileKiB * 1024, Qt::Uninitialized);
        QRandomGenerator gen(7);
        for (int i = 0; i < files; ++i) {
            const QString path = card.point + QStringLiteral("/DCIM/%1TEST/C%2.MOV").arg(100 + i / 1000).arg(i, 5, 10, QChar('0'));
            if (i % 1000 == 0) QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            gen.fillRange(reinterpret_cast<quint32*>(block.data()), block.size() / 4);
            if (!f.open(QIODevice::WriteOnly) || f.write(block) != block.size()) return 1;
        }
        ::sync();
    }

    const QString catalogPath = dir.filePath("catalog.sqlite");
    QString cardId, workId, dest;
    {
        Catalog c(catalogPath);
        const ModelBench::CardOntoWork drives = ModelBench::catalogueCardOntoWork(c, card.point, work.point);
        cardId = drives.cardId;
        workId = drives.workId;
        dest = drives.dest;
        c.setSetting(RoleKeeping::cardAnswerKey(cardId), "1");
        // The rows of an older working drive that is not plugged in.
        c.upsertDrive(DriveRecord{"ARCHIVE", "Archive", DriveRole::working, "ext4", 1, 1, Date::now(), "/media/u/Archive"});
        c.transaction([&] {
            for (int i = 0; i < rows; ++i) {
                FileRecord f{"ARCHIVE",
                             QStringLiteral("%1/Client %2/Shoot %3/Footage/C%4.MOV")
                                 .arg(2020 + i % 5)
                                 .arg(i % 97)
                                 .arg(i % 1013)
                                 .arg(i, 6, 10, QChar(u'0')),
                             100'000 + i, kStartNs + int64_t{i} * 10'000'000'000LL, MediaKind::video, true};
                f.hash = QStringLiteral("%1").arg(static_cast<qulonglong>(i) * 2654435761ULL, 32, 16, QChar(u'0'));
                c.upsertFile(f);
            }
        });
    }

    AppModel::Setup setup;
    setup.catalogPath = catalogPath;
    auto model = std::make_unique<AppModel>(std::move(setup));
    AppModel& m = *model;
    QObject::connect(&m, &AppModel::changed, [&app](AppModel::Field f) { app.announced(f); });
    // First pass, untimed: the card's groups are given their destination.
    if (!idle(m) || !m.cards().has(cardId, &CardSession::check1)) {
        std::fprintf(stderr, "the model did not check the card\n");
        return 1;
    }
    for (const Check1Result::Group& g : m.cards().value(cardId, &CardSession::check1)->groups)
        m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, cardId, workId, g), dest);
    if (!card.unmount() || !waitFor([&] { return !(m.plugged(cardId) && m.plugged(cardId)->mount()); }, 60000) || !idle(m)) {
        std::fprintf(stderr, "the model did not see the card go\n");
        return 1;
    }

    StallProbe probe;
    // With the card: mounted, checked, copied, checked again.
    probe.start();
    app.start();
    const auto t0 = Clock::now();
    if (!card.mount()) return 1;
    const bool planned = waitFor([&] {
        const VerifiedCopy::Plan* plan = m.cards().value(cardId, &CardSession::copyPlan);
        return plan && plan->items.size() == size_t(files) && !pluggedValue(m.plugged(cardId), &DriveSession::busy) &&
               !pluggedValue(m.plugged(workId), &DriveSession::busy);
    });
    const double checkedIn = seconds(t0);
    if (!planned) {
        std::fprintf(stderr, "the model made no plan for the whole card\n");
        return 1;
    }
    app.step(QStringLiteral("the Copy click"), [&] { m.card(cardId)->copy(false); });
    // When the copy was seen to run and to end, to place the steps in the trip.
    std::optional<double> copyFrom, copyTo;
    const bool safe = waitFor([&] {
        if (!copyFrom && m.cards().any(&CardSession::copying)) copyFrom = app.now();
        if (copyFrom && !copyTo && !m.cards().any(&CardSession::copying)) copyTo = app.now();
        return !m.cards().any(&CardSession::copying) && !m.copyOutcomes().result() &&
               m.cards().has(cardId, &CardSession::check1) &&
               CardVerdicts::of(*m.cards().value(cardId, &CardSession::check1)) == CardVerdict::safe;
    });
    const double withCard = probe.stop();
    app.stop();
    const double took = seconds(t0);
    const long ticksWith = probe.ticks();
    if (!safe) {
        std::fprintf(stderr, "the model's copy did not reach \"Safe to format\"\n");
        return 1;
    }
    if (!idle(m) || !card.unmount() || !waitFor([&] { return !(m.plugged(cardId) && m.plugged(cardId)->mount()); }, 60000) || !idle(m)) {
        std::fprintf(stderr, "the model did not see the card go\n");
        return 1;
    }

    // Without a card, as long.
    probe.start();
    spin(took);
    const double without = probe.stop();
    model.reset();

    std::printf("card of %d files (%d KiB each) mounted, checked against a catalog of %d more rows, "
                "copied and checked again: %.1f s, %ld probe ticks\n",
                files, fileKiB, rows, took, ticksWith);
    std::printf("the trip, in seconds after the mount: plan made %.1f, copy running %.1f to %.1f, safe to format %.1f\n",
                checkedIn, copyFrom.value_or(-1), copyTo.value_or(-1), took);
    std::printf("model thread's longest stall: with the card %.1f ms (goal <= 50 ms)%s; with no card, as long: %.1f ms\n",
                withCard * 1e3, withCard <= 0.05 ? "" : "  ABOVE GOAL", without * 1e3);
    const std::vector<StepClock::Step>& longest = app.longestSteps();
    std::printf("longest step of the card's trip on the model's thread: %.1f ms (goal <= 16 ms)%s, at %.2f s: %s; "
                "%ld of %ld steps above 16 ms\n",
                app.longest() * 1e3, app.longest() <= 0.016 ? "" : "  ABOVE GOAL",
                longest.empty() ? 0.0 : longest.front().at, longest.empty() ? "" : qPrintable(longest.front().name),
                app.overFrame(), app.steps());
    std::printf("the %zu longest steps:\n", longest.size());
    for (const StepClock::Step& step : longest)
        std::printf("  %6.1f ms at %6.2f s: %s\n", step.took * 1e3, step.at, qPrintable(step.name));
    return 0;
}
