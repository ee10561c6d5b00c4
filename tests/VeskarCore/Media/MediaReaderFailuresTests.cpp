// The media reader's ways of going wrong, each told apart: a stand-in reader
// that crashes, hangs, floods its output, writes garbage, states facts no file
// gives, or answers for another file costs that one file, is logged with what
// it did, is ended and reaped with its socket closed, and a fresh reader takes
// the next file. The real reader, on damaged files, keeps answering under its
// limits.
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Media/MediaReaderPool.h"
#include "VeskarCore/Media/ReadOnlyFileMedia.h"

#include "Common/HelperSide.h"
#include "MediaFixtures.h"
#include "Support/LogCatcher.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>

namespace {

// Our children, reaped or not (a zombie counts), read from /proc.
std::vector<pid_t> childrenOfThisProcess() {
    std::vector<pid_t> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number) continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly)) continue;
        const QByteArray text = stat.readAll();
        // pid (name) state ppid …: the name may hold anything but its closing parenthesis is the last.
        const QList<QByteArray> rest = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (rest.size() > 1 && rest[1].toInt() == ::getpid()) children.push_back(pid);
    }
    return children;
}

// Our children not among `before`: readers other tests left idle in the
// shared pool stay alive, and are not this test's.
std::vector<pid_t> childrenBesides(const std::vector<pid_t>& before) {
    std::vector<pid_t> children = childrenOfThisProcess();
    std::erase_if(children, [&](pid_t pid) { return std::find(before.begin(), before.end(), pid) != before.end(); });
    return children;
}

int openDescriptors() { return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::System).size()); }

// A stand-in reader: ready at once, then for each request acts as the path
// it is asked about says, and otherwise answers the request as the reader would.
struct MisbehavingReader {
    QTemporaryDir dir;
    QString program = dir.filePath("misbehaving-reader");

    MisbehavingReader() {
        QFile f(program);
        f.open(QIODevice::WriteOnly);
        f.write(R"(#!/bin/bash
printf '%s\n' '{"ready":true}'
while IFS= read -r line; do
  path=${line#*\"path\":\"}; path=${path%%\"*}
  kind=${line#*\"read\":\"}; kind=${kind%%\"*}
  case "$path" in
    *crash*) kill -SEGV $$ ;;
    *hang*) exec sleep 600 ;;
    *flood*) head -c 3000000 /dev/zero | tr '\0' x ;;
    *garbage*) printf 'not an answer\n' ;;
    *nowidth*) printf '{"facts":{"width":0,"height":3},"path":"%s","read":"%s"}\n' "$path" "$kind" ;;
    *belowzero*) printf '{"facts":{"width":4,"height":-5},"path":"%s","read":"%s"}\n' "$path" "$kind" ;;
    *longtext*) printf '{"facts":{"width":4,"height":3,"model":"%0300d"},"path":"%s","read":"%s"}\n' 0 "$path" "$kind" ;;
    *elsewhere*) printf '{"facts":{"width":4,"height":3},"path":"/media/other/IMG_9999.JPG","read":"%s"}\n' "$kind" ;;
    *otherkind*) printf '{"facts":{"width":4,"height":3,"duration":1},"path":"%s","read":"movie"}\n' "$path" ;;
    *) printf '{"facts":{"width":4,"height":3,"model":"Fake"},"path":"%s","read":"%s"}\n' "$path" "$kind" ;;
  esac
done
)");
        f.close();
        f.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
};

QString emptyFile(const QTemporaryDir& dir, const QString& name) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    return f.fileName();
}

// This process's soft limit of `resource` set otherwise while it lives, so
// that a helper's own limit is told from the one it was started with.
class ParentLimit {
public:
    ParentLimit(int resource, rlim_t soft) : resource_(resource) {
        ::getrlimit(resource_, &before_);
        rlimit changed = before_;
        changed.rlim_cur = before_.rlim_max == RLIM_INFINITY ? soft : std::min(soft, before_.rlim_max);
        ::setrlimit(resource_, &changed);
    }
    ~ParentLimit() { ::setrlimit(resource_, &before_); }
    ParentLimit(const ParentLimit&) = delete;
    ParentLimit& operator=(const ParentLimit&) = delete;

private:
    int resource_;
    rlimit before_{};
};

MediaReaderPool::Reply askAbout(MediaReaderPool& pool, const QString& path) {
    const ReadOnlyFile::Claim claim(path);
    return pool.ask({MediaReading::Kind::picture, path}, claim);
}

}  // namespace

TEST(MediaReaderFailures, EachIsToldApartEndsItsReaderAndTheNextFileIsRead) {
    using Outcome = MediaReaderPool::Outcome;
    const struct {
        const char* name;
        Outcome outcome;
        const char* logged;
    } rows[] = {
        {"crash.JPG", Outcome::stopped, "it stopped (signal 11"},
        {"hang.JPG", Outcome::tooLong, "went past its time limit"},
        {"flood.JPG", Outcome::tooMuch, "said more than any answer"},
        {"garbage.JPG", Outcome::garbled, "was none, or facts no file gives"},
        {"nowidth.JPG", Outcome::garbled, "was none, or facts no file gives"},
        {"belowzero.JPG", Outcome::garbled, "was none, or facts no file gives"},
        {"longtext.JPG", Outcome::garbled, "was none, or facts no file gives"},
        {"elsewhere.JPG", Outcome::strayed, "it answered for another file"},
        {"otherkind.JPG", Outcome::strayed, "it answered for another file"},
    };
    const std::vector<pid_t> before = childrenOfThisProcess();
    MisbehavingReader reader;
    QTemporaryDir card;
    const QString good = emptyFile(card, "IMG_0001.JPG");
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = emptyFile(card, row.name);
        const int descriptors = openDescriptors();
        MediaReaderPool pool(reader.program, 1.0, 1);
        LogCatcher log;

        EXPECT_EQ(askAbout(pool, path).outcome, row.outcome);
        EXPECT_EQ(log.count("veskar.media", QtWarningMsg, path), 1);
        EXPECT_EQ(log.count("veskar.media", QtWarningMsg, row.logged), 1);
        EXPECT_EQ(ReadOnlyFile::imageInfo(path, pool), std::nullopt) << "the facts reading gives nothing";
        EXPECT_EQ(pool.started(), 2);
        // Ended and reaped, its socket closed: nothing of it is left.
        EXPECT_TRUE(childrenBesides(before).empty());
        EXPECT_EQ(openDescriptors(), descriptors);

        const MediaReaderPool::Reply next = askAbout(pool, good);
        ASSERT_EQ(next.outcome, Outcome::answered);
        const auto* facts = std::get_if<MediaReading::PictureFacts>(&next.facts);
        ASSERT_TRUE(facts);
        EXPECT_EQ(facts->model, "Fake");
        EXPECT_EQ(pool.started(), 3) << "a fresh reader took the next file";
    }
}

// The real reader, on damaged pictures and one declaring a huge size: each is
// answered by the one reader (none crashes or stalls it), a text longer than any
// camera writes is left out rather than spoiling the file's other facts, and the
// reader runs with core dumps off, a bounded stack and (where the build allows
// it) a bounded address space.
TEST(MediaReaderFailures, TheRealReaderAnswersDamagedPicturesUnderItsLimits) {
    QTemporaryDir card;
    QFile canon(VESKAR_TEST_FIXTURES "/camera/Canon.jpg");
    ASSERT_TRUE(canon.open(QIODevice::ReadOnly));
    const QByteArray whole = canon.readAll();
    // A frame header declaring 65535 × 65535 pixels, and no picture after it.
    const QByteArray huge = QByteArray::fromHex("ffd8ffc0001108ffffffff03012200021101031101ffd9");
    ASSERT_TRUE(MediaFixtures::writeFile(card.filePath("HALF.JPG"), whole.left(whole.size() / 2)));
    ASSERT_TRUE(MediaFixtures::writeFile(card.filePath("START.JPG"), whole.left(3)));
    ASSERT_TRUE(MediaFixtures::writeFile(card.filePath("HUGE.JPG"), huge));
    ASSERT_TRUE(MediaFixtures::writeJpeg(card.filePath("LONG.JPG"), 320, 200,
                                         {{"Exif.Image.Make", "Sony"}, {"Exif.Image.Model", std::string(300, 'M')}}));

    const std::vector<pid_t> before = childrenOfThisProcess();
    // Started with core dumps allowed and a larger stack than its own.
    const ParentLimit core(RLIMIT_CORE, RLIM_INFINITY);
    const ParentLimit stack(RLIMIT_STACK, rlim_t(64) << 20);
    MediaReaderPool pool(MediaReaderPool::programPath(), MediaReading::timeLimitSeconds, 1);
    for (const char* name : {"HALF.JPG", "START.JPG", "HUGE.JPG"})
        EXPECT_EQ(askAbout(pool, card.filePath(name)).outcome, MediaReaderPool::Outcome::answered) << name;
    const auto huger = ReadOnlyFile::imageInfo(card.filePath("HUGE.JPG"), pool);
    ASSERT_TRUE(huger);
    EXPECT_EQ(huger->width, 65535);
    EXPECT_EQ(huger->height, 65535);
    const auto longModel = ReadOnlyFile::imageInfo(card.filePath("LONG.JPG"), pool);
    ASSERT_TRUE(longModel);
    EXPECT_EQ(longModel->make, "Sony");
    EXPECT_EQ(longModel->model, std::nullopt);
    EXPECT_EQ(pool.started(), 1) << "one reader answered them all";

    const std::vector<pid_t> children = childrenBesides(before);
    ASSERT_EQ(children.size(), 1u);
    QFile limits(QStringLiteral("/proc/%1/limits").arg(children[0]));
    ASSERT_TRUE(limits.open(QIODevice::ReadOnly));
    std::map<QString, QString> soft;
    for (const QByteArray& line : limits.readAll().split('\n')) {
        const QString text = QString::fromLatin1(line);
        const QStringList words = text.mid(26).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) soft[text.left(26).trimmed()] = words[0];
    }
    EXPECT_EQ(soft["Max core file size"], "0");
    EXPECT_EQ(soft["Max stack size"], QString::number(8 << 20));
#if !defined(VESKAR_ADDRESS_SANITIZER)
    EXPECT_EQ(soft["Max address space"], QString::number(qint64(2) << 30));
#endif
}
