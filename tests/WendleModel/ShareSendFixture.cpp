#include "ShareSendFixture.h"

#include "PictureFiles.h"

#include <QFile>
#include <QProcess>
#include <QThreadPool>
#include <QTimer>

using namespace wendle;

namespace WendleHarness {

void ShareSendTest::SetUp() {
    ModelTest::SetUp();
    Board one = board(1);
    one.share = ShareState(ShareOptions(true, true, false, std::nullopt));
    one.share->link = ShareLink(id(500), ShareToken::make(), Date::fromReference(700'000'000));
    storeBoards({one, board(2)});
    store = openStore();
    WendleModel::Setup s = setup();
    s.shareServer = [this] { return server(); };
    model = std::make_unique<WendleModel>(store, std::move(s));
}

void ShareSendTest::TearDown() {
    standIn->release();
    // The switch-offs' calls land on the model: they end before it goes.
    ShareWork::servicePool().waitForDone();
    // Waited for on both sides of the reset, so that work queued while the model goes down has
    // ended too.
    QThreadPool::globalInstance()->waitForDone();
    model.reset();
    ShareWork::servicePool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

ShareServer ShareSendTest::server() const {
    ShareServer::Network network;
    network.authorities = shareStandIn::authority();
    network.mayReach = [](const QUrl&) { return true; };
    return ShareServer(standIn->base(), online, network);
}

void ShareSendTest::changeShare(const std::function<void(ShareState&)>& change) {
    // Needs a board 1 that has share state, as SetUp gives it: the optional is dereferenced
    // unchecked.
    model->updateQuietly(id(1), [&](Board& b) { change(*b.share); });
}

std::optional<ShareServer::Problem> ShareSendTest::finish(const Tasks::Task& task) {
    EXPECT_TRUE(waitFor([&] { return task.isFinished(); }));
    try {
        // Rethrows on this thread what the task failed with; the copy shares the task's state.
        QFuture<void>(task).waitForFinished();
    } catch (const ShareServer::Problem& problem) {
        return problem;
    } catch (const std::exception& e) {
        // Still returns none afterwards, so the recorded failure is what fails the test, not the
        // caller's comparison.
        ADD_FAILURE() << "the send failed with " << e.what();
    }
    return std::nullopt;
}

std::vector<shareStandIn::Recorded> ShareSendTest::sent(const std::string& method, const std::string& prefix) const {
    std::vector<shareStandIn::Recorded> out;
    // Searching backwards from position 0 can match only at the start of the path, and an empty
    // prefix matches every path.
    for (const shareStandIn::Recorded& r : standIn->requests())
        if (r.method == method && r.path.rfind(prefix, 0) == 0) out.push_back(r);
    return out;
}

QString ShareSendTest::storedPicture(int w, int h, QRgb colour) {
    return store->saveMedia(PictureFiles::encoded(PictureFiles::flat(w, h, colour), "JPEG"), QStringLiteral("jpg"));
}

QString ShareSendTest::boardWithOnePicture() {
    const QString photo = storedPicture(400, 300, qRgb(20, 90, 200));
    model->update(id(1), [&](Board& b) {
        FreeCard picture(id(11), FreeKind::image, 100, 100, 200);
        // The ratio follows from the stored picture: 400 / 300 = 4 / 3.
        picture.media = MediaItem(id(21), photo, 4.0 / 3, std::nullopt, false);
        b.free = {picture};
    });
    return photo;
}

const std::vector<ShareSendTest::SwitchTurns>& ShareSendTest::turnsDuringAnUpload() {
    static const std::vector<SwitchTurns> turns{
        {"off and on again", {false, true}},
        {"off, on and off again", {false, true, false}},
    };
    return turns;
}

void ShareSendTest::loopGoneRound(QObject* context) {
    bool turned = false;
    QTimer::singleShot(0, context, [&] { turned = true; });
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_TRUE(waitFor([&] { return turned; }));
}

QString ShareSendTest::movie(const QString& name, double seconds) {
    const QString path = movies.path() + u'/' + name;
    QProcess ffmpeg;
    ffmpeg.start(QStringLiteral("ffmpeg"),
                 {"-v", "error", "-y", "-f", "lavfi", "-i",
                  QStringLiteral("testsrc=size=160x90:rate=25:duration=%1").arg(seconds), "-c:v", "libx264",
                  "-pix_fmt", "yuv420p", "-movflags", "+faststart", path});
    EXPECT_TRUE(ffmpeg.waitForFinished(60000));
    EXPECT_EQ(ffmpeg.exitCode(), 0) << ffmpeg.readAllStandardError().toStdString();
    return path;
}

QString ShareSendTest::storeWithALinkFor(const QString& name, const QByteArray& bytes) {
    // The model goes before the store it works on, and is not built again here: a caller that
    // needs one makes it on the new store.
    model.reset();
    store.reset();
    const QString theirs = dir.filePath(name);
    QFile file(theirs);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
    file.close();
    EXPECT_TRUE(QFile::link(theirs, folder() + u'/' + name));
    store = openStore();
    return theirs;
}

}  // namespace WendleHarness
