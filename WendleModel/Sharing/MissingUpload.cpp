#include "WendleModel/Sharing/MissingUpload.h"

#include "Common/Tasks.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleModel/WendleLog.h"

#include <QException>
#include <QFile>
#include <QPointer>
#include <QPromise>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <exception>
#include <optional>
#include <set>
#include <stdexcept>
#include <unistd.h>
#include <vector>

namespace wendle {

namespace ShareWork {
QThreadPool& servicePool() {
    static QThreadPool* pool = [] {
        auto* made = new QThreadPool;  // lives to the end of the process, like the picture pool
        made->setMaxThreadCount(5);
        return made;
    }();
    return *pool;
}
std::exception_ptr caught() { return Tasks::unwrapped(std::current_exception()); }
namespace {
Tasks::Task refused(std::exception_ptr why) {
    QPromise<void> promise;
    promise.start();
    promise.setException(std::move(why));
    promise.finish();
    return promise.future();
}
}  // namespace

Tasks::Task switchedOff() {
    return refused(std::make_exception_ptr(ShareServer::Problem(ShareServer::Problem::Kind::switchedOff)));
}
Tasks::Task boardGone() { return refused(std::make_exception_ptr(BoardGone())); }

}  // namespace ShareWork

namespace {

struct MissingItem {
    WebFingerprint hash;
    UploadFile file;
};

// One call's state, shared by its landing steps on the owner's thread.
struct MissingRun {
    Tasks::Promise promise = Tasks::startedPromise();
    std::shared_ptr<const UploadSet> uploads;
    ShareServer server;
    QString step;
    SendSeams seams;
    QObject* owner = nullptr;
    std::vector<MissingItem> list;
    std::size_t next = 0;
    int running = 0;
    qint64 sent = 0;
    std::exception_ptr failure;
    ShareServer::StopBit stop = std::make_shared<std::atomic<bool>>(false);
    // A child of the owner for as long as the run lasts: it goes with the
    // owner, and then the uploads under way give up.
    QPointer<QObject> ownerWatch;

    MissingRun(std::shared_ptr<const UploadSet> set, ShareServer s) : uploads(std::move(set)), server(std::move(s)) {}
    ~MissingRun() { delete ownerWatch.data(); }
};

// A web copy that is not the file it was made as: its share-cache file goes
// (the next send makes it again rather than finding it kept), and the upload
// fails.
[[noreturn]] void copyChanged(const UploadFile& file, const char* how) {
    if (!file.path.isEmpty() && ::unlink(QFile::encodeName(file.path).constData()) != 0 && errno != ENOENT) {
        const int why = errno;
        qCWarning(lcModel).noquote() << "Upload: the changed web copy" << file.path << "could not be removed -"
                                     << std::strerror(why);
    }
    throw ShareWork::CopyChanged(how);
}

// The file's bytes as the service takes them: held, or read from its file
// now, exactly its size as it was made and the bytes of its fingerprint. A
// file over the largest upload is too big to share; one that grew, shrank or
// was rewritten since is never sent, in part, with more or under a
// fingerprint its bytes do not have.
QByteArray uploadBytesOf(const UploadFile& file, const WebFingerprint& hash) {
    if (file.size > MissingUpload::kLargestUpload)
        throw ShareServer::Problem(ShareServer::Problem::Kind::tooBig);
    constexpr const char* resized = "a web copy changed size after it was made";
    QByteArray bytes;
    if (file.path.isEmpty()) {
        if (file.bytes.size() != file.size) copyChanged(file, resized);
        bytes = file.bytes;
    } else {
        QFile f(file.path);
        if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error("a web copy in the share cache cannot be read");
        bytes = QByteArray(qsizetype(file.size), Qt::Uninitialized);
        qint64 got = 0;
        while (got < file.size) {
            const qint64 n = f.read(bytes.data() + got, file.size - got);
            if (n < 0) throw std::runtime_error("a web copy in the share cache cannot be read");
            if (n == 0) copyChanged(file, resized);
            got += n;
        }
        char more = 0;
        if (f.read(&more, 1) != 0) copyChanged(file, resized);
    }
    if (WebFingerprint::of(bytes) != hash) copyChanged(file, "a web copy's bytes changed after it was made");
    return bytes;
}

void startNextUpload(const std::shared_ptr<MissingRun>& run);

void uploadLanded(const std::shared_ptr<MissingRun>& run, const QFuture<qint64>& upload) {
    --run->running;
    try {
        run->sent += upload.result();
        if (run->seams.progress && run->seams.setProgress)
            if (const SendProgress* now = run->seams.progress()) {
                SendProgress moved = *now;
                moved.done = run->sent;
                run->seams.setProgress(moved);
            }
    } catch (...) {
        if (!run->failure) {
            run->failure = ShareWork::caught();
            run->stop->store(true);  // the others give up at once
        }
    }
    if (!run->failure) startNextUpload(run);
    if (run->running > 0) return;
    if (run->failure) run->promise->setException(run->failure);
    run->promise->finish();
}

void startNextUpload(const std::shared_ptr<MissingRun>& run) {
    if (run->next >= run->list.size() || run->failure) return;
    if (run->seams.linkOn && !run->seams.linkOn()) return;
    const MissingItem item = run->list[run->next++];
    ++run->running;
    const QFuture<qint64> upload = QtConcurrent::run(&ShareWork::servicePool(), [server = run->server, item, stop = run->stop] {
        server.upload(uploadBytesOf(item.file, item.hash), item.hash, item.file.type, stop);
        return item.file.size;
    });
    Tasks::whenFinished<qint64>(run->owner, upload, [run](const QFuture<qint64>& f) { uploadLanded(run, f); });
}

void missingAnswered(const std::shared_ptr<MissingRun>& run, const QFuture<std::vector<QString>>& asked) {
    std::vector<QString> missing;
    try {
        missing = asked.result();
    } catch (...) {
        run->promise->setException(ShareWork::caught());
        run->promise->finish();
        return;
    }
    std::set<QString> taken;
    for (const QString& text : missing) {
        const auto it = run->uploads->find(text);
        const std::optional<WebFingerprint> hash = WebFingerprint::fromText(text);
        if (it == run->uploads->end() || !hash || !taken.insert(text).second) continue;
        run->list.push_back(MissingItem{*hash, it->second});
    }
    std::stable_sort(run->list.begin(), run->list.end(),
                     [](const MissingItem& a, const MissingItem& b) { return a.file.size < b.file.size; });
    if (run->list.empty()) {
        run->promise->finish();
        return;
    }
    qint64 total = 0;
    for (const MissingItem& item : run->list) total += item.file.size;
    if (run->seams.setProgress) run->seams.setProgress(SendProgress{run->step, 0, total});
    for (int i = 0; i < MissingUpload::kAtOnce; ++i) startNextUpload(run);
    if (run->running == 0) run->promise->finish();  // the link went before any started
}

}  // namespace

Tasks::Task MissingUpload::run(QObject* owner, std::shared_ptr<const UploadSet> uploads, ShareServer server,
                               QString step, SendSeams seams) {
    auto run = std::make_shared<MissingRun>(std::move(uploads), std::move(server));
    run->owner = owner;
    run->ownerWatch = new QObject(owner);
    QObject::connect(run->ownerWatch, &QObject::destroyed, [stop = run->stop] { stop->store(true); });
    run->step = std::move(step);
    run->seams = std::move(seams);
    const Tasks::Task out = run->promise->future();
    if (run->seams.linkOn && !run->seams.linkOn()) {
        run->promise->finish();
        return out;
    }
    std::vector<QString> hashes;
    hashes.reserve(run->uploads->size());
    for (const auto& [hash, file] : *run->uploads) hashes.push_back(hash);
    const QFuture<std::vector<QString>> asked =
        QtConcurrent::run(&ShareWork::servicePool(), [server = run->server, hashes] { return server.missing(hashes); });
    Tasks::whenFinished<std::vector<QString>>(owner, asked,
                                              [run](const QFuture<std::vector<QString>>& f) { missingAnswered(run, f); });
    return out;
}

}  // namespace wendle
