// The web copies of a page's media: pictures scaled and cached, loops as
// stored, videos with their poster and (when asked) their web copy made by
// the media reader, the link checked before each medium.
#include "ShareSendFixture.h"

#include "WendleCore/Share/WebFingerprint.h"
#include "WendleMedia/WebCopy.h"
#include "WendleModel/HelperFrameExtractor.h"
#include "WendleModel/Sharing/WebCopies.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <csignal>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

using namespace wendle;
using namespace WendleHarness;

namespace {

using CopyKind = ShareMedia::Kind;

// A helper of this program that holds open a file of `folder` whose name ends
// in `ending`; -1 when none does.
pid_t writerOf(const QString& folder, const QString& ending) {
    // Finds the process through /proc: first the direct children of this program, by the parent in
    // their status, then the files each of them holds open. The line breaks on both sides of the
    // PPid text make the whole number match, so 12 is not found in 123.
    const QString self = QString::number(::getpid());
    for (const QString& pid : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly) || !status.readAll().contains("\nPPid:\t" + self.toLatin1() + '\n'))
            continue;
        const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
        // Open files appear here as links named by descriptor number. The filter takes in the
        // system entries too, since a link to a pipe or socket leads to no ordinary file.
        for (const QString& fd : fds.entryList(QDir::System | QDir::Files)) {
            const QString open = QFileInfo(fds.filePath(fd)).symLinkTarget();
            // The added slash keeps out a neighbouring folder whose name merely begins the same
            // way. Linux adds a note to the link of a deleted file, so such a file fails the test
            // of its ending.
            if (open.startsWith(folder + u'/') && open.endsWith(ending)) return pid.toInt();
        }
    }
    return -1;
}

// Runs the copying against the fixture's storage with a real media reader. The uploads and the
// cache live as long as the test, so one test can run several sends and see what the later ones
// take from the earlier.
class WebCopiesTest : public ShareSendTest {
protected:
    // The lambdas share ownership of one reader, which keeps it alive after this method returns. A
    // poster goes straight to the reader, while a web video goes through the store, which calls
    // back the maker set here; without that call the store would not use this reader. Each call
    // sets the maker anew.
    WebCopies::Makers makers() {
        auto reader = std::make_shared<HelperFrameExtractor>(HelperFrameExtractor::programPath(), 1);
        store->setWebVideoMaker([reader](const QString& from, const QString& to, double s) { reader->webVideo(from, to, s); });
        WebCopies::Makers m;
        m.storage = store;
        m.poster = [reader](const QString& movie) {
            return WebCopy::poster(movie, [reader](const QString& f, double at, int side, double q) {
                return reader->frameAt(f, at, side, q);
            });
        };
        m.webVideo = [s = store](const QString& movie, double seconds) { return s->videoForWeb(movie, seconds); };
        return m;
    }
    SendSeams seams() {
        SendSeams s;
        // Counts down one for each question: with 1 the first answer is yes and the next no, with
        // 0 the link is off from the start. Below zero it stays off.
        s.linkOn = [this] { return linkChecks-- > 0; };
        s.setProgress = [this](const SendProgress& p) { progress = p; };
        // Points into the fixture's own value, and is null until a progress has been set.
        s.progress = [this]() -> const SendProgress* { return progress ? &*progress : nullptr; };
        return s;
    }
    // Runs one send to its end and returns the table it made. The uploads are not cleared here, so
    // a test that wants just the files of a later run clears them first. Should the wait give up,
    // result() still blocks until there is a result.
    ShareMediaTable copies(const ShareMediaTable& media, bool videos) {
        const QFuture<ShareMediaTable> made =
            WebCopies::run(&model->sharing(), media, uploads, videos, cache, makers(), seams());
        EXPECT_TRUE(waitFor([&] { return made.isFinished(); }));
        return made.result();
    }
    static ShareMedia medium(CopyKind kind, const QString& source, std::optional<PictureEdits> edits = std::nullopt) {
        ShareMedia m(kind, source, 1.5, std::nullopt, std::nullopt);
        m.edits = std::move(edits);
        return m;
    }

    // Shared with the copying, which fills it; entries are found by the text of their fingerprint,
    // so equal bytes take one place.
    std::shared_ptr<UploadSet> uploads = std::make_shared<UploadSet>();
    // Kept from one run to the next, so a second send in the same test can find the copies of the
    // first.
    std::shared_ptr<WebCopies::Cache> cache = std::make_shared<WebCopies::Cache>(WebCopies::kCacheCost);
    int linkChecks = 1000;
    std::optional<SendProgress> progress;
};

TEST_F(WebCopiesTest, PicturesAreScaledOnceForEachLookAndLoopsGoAsStored) {
    const QString photo = storedPicture(3000, 1500, qRgb(10, 200, 60));
    const QByteArray gif("GIF89a-kept-as-it-is");
    const QString loop = store->saveMedia(gif, QStringLiteral("gif"));
    const PictureEdits turned(1, false, std::nullopt);
    const ShareMediaTable made = copies({{"a", medium(CopyKind::picture, photo)},
                                         {"b", medium(CopyKind::picture, photo)},
                                         {"c", medium(CopyKind::picture, photo, turned)},
                                         {"d", medium(CopyKind::loop, loop)}},
                                        false);
    ASSERT_TRUE(made.at("a").hash && made.at("c").hash);
    EXPECT_EQ(made.at("a").hash, made.at("b").hash);
    EXPECT_NE(made.at("a").hash, made.at("c").hash);
    EXPECT_EQ(made.at("d").hash, WebFingerprint::of(gif));
    // Four media but three files: "a" and "b" are the same picture with the same look and share
    // one upload, while the turned "c" and the loop "d" have their own.
    ASSERT_EQ(uploads->size(), 3u);
    const UploadFile& picture = uploads->at(made.at("a").hash->text());
    EXPECT_EQ(picture.type, QStringLiteral("image/jpeg"));
    // Kept in the share cache, read from there when sent.
    EXPECT_TRUE(picture.bytes.isEmpty());
    EXPECT_TRUE(picture.path.startsWith(store->shareCacheFolder()));
    EXPECT_EQ(picture.size, QFileInfo(picture.path).size());
    // The longer side is brought down to 2048 and the shape kept: 3000 × 1500 becomes 2048 × 1024.
    EXPECT_EQ(QImage(picture.path).size(), QSize(2048, 1024));
    EXPECT_EQ(uploads->at(made.at("d").hash->text()).type, QStringLiteral("image/gif"));

    // Once made, a look comes from the cache, even with its file gone.
    store->removeMedia(photo);
    uploads->clear();
    // The medium has a new key but the source and edits of "c". With the source removed the
    // picture could not be scaled again, so the equal fingerprint has to come from what was kept.
    EXPECT_EQ(copies({{"e", medium(CopyKind::picture, photo, turned)}}, false).at("e").hash, made.at("c").hash);
}

// A kept copy changed in place at the same size (its modification time moved)
// or put back by another file of that size (another inode, its time set back)
// is never sent under the fingerprint of the bytes it held: it is made again.
TEST_F(WebCopiesTest, ACachedCopyChangedAtItsSizeIsMadeAgain) {
    const QString photo = storedPicture(640, 480, qRgb(120, 40, 200));
    const ShareMediaTable first = copies({{"a", medium(CopyKind::picture, photo)}}, false);
    ASSERT_TRUE(first.at("a").hash);
    const WebFingerprint hash = *first.at("a").hash;
    const QString kept = uploads->at(hash.text()).path;
    // Sends the same picture again and checks two things: the fingerprint is the first one, and
    // the bytes now in the file really have it. Looking at the fingerprint alone would miss a
    // spoiled file sent under its old name. This relies on scaling the same picture giving the
    // same bytes each time.
    const auto sentAsSaid = [&] {
        uploads->clear();
        const ShareMediaTable again = copies({{"a", medium(CopyKind::picture, photo)}}, false);
        const UploadFile& file = uploads->at(again.at("a").hash->text());
        QFile sent(file.path);
        EXPECT_TRUE(sent.open(QIODevice::ReadOnly));
        return again.at("a").hash == hash && WebFingerprint::of(sent.readAll()) == hash;
    };
    // Moves just the modification time; UTIME_OMIT leaves the access time as it is. ASSERT_EQ
    // needs a function that returns nothing, and a failure leaves this lambda, not the test.
    const auto setModified = [&](timespec at) {
        const timespec times[2] = {{0, UTIME_OMIT}, at};
        ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(kept).constData(), times, 0), 0);
    };
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    const timespec keptAt = st.st_mtim;

    {  // The same file, other bytes, a time one nanosecond on.
        QFile f(kept);
        // ReadWrite does not truncate, so the same inode keeps its size while its bytes change.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        const qint64 size = f.size();
        ASSERT_EQ(f.write(QByteArray(size, 'x')), size);
    }
    // Set after the block has closed the file, since a write flushed later would move the time
    // again. The remainder keeps the nanoseconds in range: 999,999,999 becomes 0 in the same
    // second, which still differs from the time kept.
    setModified(timespec{keptAt.tv_sec, (keptAt.tv_nsec + 1) % 1'000'000'000});
    EXPECT_TRUE(sentAsSaid());

    // Another file of that size in its place, its time set back as it was.
    ASSERT_EQ(::stat(QFile::encodeName(kept).constData(), &st), 0);
    // The copy was made again just above, so the time to restore is that of the new file, not the
    // one read at the start.
    const timespec madeAgainAt = st.st_mtim;
    const QString other = kept + QStringLiteral(".other");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(QByteArray(QFileInfo(kept).size(), 'y')), QFileInfo(kept).size());
    }
    // Both files exist until the rename, so the one that takes the place is sure to have another
    // inode. With size and time equal, the inode is what tells them apart.
    ASSERT_EQ(::rename(QFile::encodeName(other).constData(), QFile::encodeName(kept).constData()), 0);
    setModified(madeAgainAt);
    EXPECT_TRUE(sentAsSaid());
}

TEST_F(WebCopiesTest, WhatCannotBeCopiedKeepsWhatItCameWith) {
    const std::optional<WebFingerprint> old = WebFingerprint::of(QByteArray("before"));
    // Opening a fifo to read waits for a writer, and none comes here: a copier that simply opened
    // it would hang the send.
    ASSERT_EQ(::mkfifo(QFile::encodeName(store->mediaFolder() + QStringLiteral("/pipe.jpg")).constData(), 0600), 0);
    const QString notAPicture = store->saveMedia(QByteArray("no picture at all"), QStringLiteral("jpg"));
    ShareMediaTable media;
    for (const auto& [key, source] : std::vector<std::pair<QString, QString>>{
             {"missing", "gone.jpg"}, {"fifo", "pipe.jpg"}, {"garbled", notAPicture}}) {
        media[key] = medium(CopyKind::picture, source);
        media[key].hash = old;
    }
    // The whole table comes back equal, the earlier fingerprint included, so a failed copy does
    // not wipe out what was sent before.
    EXPECT_EQ(copies(media, false), media);
    EXPECT_TRUE(uploads->empty());
    EXPECT_EQ(copies({}, true), ShareMediaTable());
}

TEST_F(WebCopiesTest, TheLinkGoingOffStopsBeforeTheNextMedium) {
    const QString first = storedPicture(300, 200, qRgb(1, 2, 3));
    const QString second = storedPicture(300, 200, qRgb(200, 2, 3));
    const ShareMediaTable media{{"a", medium(CopyKind::picture, first)}, {"b", medium(CopyKind::picture, second)}};
    linkChecks = 0;
    EXPECT_EQ(copies(media, false), media);
    EXPECT_TRUE(uploads->empty());
    linkChecks = 1;
    // The one yes is spent on "a"; the check before "b" gets a no, so "b" comes back as it was
    // given and nothing of it is uploaded.
    const ShareMediaTable made = copies(media, false);
    EXPECT_TRUE(made.at("a").hash.has_value());
    EXPECT_EQ(made.at("b"), media.at("b"));
    EXPECT_EQ(uploads->size(), 1u);
}

TEST_F(WebCopiesTest, VideosGetTheirPosterAndWhenAskedTheirWebCopyAfterThePictures) {
    const QString clip = movie(QStringLiteral("clip.mp4"));
    const QString photo = storedPicture(300, 200, qRgb(9, 9, 9));
    ShareMedia video = medium(CopyKind::video, clip);
    video.hash = WebFingerprint::of(QByteArray("the copy sent before"));
    progress = SendProgress{QStringLiteral("Getting the pictures ready"), 0, 0};

    const ShareMediaTable posterOnly = copies({{"v", video}}, false);
    // Without the web copy asked for, the video keeps the fingerprint it came with and gains a
    // poster beside it.
    EXPECT_EQ(posterOnly.at("v").hash, video.hash);
    ASSERT_TRUE(posterOnly.at("v").posterHash.has_value());
    EXPECT_EQ(uploads->at(posterOnly.at("v").posterHash->text()).type, QStringLiteral("image/jpeg"));
    EXPECT_EQ(progress->step, QStringLiteral("Getting the pictures ready"));

    uploads->clear();
    const ShareMediaTable both = copies({{"v", video}, {"z", medium(CopyKind::picture, photo)}}, true);
    // The step set before the first run was left alone by it; with videos asked for, the last step
    // told is that of the videos.
    EXPECT_EQ(progress->step, WebCopies::videoStep());
    ASSERT_TRUE(both.at("v").hash.has_value());
    EXPECT_NE(both.at("v").hash, video.hash);
    const UploadFile& web = uploads->at(both.at("v").hash->text());
    EXPECT_EQ(web.type, QStringLiteral("video/mp4"));
    EXPECT_TRUE(web.bytes.isEmpty());  // read from its file when sent
    EXPECT_TRUE(web.path.startsWith(store->shareCacheFolder()));
    EXPECT_EQ(web.size, QFileInfo(web.path).size());
    EXPECT_TRUE(both.at("z").hash.has_value());
}

TEST_F(WebCopiesTest, AMovieCutShortKeepsItsPosterAndTheRestGoesOn) {
    const QString clip = movie(QStringLiteral("cut.mp4"), 4);
    QFile cut(clip);
    // What is left is the first third of the file, from which a poster can still be read. The test
    // leaves open whether the video itself gets a fingerprint.
    ASSERT_TRUE(cut.resize(cut.size() / 3));
    const QString photo = storedPicture(300, 200, qRgb(90, 9, 9));
    const ShareMediaTable made = copies({{"v", medium(CopyKind::video, clip)}, {"p", medium(CopyKind::picture, photo)}}, true);
    EXPECT_TRUE(made.at("v").posterHash.has_value());
    EXPECT_TRUE(made.at("p").hash.has_value());
}

// The media reader ended while it writes a web copy (at its time limit, or
// with the program): what it wrote is never taken for a copy, and the next
// send makes the whole copy and sends that.
TEST_F(WebCopiesTest, AWebCopyEndedPartWayIsNeverSent) {
    // A clip of the full length allowed gives the test time to find the writer before it is done.
    const QString clip = movie(QStringLiteral("long.mp4"), WebCopies::kVideoSeconds);
    const WebCopies::Makers m = makers();
    // Needs a thread of its own: a deferred call would not start before get(), and the wait below
    // would find no writer. The future is declared after the clip and the makers it refers to, so
    // if the test ends early its destructor waits for the call while they still exist.
    auto made = std::async(std::launch::async, [&] { return m.webVideo(clip, WebCopies::kVideoSeconds); });
    pid_t copier = -1;
    ASSERT_TRUE(waitFor([&] { return (copier = writerOf(store->shareCacheFolder(), QStringLiteral(".part"))) > 0; }));
    // SIGKILL cannot be caught, so the helper has no chance to tidy up or to finish its file.
    ASSERT_EQ(::kill(copier, SIGKILL), 0);
    // get() throws again here what was thrown on the other thread.
    EXPECT_THROW(made.get(), FrameExtractor::Problem);
    const QDir cache(store->shareCacheFolder());
    // Neither a finished name nor its .ok mark may be there. A left .part file is not looked for,
    // as it does not pass for a copy.
    EXPECT_EQ(cache.entryList({QStringLiteral("*.mp4"), QStringLiteral("*.ok")}, QDir::Files), QStringList());

    const ShareMediaTable sent = copies({{"v", medium(CopyKind::video, clip)}}, true);
    ASSERT_TRUE(sent.at("v").hash.has_value());
    const UploadFile& web = uploads->at(sent.at("v").hash->text());
    EXPECT_EQ(web.path, cache.filePath(Storage::webVideoName(clip)));
    // The mark stands beside the finished copy, under the same name with .ok added.
    EXPECT_TRUE(QFile::exists(web.path + QStringLiteral(".ok")));
    HelperFrameExtractor reader(HelperFrameExtractor::programPath(), 1);
    // The length is read from the copy itself, which shows that it is whole and not the part
    // written before the kill.
    EXPECT_NEAR(reader.info(web.path).duration, WebCopies::kVideoSeconds, 0.5);
}

}  // namespace
