// Web copies in share-cache: of videos, with a stand-in maker that writes a few
// bytes (the real export has its own tests, and one through the store), and of
// pictures.
#include "StoreFixture.h"

#include "WendleCore/Share/WebFingerprint.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDateTime>
#include <QScopeGuard>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fcntl.h>
#include <future>
#include <mutex>
#include <stdexcept>
#include <sys/stat.h>
#include <thread>

using namespace wendle;
using namespace StoreFiles;

namespace {

// Sets a file's modification time, in seconds since 1970 (with a fraction).
void setModified(const QString& path, double seconds) {
    timespec times[2];
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(seconds);
    times[1].tv_nsec = static_cast<long>((seconds - static_cast<double>(times[1].tv_sec)) * 1e9 + 0.5);
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

double now() { return static_cast<double>(QDateTime::currentSecsSinceEpoch()); }

class WebCopyTest : public StoreTest {
protected:
    std::shared_ptr<Storage> store;
    std::atomic<int> made{0};
    QString source;

    void SetUp() override {
        StoreTest::SetUp();
        store = open();
        source = dir.filePath("clip.mov");
        write(source, "source bytes");
        store->setWebVideoMaker([this](const QString& from, const QString& to, double seconds) {
            ++made;
            write(to, (from + u' ' + QString::number(seconds)).toUtf8());
        });
    }
    QString cache(const QString& name = {}) const { return at(QStringLiteral("share-cache/") + name); }
};

}  // namespace

TEST(StorageWebVideoNames, NameIsTheDigestOfPathSizeAndModifiedTime) {
    QTemporaryDir dir;
    const QString path = dir.filePath("clip.mov");
    write(path, QByteArray(1234, 'x'));
    auto digest = [](const QString& text) {
        return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Sha256).toHex()) +
               QStringLiteral(".mp4");
    };
    struct Case {
        double modified;
        const char* text;
    } cases[] = {
        {1700000000.5, "1700000000.5"},
        {1700000000.0, "1700000000.0"},  // always with a fraction, never in exponent form
        {1600000000.25, "1600000000.25"},
    };
    for (const Case& c : cases) {
        setModified(path, c.modified);
        EXPECT_EQ(Storage::webVideoName(path), digest(path + QStringLiteral("|1234|") + c.text + QStringLiteral("|v2")))
            << c.text;
    }
    // "." and ".." in the path name the same file, and so the same copy.
    EXPECT_EQ(Storage::webVideoName(dir.path() + QStringLiteral("/./sub/../clip.mov")), Storage::webVideoName(path));
    const QString missing = dir.filePath("gone.mov");
    EXPECT_EQ(Storage::webVideoName(missing), digest(missing + QStringLiteral("|0|0.0|v2")));
}

TEST_F(WebCopyTest, FinishedCopyIsReusedUntilTheSourceChanges) {
    setModified(source, 1700000000.5);
    const QString first = store->videoForWeb(source, 90);
    EXPECT_EQ(first, cache(Storage::webVideoName(source)));
    EXPECT_EQ(read(first), (source + QStringLiteral(" 90")).toUtf8());
    EXPECT_TRUE(exists(first + QStringLiteral(".ok")));
    EXPECT_EQ(mode(cache()), 0700);
    EXPECT_EQ(made, 1);

    // The same file, also for other seconds: the finished copy, not made again.
    EXPECT_EQ(store->videoForWeb(source, 90), first);
    EXPECT_EQ(store->videoForWeb(source, 20), first);
    EXPECT_EQ(made, 1);

    // Touched: a new copy under a new name; the older finished one stays.
    setModified(source, 1700000100.0);
    const QString second = store->videoForWeb(source, 90);
    EXPECT_NE(second, first);
    EXPECT_EQ(made, 2);
    EXPECT_TRUE(exists(first) && exists(first + QStringLiteral(".ok")));
    EXPECT_TRUE(exists(second) && exists(second + QStringLiteral(".ok")));
}

TEST_F(WebCopyTest, FailedOrUnmarkedCopiesAreNeverReturned) {
    // The maker writes part of a copy and fails: its error, and nothing left.
    store->setWebVideoMaker([](const QString&, const QString& to, double) {
        write(to, "half");
        throw std::runtime_error("cannot encode");
    });
    EXPECT_THROW(store->videoForWeb(source, 90), std::runtime_error);
    EXPECT_EQ(names(cache()), QStringList());

    // A copy without its marker (the program ended before marking it) is made again.
    const QString copy = cache(Storage::webVideoName(source));
    write(copy, "stale");
    store->setWebVideoMaker([this](const QString&, const QString& to, double) {
        EXPECT_FALSE(QFile::exists(to)) << "the stale copy is removed first";
        ++made;
        write(to, "fresh");
    });
    EXPECT_EQ(store->videoForWeb(source, 90), copy);
    EXPECT_EQ(read(copy), "fresh");
    EXPECT_EQ(made, 1);

    Storage bare(rootPath, parent, seal);
    EXPECT_THROW(bare.videoForWeb(source, 90), std::logic_error);
}

// The source rewritten while its copy is made (an editor exporting over it):
// the copy holds some of each, so it is not kept, and the next call makes one
// of the file as it now is.
TEST_F(WebCopyTest, ACopyOfASourceThatChangedMidWayIsNotKept) {
    setModified(source, 1700000000.5);
    store->setWebVideoMaker([this](const QString& from, const QString& to, double) {
        ++made;
        write(to, "first half");
        if (made == 1) {
            write(from, "rewritten source bytes");
            setModified(from, 1700000100.0);
        }
        write(to, "first half, second half");
    });
    const QString before = cache(Storage::webVideoName(source));
    EXPECT_THROW(store->videoForWeb(source, 90), std::runtime_error);
    EXPECT_FALSE(exists(before)) << "no copy is left under the name of the file as it was";
    EXPECT_FALSE(exists(before + QStringLiteral(".ok")));

    const QString copy = store->videoForWeb(source, 90);
    EXPECT_EQ(copy, cache(Storage::webVideoName(source)));
    EXPECT_TRUE(exists(copy + QStringLiteral(".ok")));
    EXPECT_EQ(made, 2);
}

TEST_F(WebCopyTest, PruningRemovesOnlyOldUnfinishedCopiesAndLeftovers) {
    store->ensureFolder(cache());
    const double twoHours = now() - 7200, tenMinutes = now() - 600;
    struct Leftover {
        const char* name;
        double modified;
        bool kept;
    } files[] = {
        {"aaaa.mp4", twoHours, false},                            // unfinished, old
        {"bbbb.mp4", tenMinutes, true},                           // unfinished, may still be written
        {"cccc.mp4", twoHours, true},                             // finished (marker below)
        {"cccc.mp4.ok", twoHours, true},
        {".dddd.mp4.0123456789abcdef.part", twoHours, false},     // an export's hidden file, old
        {".eeee.mp4.0123456789abcdef.part", tenMinutes, true},    // being written now
        {"notes.txt", twoHours, true},                            // not ours to judge
    };
    for (const Leftover& f : files) {
        write(cache(f.name), "x");
        setModified(cache(f.name), f.modified);
    }
    store->videoForWeb(source, 90);
    for (const Leftover& f : files) EXPECT_EQ(exists(cache(f.name)), f.kept) << f.name;

    // A copy that is already finished returns at once: nothing is pruned then.
    write(cache("ffff.mp4"), "x");
    setModified(cache("ffff.mp4"), twoHours);
    store->videoForWeb(source, 90);
    EXPECT_TRUE(exists(cache("ffff.mp4")));
}

// Two calls for one source at once: one copy, made once, returned to both only
// with its marker. The first copy is made only once the second call waits
// (or, were it let in, has made one too).
TEST_F(WebCopyTest, TwoCallsAtOnceMakeOneCopy) {
    std::promise<void> started;
    std::atomic<bool> inside{false};
    std::mutex lock;
    std::condition_variable told;
    bool secondWaits = false;
    Storage::setWebVideoWaiting([&] {
        const std::lock_guard held(lock);
        secondWaits = true;
        told.notify_all();
    });
    const auto unhook = qScopeGuard([] { Storage::setWebVideoWaiting({}); });
    store->setWebVideoMaker([&](const QString&, const QString& to, double) {
        EXPECT_FALSE(inside.exchange(true)) << "two makers of one copy at once";
        if (made++ == 0) {
            started.set_value();
            std::unique_lock held(lock);
            // The fail-safe: 30 s.
            told.wait_for(held, std::chrono::seconds(30), [&] { return secondWaits || made > 1; });
        } else {
            const std::lock_guard held(lock);
            told.notify_all();
        }
        write(to, "whole copy");
        inside = false;
    });
    auto first = std::async(std::launch::async, [&] { return store->videoForWeb(source, 90); });
    started.get_future().wait();
    auto second = std::async(std::launch::async, [&] {
        const QString copy = store->videoForWeb(source, 90);
        EXPECT_TRUE(exists(copy + QStringLiteral(".ok")));
        EXPECT_EQ(read(copy), "whole copy");
        return copy;
    });
    EXPECT_EQ(first.get(), second.get());
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(secondWaits);
}

namespace {

// Web copies of pictures: kept once under their fingerprint, a cut-short one
// made anew, any other name refused before anything is written.
TEST_F(WebCopyTest, PictureCopiesAreKeptOnceUnderTheirFingerprint) {
    const QByteArray jpeg("a web copy of a picture");
    const QString name = sha256Hex(jpeg) + QStringLiteral(".jpg");
    const QString kept = store->keepWebPicture(name, jpeg);
    EXPECT_EQ(kept, cache(name));
    EXPECT_EQ(read(kept), jpeg);
    EXPECT_EQ(store->keepWebPicture(name, jpeg), kept);
    write(kept, "cut");
    EXPECT_EQ(store->keepWebPicture(name, jpeg), kept);
    EXPECT_EQ(read(kept), jpeg);
    // Changed in place at its size: made anew too.
    write(kept, QByteArray(jpeg.size(), 'x'));
    EXPECT_EQ(store->keepWebPicture(name, jpeg), kept);
    EXPECT_EQ(read(kept), jpeg);
    for (const QString& refused : {QStringLiteral("../x.jpg"), QStringLiteral("abc.jpg"), sha256Hex(jpeg),
                                   QString(sha256Hex(jpeg).toUpper() + QStringLiteral(".jpg"))})
        EXPECT_THROW(store->keepWebPicture(refused, jpeg), Storage::Problem) << refused.toStdString();
    EXPECT_EQ(QDir(cache()).entryList(QDir::Files | QDir::Hidden), QStringList{name});
}

}  // namespace
