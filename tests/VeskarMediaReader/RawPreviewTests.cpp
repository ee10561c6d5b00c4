// Camera raws' pictures read in the media reader: a preview large enough is
// taken as the camera stored it, with the raw's orientation; a raw whose
// preview is too small is decoded whole, upright and shrunk; what has neither
// gives nothing.
#include "VeskarMediaReader/MediaProbe.h"
#include "VeskarMediaReader/PreviewLine.h"
#include "Support/TestDng.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <fcntl.h>
#include <unistd.h>
#include <gtest/gtest.h>

namespace {

// The JPEG's own frame size, from its start-of-frame marker.
std::pair<int, int> jpegSizeOf(const QByteArray& jpeg) {
    // The scan starts after the two-byte start marker, and its bound keeps the read at i + 8
    // inside the array. After FF C0 (baseline) or FF C2 (progressive) come two bytes of length and
    // one of precision, so the height is at i + 5 and the width at i + 7, high byte first: 07 08
    // gives 7 << 8 | 8 = 1800. The casts matter because a plain char may be negative.
    for (qsizetype i = 2; i + 9 < jpeg.size(); ++i)
        if (quint8(jpeg[i]) == 0xFF && (quint8(jpeg[i + 1]) == 0xC0 || quint8(jpeg[i + 1]) == 0xC2))
            return {quint8(jpeg[i + 7]) << 8 | quint8(jpeg[i + 8]), quint8(jpeg[i + 5]) << 8 | quint8(jpeg[i + 6])};
    // Without a frame marker the size is zero, which the caller's check that the width is above 0
    // turns into a failure.
    return {0, 0};
}

// The size text, such as 1600x1000, serves both as part of the file name and as ffmpeg's frame
// size, so two sizes do not overwrite each other. A failed run gives empty bytes, which the caller
// has to check.
QByteArray testJpeg(const QTemporaryDir& dir, const char* size) {
    const QString path = dir.filePath(QStringLiteral("preview-%1.jpg").arg(size));
    if (QProcess::execute("ffmpeg", {"-hide_banner", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                                     QStringLiteral("testsrc2=size=%1:duration=1").arg(size), "-frames:v", "1", path}) != 0)
        return {};
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The local QFile closes when the function returns, so the bytes are flushed before anyone opens
// the returned path.
QString writtenRaw(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes) {
    QFile f(dir.filePath(name));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    return f.fileName();
}

// The request for the raw at `path` as the program makes it: naming the file it opened there.
PreviewLine::Request requestFor(const QString& path) {
    // When the file cannot be opened, seen keeps its default and the request is still made; the
    // missing.cr2 case below depends on that.
    PictureLine::Seen seen;
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        seen = PictureLine::seenOf(fd).value_or(seen);
        ::close(fd);
    }
    // The numbers are the side limit of 1800 and the least size of 1200 that a stored preview must
    // reach.
    return {path, 1800, 1200, seen};
}

TEST(RawPreview, ALargePreviewIsTakenASmallOneMeansTheRawIsDecodedWhole) {
    QTemporaryDir dir;
    // The least size of 1200 lies between the longer sides, 1600 and 1000, so one preview is taken
    // and the other is not. The shorter side cannot be what counts, as 1000 would then fail for
    // the large one too.
    const QByteArray large = testJpeg(dir, "1600x1000");
    const QByteArray small = testJpeg(dir, "1000x625");
    ASSERT_FALSE(large.isEmpty() || small.isEmpty());
    const QString withLarge = writtenRaw(dir, "large.dng", TestDng::make(400, 300, large));
    const QString withSmall = writtenRaw(dir, "small.dng", TestDng::make(4000, 300, small));
    const QString withNone = writtenRaw(dir, "none.dng", TestDng::make(400, 300, {}));

    const auto taken = MediaProbe::preview(requestFor(withLarge));
    ASSERT_TRUE(taken);
    EXPECT_FALSE(taken->whole);
    // Comparing all the bytes shows that the preview was not encoded again on its way.
    EXPECT_EQ(taken->jpeg, large) << "the camera's own bytes";
    EXPECT_EQ(taken->orientation, 6);

    for (const QString& raw : {withSmall, withNone}) {
        SCOPED_TRACE(raw.toStdString());
        const auto decoded = MediaProbe::preview(requestFor(raw));
        ASSERT_TRUE(decoded);
        EXPECT_TRUE(decoded->whole);
        // The pixels are already turned, so the answer must say 1; passing on the raw's 6 would
        // have the picture turned twice.
        EXPECT_EQ(decoded->orientation, 1) << "decoded upright";
        // For small.dng, 4000 by 300 turned upright is 300 by 4000, and fitting that into 1800
        // gives about 135 by 1800. The raw of 400 by 300 is already below the limit.
        const auto [w, h] = jpegSizeOf(decoded->jpeg);
        EXPECT_LE(std::max(w, h), 1800);
        EXPECT_GT(w, 0);
        EXPECT_LT(w, h) << "the raw's orientation 6 turns it upright";
    }

    const QString text = writtenRaw(dir, "notes.dng", "not a raw at all");
    // The name ends in .dng, so this refusal has to come from the content.
    EXPECT_FALSE(MediaProbe::preview(requestFor(text)));
    EXPECT_FALSE(MediaProbe::preview(requestFor(dir.filePath("missing.cr2"))));
}

TEST(PreviewLine, LinesBothWaysAndNothingElse) {
    const PreviewLine::Request request{"/tmp/IMG 1.CR2", 1800, 1200, {2049, 5541, 25165824}};
    EXPECT_EQ(PreviewLine::parseRequest(PreviewLine::requestLine(request)), request);
    // Orientation 8 is the highest valid value; the 9 in the refused answers below is the first
    // one beyond it.
    const PreviewLine::Answer answer{QByteArray("\xFF\xD8jpeg", 6), 8, true};
    EXPECT_EQ(PreviewLine::parseAnswer(PreviewLine::answerLine(answer)),
              std::optional<std::optional<PreviewLine::Answer>>(answer));
    EXPECT_EQ(PreviewLine::parseAnswer(PreviewLine::answerLine(std::nullopt)),
              std::optional<std::optional<PreviewLine::Answer>>(std::optional<PreviewLine::Answer>()));
    // The second line has a good path, side and least size and fails only because it does not say
    // which file was seen.
    for (const char* line : {R"({"read":"preview","path":"","side":1800,"least":1200})",
                             R"({"read":"preview","path":"/a","side":1800,"least":1200})",
                             R"({"read":"preview","path":"/a","side":0,"least":1200})", R"({"read":"frame","path":"/a","side":96})"})
        EXPECT_FALSE(PreviewLine::parseRequest(line)) << line;
    for (const char* line : {R"({"preview":{"orientation":9,"whole":false,"jpeg":"AAAA"}})",
                             R"({"preview":{"orientation":1,"whole":false}})", R"({"frame":null})"})
        EXPECT_FALSE(PreviewLine::parseAnswer(line)) << line;
}

}  // namespace
