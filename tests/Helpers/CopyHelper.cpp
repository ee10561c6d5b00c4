// veskar-copy-helper: copies one file with the verified copy, as another
// process of the application would, so that tests can run two copies of one
// file at once. It can pause at a chosen step: it then creates
// <handshake>/<tag>.paused and waits until <handshake>/<tag>.go exists.
//
//   veskar-copy-helper TAG HANDSHAKE CARD-MOUNT CARD-UUID DRIVE-MOUNT DRIVE-UUID SOURCE FOLDER PAUSE
//
// PAUSE is "none", "write:N" (once N bytes of the file were handed to the
// writer) or "verified" (read back and matched, not yet named). The report is
// printed as one line of JSON, then the kind of the stop (a number, or -1).

#include "VeskarCore/Copy/Private/Engine.h"
#include "VeskarCore/Copy/Private/Seam.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <cstdio>
#include <sys/stat.h>

namespace {

using namespace VerifiedCopy;

class Pause : public Seam::Faults {
public:
    Pause(QString tag, QString handshake, QString at) : tag_(std::move(tag)), handshake_(std::move(handshake)), at_(std::move(at)) {}

    void at(Seam::Step& step) override {
        if (done_) return;
        const bool now = (at_ == "verified" && step.point == Seam::Point::verified) ||
                         (at_.startsWith("write:") && step.point == Seam::Point::chunk &&
                          step.offset + step.length >= at_.mid(6).toLongLong());
        if (!now) return;
        done_ = true;
        QFile paused(handshake_ + "/" + tag_ + ".paused");
        paused.open(QIODevice::WriteOnly);
        paused.close();
        for (int i = 0; i < 12000 && !QFile::exists(handshake_ + "/" + tag_ + ".go"); ++i) QThread::msleep(10);
    }

private:
    QString tag_, handshake_, at_;
    bool done_ = false;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList a = app.arguments();
    if (a.size() != 10) {
        std::fprintf(stderr, "usage: veskar-copy-helper TAG HANDSHAKE CARD-MOUNT CARD-UUID DRIVE-MOUNT DRIVE-UUID SOURCE FOLDER PAUSE\n");
        return 2;
    }
    Plan plan;
    plan.source = CardSource{{"CARD", a[4], a[3]}};
    plan.target = Drive{"Work", a[6], a[5]};
    struct stat st {};
    if (::lstat(QFile::encodeName(a[3] + "/" + a[7]).constData(), &st) != 0) return 2;
    Item item;
    item.source = a[7];
    item.name = a[7].section('/', -1);
    item.size = st.st_size;
    item.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    item.folder = a[8];
    plan.items = {item};
    plan.bytes = item.size;

    Rules rules;
    rules.source = [](const Plan&) { return std::optional<CopyError>(); };
    rules.target = [](const Plan&) { return true; };
    rules.destination = [](const Plan&, const QString&) { return true; };
    Tuning tuning;
    tuning.skipSpaceCheck = true;
    Pause pause(a[1], a[2], a[9]);
    Seam::Install installed(pause);
    const Report r = runWith(plan, true, false, rules, [](const Progress&) { return true; }, tuning);
    std::printf("%s\n%d\n", Json(r).dump().c_str(), r.stopCause ? static_cast<int>(r.stopCause->kind) : -1);
    return 0;
}
