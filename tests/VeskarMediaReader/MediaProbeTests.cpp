// The media reader's own reading, in this process and under the sanitizers:
// each library is only asked about what it is meant for.
#include "VeskarMediaReader/MediaProbe.h"

#include "Support/HostileFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

const QString kFixtures = QStringLiteral(VESKAR_TEST_FIXTURES "/camera/");

QByteArray fixture(const char* name) {
    QFile f(kFixtures + name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QString put(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return f.fileName();
}

// The reader runs in UTC; so does this test, for as long as it lives.
struct InUtc {
    std::optional<std::string> previous;
    InUtc() {
        if (const char* old = std::getenv("TZ")) previous = old;
        ::setenv("TZ", "UTC", 1);
        ::tzset();
    }
    ~InUtc() {
        if (previous) ::setenv("TZ", previous->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }
};

}  // namespace

TEST(MediaProbe, PicturesAreReadOnlyFromPictureFormats) {
    QTemporaryDir dir;
    const QByteArray movie = fixture("QuickTime.mov");
    ASSERT_FALSE(movie.isEmpty());
    // Movie containers under picture names reach none of the picture library's movie readers.
    const std::vector<std::pair<QString, QByteArray>> refused{
        {"IMG_0001.JPG", HostileFiles::quickTimeWithLongModel(4096)},
        {"IMG_0002.JPG", movie},
        {"IMG_0003.JPG", HostileFiles::asfStart(1024)},
        {"IMG_0004.JPG", HostileFiles::aviHalf()},
        {"MVI_0005.THM", HostileFiles::aviHalf()},
        {"IMG_0006.JPG", HostileFiles::randomBytes(4096, 6)},
        {"IMG_0007.JPG", QByteArray()},
    };
    const auto start = Clock::now();
    for (const auto& [name, bytes] : refused) {
        EXPECT_EQ(MediaProbe::picture(put(dir, name, bytes)), std::nullopt) << name.toStdString();
    }
    // A bound only against a reader that spins on them: how fast a refusal
    // is belongs in a benchmark.
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), 20.0);

    const auto canon = MediaProbe::picture(put(dir, "IMG_0008.JPG", fixture("Canon.jpg")));
    ASSERT_TRUE(canon);
    EXPECT_EQ(canon->model, "Canon EOS DIGITAL REBEL");
    EXPECT_EQ(canon->serial, "560018150");  // a number in the maker notes, as decimal text
    EXPECT_EQ(canon->date, "2003:12:04 06:46:52");
}

TEST(MediaProbe, ALegacyCanonRawGivesItsClockAsTheCameraWroteIt) {
    InUtc utc;
    QTemporaryDir dir;
    const auto raw = MediaProbe::picture(put(dir, "CRW_0001.CRW", fixture("CanonRaw.crw")));
    ASSERT_TRUE(raw);
    EXPECT_EQ(raw->date, "2003:11:10 17:39:26");
    EXPECT_EQ(raw->serial, "560018150");  // the first of the two numbers stored
}

TEST(MediaProbe, MoviesAreReadOnlyThroughVideoContainersAndWithinTheTimeLimit) {
    QTemporaryDir dir;
    const QByteArray movie = fixture("QuickTime.mov");
    const QString good = put(dir, "MVI_0001.MOV", movie);
    const auto facts = MediaProbe::movie(good, 5);
    ASSERT_TRUE(facts);
    EXPECT_EQ(facts->width, 320);
    EXPECT_EQ(facts->height, 240);
    EXPECT_EQ(facts->created, "2005-08-11T14:03:54.000000Z");

    // Refused, not given up on: with a limit far above the bound, a read that
    // waited out its limit could not pass.
    constexpr double longLimit = 120;
    const auto start = Clock::now();
    EXPECT_EQ(MediaProbe::movie(put(dir, "MVI_0002.MP4", HostileFiles::jpegXlStart()), longLimit), std::nullopt);
    EXPECT_EQ(MediaProbe::movie(put(dir, "MVI_0003.MP4", HostileFiles::cut(movie, movie.size() / 2)), longLimit), std::nullopt);
    EXPECT_EQ(MediaProbe::movie(put(dir, "MVI_0004.MP4", HostileFiles::randomBytes(262144, 4)), longLimit), std::nullopt);
    EXPECT_LT(std::chrono::duration<double>(Clock::now() - start).count(), longLimit / 6);
    // Past its time limit a read gives up, even on a good movie.
    EXPECT_EQ(MediaProbe::movie(good, 0), std::nullopt);
}

TEST(MediaProbe, ServesOneAnswerPerRequestUntilItsInputEnds) {
    QTemporaryDir dir;
    const QString canon = put(dir, "IMG_0001.JPG", fixture("Canon.jpg"));
    int ends[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, ends), 0);
    int status = -1;
    std::thread helper([&] {
        status = MediaProbe::serve(ends[1], ends[1]);
        ::shutdown(ends[1], SHUT_WR);  // as its end closes when the helper ends
    });

    const QByteArray requests = MediaReading::requestLine({MediaReading::Kind::picture, canon}) + "not a request\n" +
                                MediaReading::requestLine({MediaReading::Kind::movie, canon});
    ASSERT_EQ(::write(ends[0], requests.constData(), size_t(requests.size())), requests.size());
    ::shutdown(ends[0], SHUT_WR);
    QByteArray answers;
    char buffer[4096];
    for (ssize_t n; (n = ::read(ends[0], buffer, sizeof buffer)) > 0;) answers.append(buffer, n);
    helper.join();
    ::close(ends[0]);
    ::close(ends[1]);

    EXPECT_EQ(status, 0);
    const QList<QByteArray> lines = answers.split('\n');
    ASSERT_EQ(lines.size(), 5) << answers.toStdString();  // ready, three answers and the empty rest
    EXPECT_EQ(lines[0], R"({"ready":true})");
    const auto picture = MediaReading::parseAnswer(lines[1]);
    ASSERT_TRUE(picture && std::holds_alternative<MediaReading::PictureFacts>(picture->facts));
    EXPECT_EQ(picture->request, (MediaReading::Request{MediaReading::Kind::picture, canon}));
    EXPECT_EQ(std::get<MediaReading::PictureFacts>(picture->facts).make, "Canon");
    EXPECT_EQ(lines[2], R"({"read":"picture","path":"","facts":null})") << "for no file";
    // A picture is no movie.
    EXPECT_EQ(lines[3], MediaReading::answerLine({MediaReading::Kind::movie, canon}, {}).trimmed());
}
