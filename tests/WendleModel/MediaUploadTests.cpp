// What a send uploads: only what the service lacks, smallest first and four
// at a time, stopping new uploads once the link goes, and giving up the
// others at once when one fails.
#include "ShareSendFixture.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleModel/Sharing/MissingUpload.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <algorithm>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

using UploadProblemKind = ShareServer::Problem::Kind;

class MediaUploadTest : public ShareSendTest {
protected:
    // Files of these sizes (bytes), each of its own bytes.
    std::shared_ptr<UploadSet> filesOf(const std::vector<qint64>& sizes) {
        auto set = std::make_shared<UploadSet>();
        char mark = 'a';
        for (const qint64 size : sizes) {
            QByteArray bytes(size, mark++);
            const QString hash = WebFingerprint::of(bytes).text();
            hashBySize[size] = hash.toStdString();
            (*set)[hash] = UploadFile::held(std::move(bytes), QStringLiteral("image/jpeg"));
        }
        return set;
    }
    SendSeams seams() {
        SendSeams s;
        s.linkOn = [this] { return linkOn; };
        s.setProgress = [this](const SendProgress& p) { progress = p; };
        s.progress = [this]() -> const SendProgress* { return progress ? &*progress : nullptr; };
        return s;
    }
    Tasks::Task upload(std::shared_ptr<UploadSet> set) {
        return MissingUpload::run(&model->sharing(), std::move(set), server(), QStringLiteral("Uploading"), seams());
    }
    std::vector<std::string> uploadedHashes() const {
        std::vector<std::string> out;
        for (const shareStandIn::Recorded& r : sent("PUT", "/api/media/")) out.push_back(r.path.substr(11));
        return out;
    }

    bool linkOn = true;
    std::optional<SendProgress> progress;
    std::map<qint64, std::string> hashBySize;
};

TEST_F(MediaUploadTest, SmallestFirstAndNeverMoreThanFourAtOnce) {
    constexpr qint64 MB = 1'000'000;
    standIn->hold("PUT", "/api/media/");
    const Tasks::Task task = upload(filesOf({5 * MB, 1 * MB, 3 * MB, 7 * MB, 2 * MB, 6 * MB}));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 4; }));
    const std::vector<std::string> started = uploadedHashes();
    EXPECT_EQ(std::set<std::string>(started.begin(), started.end()),
              (std::set<std::string>{hashBySize[1 * MB], hashBySize[2 * MB], hashBySize[3 * MB], hashBySize[5 * MB]}));
    ASSERT_TRUE(progress.has_value());
    EXPECT_EQ(*progress, (SendProgress{QStringLiteral("Uploading"), 0, 24 * MB}));
    standIn->release();
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_EQ(standIn->mostHeld(), 4);
    EXPECT_EQ(uploadedHashes().size(), 6u);
    EXPECT_EQ(progress->done, 24 * MB);
    EXPECT_EQ(sent("POST", "/api/media/missing").size(), 1u);
}

TEST_F(MediaUploadTest, TheLinkGoingOffLetsTheRunningFinishAndStartsNoMore) {
    standIn->hold("PUT", "/api/media/");
    const Tasks::Task task = upload(filesOf({10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 4; }));
    linkOn = false;
    standIn->release();
    EXPECT_EQ(finish(task), std::nullopt);
    EXPECT_EQ(uploadedHashes().size(), 4u);
}

// The model closing gives up the uploads under way: those the stand-in holds
// end while it still holds them, with no answer.
TEST_F(MediaUploadTest, TheModelClosingGivesUpTheUploadsUnderWay) {
    standIn->hold("PUT", "/api/media/");
    const Tasks::Task task = upload(filesOf({10, 20}));
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 2; }));
    model.reset();
    EXPECT_TRUE(waitFor([&] { return task.isFinished(); }));
    EXPECT_TRUE(task.isCanceled());
    EXPECT_TRUE(waitFor([&] { return ShareWork::servicePool().activeThreadCount() == 0; }));
    EXPECT_EQ(standIn->held(), 2);
}

TEST_F(MediaUploadTest, NothingIsAskedOnceTheLinkIsOffAndNothingSentWhenAllIsThere) {
    linkOn = false;
    EXPECT_EQ(finish(upload(filesOf({10, 20}))), std::nullopt);
    EXPECT_TRUE(standIn->requests().empty());

    linkOn = true;
    const std::shared_ptr<UploadSet> set = filesOf({10, 20});
    EXPECT_EQ(finish(upload(set)), std::nullopt);
    standIn->forget();
    progress.reset();
    EXPECT_EQ(finish(upload(set)), std::nullopt);
    EXPECT_EQ(standIn->requests().size(), 1u);
    EXPECT_FALSE(progress.has_value());
}

TEST_F(MediaUploadTest, OneFailureGivesUpTheOthersAtOnceAndReachesTheCaller) {
    const std::shared_ptr<UploadSet> set = filesOf({10, 20, 30, 40});
    standIn->script("PUT", "/api/media/" + hashBySize[10], {413, R"({"error":"StorageFull"})"});
    standIn->hold("PUT", "/api/media/");
    const Tasks::Task task = upload(set);
    // It fails while the stand-in still holds whatever of the other three
    // reached it: they were given up, none of them came through.
    const std::optional<ShareServer::Problem> problem = finish(task);
    for (const qint64 size : {20, 30, 40}) EXPECT_FALSE(standIn->hasMedia(hashBySize[size])) << size;
    ASSERT_TRUE(problem.has_value());
    EXPECT_EQ(problem->kind(), UploadProblemKind::storageFull);
    EXPECT_TRUE(problem->message().contains(QStringLiteral("storage space")));
    standIn->release();
}

// A file read from the share cache goes exactly as it was made: one that grew
// or shrank since fails the send with nothing of it sent, and one past the
// largest upload fails it as too big to share, unread.
TEST_F(MediaUploadTest, AFileThatChangedSizeOrIsTooBigIsNeverSent) {
    QTemporaryDir cache;
    const QByteArray made(1000, 'm');
    // The send's failure: its problem, or the text of another error.
    const auto failure = [&](const UploadFile& file, const QByteArray& hashOf) {
        auto set = std::make_shared<UploadSet>();
        (*set)[WebFingerprint::of(hashOf).text()] = file;
        const Tasks::Task task = upload(set);
        EXPECT_TRUE(waitFor([&] { return task.isFinished(); }));
        try {
            QFuture<void>(task).waitForFinished();
        } catch (const ShareServer::Problem& problem) {
            return problem.message();
        } catch (const std::exception& e) {
            return QString::fromUtf8(e.what());
        }
        return QString();
    };
    const auto fileWith = [&](const QString& name, qint64 size) {
        QFile f(cache.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        EXPECT_TRUE(f.resize(size));  // a big one takes no room: nothing is written
        return f.fileName();
    };
    for (const qint64 now : {qint64(1500), qint64(600), qint64(0)}) {
        SCOPED_TRACE(now);
        const QString path = fileWith(QStringLiteral("copy-%1.mp4").arg(now), now);
        const UploadFile file{QByteArray(), path, QStringLiteral("video/mp4"), made.size()};
        EXPECT_EQ(failure(file, made), QStringLiteral("a web copy changed size after it was made"));
        EXPECT_EQ(sent("POST", "/api/media/missing").size(), 1u);
        EXPECT_TRUE(sent("PUT", "/api/media/").empty());
        standIn->forget();
    }
    // Held bytes that are not the size named are not sent either.
    EXPECT_EQ(failure(UploadFile{made, QString(), QStringLiteral("image/jpeg"), made.size() + 1}, made),
              QStringLiteral("a web copy changed size after it was made"));
    EXPECT_TRUE(sent("PUT", "/api/media/").empty());

    const qint64 huge = MissingUpload::kLargestUpload + 1;
    const UploadFile big{QByteArray(), fileWith(QStringLiteral("big.mp4"), huge), QStringLiteral("video/mp4"), huge};
    EXPECT_EQ(failure(big, QByteArray("big")), ShareServer::Problem(UploadProblemKind::tooBig).message());
    EXPECT_TRUE(sent("PUT", "/api/media/").empty());
}

// A picture's kept web copy rewritten at its size between its making and its
// upload (its time set back, so that only its bytes tell) is never sent under
// the fingerprint it no longer has: the send fails with nothing of it sent,
// and the next send makes it again and sends it.
TEST_F(MediaUploadTest, AKeptCopyRewrittenBeforeItsUploadIsMadeAgainNotSent) {
    boardWithOnePicture();
    const auto bytesOf = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // The send made the copy and waits for the service's answer.
    standIn->hold("POST", "/api/media/missing");
    const Tasks::Task first = model->sharing().shareNow(id(1), {}, false);
    ASSERT_TRUE(waitFor([&] { return standIn->held() == 1; }));
    const QFileInfoList kept = QDir(store->shareCacheFolder()).entryInfoList({QStringLiteral("*.jpg")}, QDir::Files);
    ASSERT_EQ(kept.size(), 1);
    const QString path = kept.front().filePath();
    const std::string hash = kept.front().completeBaseName().toStdString();
    const QByteArray made = bytesOf(path);
    ASSERT_EQ(WebFingerprint::of(made).text().toStdString(), hash);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_EQ(f.write(QByteArray(made.size(), 'x')), made.size());
    }
    const timespec times[2] = {{0, UTIME_OMIT}, st.st_mtim};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
    standIn->release();

    ASSERT_TRUE(waitFor([&] { return first.isFinished(); }));
    EXPECT_THROW(QFuture<void>(first).waitForFinished(), ShareWork::CopyChanged);
    EXPECT_TRUE(sent("PUT", "/api/media/" + hash).empty());
    EXPECT_TRUE(sent("PUT", "/api/boards/").empty());

    standIn->forget();
    ASSERT_EQ(finish(model->sharing().shareNow(id(1), {}, false)), std::nullopt);
    EXPECT_EQ(sent("PUT", "/api/media/" + hash).size(), 1u);
    EXPECT_TRUE(standIn->hasMedia(hash));
    EXPECT_EQ(bytesOf(path), made);
}

}  // namespace
