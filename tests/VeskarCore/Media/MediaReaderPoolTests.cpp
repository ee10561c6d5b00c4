#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkContext.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"

#include "Support/LogCatcher.h"
#include "Support/TestVolumes.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <future>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

double poolSecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A stand-in media reader: says it is ready after `startSeconds`, then
// answers every request with the same facts, except that it crashes on a path
// containing "crash" and never answers one containing "hang", nor one
// containing "hold", which it keeps open and then writes its process id to the
// file `held`. Each request it receives is appended to the file `log`. Its
// answers name the request they answer, as the reader's do.
struct FakeReader {
    QTemporaryDir dir;
    QString program = dir.filePath("fake-reader");
    QString log = dir.filePath("requests.log");
    QString held = dir.filePath("held");

    explicit FakeReader(double startSeconds = 0) {
        QFile f(program);
        f.open(QIODevice::WriteOnly);
        f.write("#!/bin/bash\n"
                "sleep " + QByteArray::number(startSeconds) + "\n"
                "printf '%s\\n' '{\"ready\":true}'\n"
                "while IFS= read -r line; do\n"
                "  printf '%s\\n' \"$line\" >> '" + QFile::encodeName(log) + "'\n"
                "  case \"$line\" in\n"
                "    *crash*) kill -SEGV $$ ;;\n"
                "    *hang*) exec sleep 600 ;;\n"
                "    *hold*) path=${line#*\\\"path\\\":\\\"}; exec 3<\"${path%%\\\"*}\"\n"
                "       printf '%s\\n' $$ > '" + QFile::encodeName(held) + "'; exec sleep 600 ;;\n"
                "    *) path=${line#*\\\"path\\\":\\\"}; kind=${line#*\\\"read\\\":\\\"}\n"
                "       printf '{\"facts\":{\"width\":4,\"height\":3,\"duration\":2.5,\"model\":\"Fake\"},"
                "\"path\":\"%s\",\"read\":\"%s\"}\\n' \"${path%%\\\"*}\" \"${kind%%\\\"*}\" ;;\n"
                "  esac\n"
                "done\n");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The process id of the reader holding a file open, once it holds it; 0 until then.
    pid_t holder() const {
        QFile f(held);
        const QByteArray text = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        return text.endsWith('\n') ? pid_t(text.trimmed().toInt()) : 0;
    }
    int requests() const {
        QFile f(log);
        return f.open(QIODevice::ReadOnly) ? int(f.readAll().count('\n')) : 0;
    }
};

// A card folder of empty picture files, named as asked.
struct Files {
    QTemporaryDir dir;
    QString add(const QString& name) {
        QFile f(dir.filePath(name));
        f.open(QIODevice::WriteOnly);
        return f.fileName();
    }
};

}  // namespace

TEST(MediaReaderPool, ACrashOrAHangCostsOneFileAndTheNextFileIsRead) {
    FakeReader fake;
    Files card;
    MediaReaderPool pool(fake.program, 1.0, 2);
    const QString good = card.add("IMG_0001.JPG");
    const QString crash = card.add("crash.JPG");
    const QString hang = card.add("hang.JPG");

    const auto first = ReadOnlyFile::imageInfo(good, pool);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width, 4);
    EXPECT_EQ(first->model, "Fake");
    EXPECT_EQ(pool.started(), 1);

    EXPECT_EQ(ReadOnlyFile::imageInfo(crash, pool), std::nullopt);
    EXPECT_TRUE(ReadOnlyFile::imageInfo(good, pool));
    EXPECT_EQ(pool.started(), 2) << "the crashed reader was replaced";

    const auto start = Clock::now();
    EXPECT_EQ(ReadOnlyFile::videoInfo(hang, pool), std::nullopt);
    const double waited = poolSecondsSince(start);
    EXPECT_GE(waited, 0.9);
    EXPECT_LT(waited, 3.0) << "the time limit is 1 s";
    EXPECT_TRUE(ReadOnlyFile::imageInfo(good, pool));
    EXPECT_EQ(pool.started(), 3);
    EXPECT_EQ(ReadOnlyFile::openFiles(card.dir.path()), 0);
}

TEST(MediaReaderPool, TheTimeLimitStartsWhenTheReaderIsReady) {
    // Loading a reader's libraries can take long on a busy computer; that is
    // not the file's time.
    FakeReader fake(1.5);
    Files card;
    MediaReaderPool pool(fake.program, 1.0, 1);
    const auto start = Clock::now();
    EXPECT_TRUE(ReadOnlyFile::imageInfo(card.add("IMG_0001.JPG"), pool));
    EXPECT_GE(poolSecondsSince(start), 1.4);
    EXPECT_EQ(pool.started(), 1);
}

TEST(MediaReaderPool, ParallelReadersShareAFewHelpers) {
    FakeReader fake;
    Files card;
    MediaReaderPool pool(fake.program, 5.0, 3);
    std::vector<QString> paths;
    for (int i = 0; i < 40; ++i) paths.push_back(card.add(QString("IMG_%1.JPG").arg(i, 4, 10, QChar('0'))));
    // One crash among them, read at the same time as the others.
    paths.push_back(card.add("crash.JPG"));

    std::atomic<int> answered{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 6; ++t) {
        threads.emplace_back([&, t] {
            for (size_t i = size_t(t); i < paths.size(); i += 6) {
                if (ReadOnlyFile::imageInfo(paths[i], pool)) ++answered;
            }
        });
    }
    for (auto& t : threads) t.join();
    EXPECT_EQ(answered.load(), 40);
    EXPECT_GE(pool.started(), 2);
    EXPECT_LE(pool.started(), 4) << "at most three at a time, and one replacement";
}

TEST(MediaReaderPool, AVolumeBeingLetGoIsRefusedAndItsReadStopped) {
    FakeReader fake;
    Files card;
    MediaReaderPool pool(fake.program, 60.0, 2);
    const QString hang = card.add("hang.MP4");
    const QString good = card.add("C0001.MP4");

    // The read log knows the request, as it knows every card read.
    auto log = std::make_shared<ReadOnlyFile::ReadLog>();
    auto reading = std::async(std::launch::async, [&] {
        ReadOnlyFile::ReadLogBinding bind(log);
        return ReadOnlyFile::videoInfo(hang, pool);
    });
    for (int i = 0; i < 6000 && fake.requests() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_GT(fake.requests(), 0) << "the request reached the reader";
    EXPECT_EQ(ReadOnlyFile::openFiles(card.dir.path()), 1) << "a request in flight keeps its volume busy";

    // The eject does not wait for the reader's time limit.
    const auto start = Clock::now();
    EXPECT_TRUE(ReadOnlyFile::letGo(card.dir.path(), 10));
    EXPECT_LT(poolSecondsSince(start), 1.0);
    EXPECT_EQ(reading.get(), std::nullopt);
    EXPECT_EQ(log->counts(card.dir.path()), (std::map<QString, int>{{hang, 1}}));

    // While it is let go nothing reaches a reader, which would answer.
    EXPECT_EQ(ReadOnlyFile::videoInfo(good, pool), std::nullopt);
    EXPECT_EQ(fake.requests(), 1);
    ReadOnlyFile::volumeReleased(card.dir.path());
    EXPECT_TRUE(ReadOnlyFile::videoInfo(good, pool));
    EXPECT_EQ(fake.requests(), 2);
}

// A read whose work is asked to stop while the reader is at it (a card's read
// stopped as the card is ejected or read again) ends at once, never at the
// reader's time limit: the reader holding the card's file is ended and reaped,
// the card's volume can be unmounted, its place serves the next request, the
// caller sees the stop (no facts taken for the file's), and nothing is logged
// as gone wrong. Work stopped before its request sends none.
TEST(MediaReaderPool, AStoppedWorkEndsItsRequestAndItsReaderAtOnce) {
    TestVolumes::Volume volume(TestVolumes::Volume::Type::tmpfs);
    ASSERT_TRUE(volume.ok()) << volume.skipReason().toStdString();
    FakeReader fake;
    Files elsewhere;
    MediaReaderPool pool(fake.program, 30.0, 1);
    const QString held = volume.mountPoint() + QStringLiteral("/hold.JPG");
    {
        QFile f(held);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    LogCatcher log;

    const auto stopsReading = [&pool](const WorkContext& work, const QString& path) {
        return std::async(std::launch::async, [&pool, work, path] {
            const WorkContext::Binding bound(work);
            try {
                ReadOnlyFile::imageInfo(path, pool);
                return false;
            } catch (const WorkContext::Stopped&) {
                return true;
            }
        });
    };
    const WorkContext work;
    auto reading = stopsReading(work, held);
    for (int i = 0; i < 6000 && fake.holder() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const pid_t reader = fake.holder();
    ASSERT_GT(reader, 0) << "the reader holds the card's file";

    work.requestStop();
    EXPECT_TRUE(reading.get()) << "the caller sees the stop";
    EXPECT_EQ(::kill(reader, 0), -1) << "the reader was ended and reaped";
    EXPECT_EQ(errno, ESRCH);
    EXPECT_EQ(ReadOnlyFile::openFiles(volume.mountPoint()), 0);
    EXPECT_TRUE(volume.unmount()) << "nothing holds the card";
    EXPECT_EQ(log.count(QStringLiteral("veskar.media"), QtWarningMsg), 0) << "a stop is no failure";

    // Its one place is free: the next request is answered, by a fresh reader.
    EXPECT_TRUE(ReadOnlyFile::imageInfo(elsewhere.add("IMG_0001.JPG"), pool));
    EXPECT_EQ(pool.started(), 2);

    // Asked to stop before its request, it sends none.
    const WorkContext stopped;
    stopped.requestStop();
    EXPECT_TRUE(stopsReading(stopped, elsewhere.add("IMG_0002.JPG")).get());
    EXPECT_EQ(fake.requests(), 2);
    EXPECT_EQ(pool.started(), 2);
}

TEST(MediaReaderPool, NoReaderProgramMeansNoFactsAndNoFailure) {
    Files card;
    MediaReaderPool pool(card.dir.filePath("no-such-program"), 1.0, 2);
    const QString picture = card.add("IMG_0001.JPG");
    EXPECT_EQ(ReadOnlyFile::imageInfo(picture, pool), std::nullopt);
    EXPECT_EQ(ReadOnlyFile::videoInfo(picture, pool), std::nullopt);
    EXPECT_EQ(pool.started(), 0);
    EXPECT_EQ(ReadOnlyFile::openFiles(card.dir.path()), 0);
}
