/*
 * Checks that a fingerprint equals the text xxh128sum prints, whether the bytes come from a file,
 * from memory or in pieces through a stream. Generated files sized around the chunk length are
 * hashed by the tool and by each route, and the texts compared. Two fixed texts need no tool, and
 * the remaining tests cover a wrong length, a file that can't be opened and a stream that goes on
 * after finish().
 */
#include "VeskarCore/Files/Fingerprint.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A failed write is recorded but doesn't stop the test, and the path comes back either way. The
// QFile closes on return, so the bytes have left its buffer before anything else reads the path.
QString writeFingerprintFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size()) ADD_FAILURE() << "cannot write " << path.toStdString();
    return path;
}

// What the reference tool prints for the file.
QString xxh128sum(const QString& path) {
    QProcess p;
    p.start("xxh128sum", {path});
    // The failure text is 16 characters long, so the caller's check for 32 stops the test there.
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return "xxh128sum failed";
    // The tool prints the hash, then spaces and the file name; the text before the first space is
    // the hash.
    return QString::fromLatin1(p.readAllStandardOutput()).section(' ', 0, 0);
}

// Bytes that differ from position to position, so a shifted chunk shows.
QByteArray pattern(qsizetype size) {
    QByteArray b(size, Qt::Uninitialized);
    // The seed is fixed, so each run gets the same bytes, and it must not be zero: shifts and xors
    // would keep zero at zero.
    uint32_t x = 2463534242u;
    for (qsizetype i = 0; i < size; ++i) {
        x ^= x << 13; x ^= x >> 17; x ^= x << 5;
        b[i] = static_cast<char>(x);
    }
    return b;
}

}  // namespace

TEST(Fingerprint, FilesMatchTheReferenceToolOnBothSidesOfTheChunk) {
    QTemporaryDir dir;
    const qsizetype chunk = Fingerprint::defaultChunk;
    const struct { const char* name; QByteArray bytes; } cases[] = {
        {"empty", QByteArray()},
        {"abc", QByteArray("abc")},
        {"chunk-less-one", pattern(chunk - 1)},
        {"chunk", pattern(chunk)},
        {"chunk-plus-one", pattern(chunk + 1)},
        {"two-chunks-and-a-bit", pattern(2 * chunk + 4097)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = writeFingerprintFile(dir.filePath(c.name), c.bytes);
        const QString expected = xxh128sum(path);
        ASSERT_EQ(expected.size(), 32) << expected.toStdString();
        EXPECT_EQ(Fingerprint::ofFile(path, c.bytes.size()), expected);
        EXPECT_EQ(Fingerprint::ofFile(path, std::nullopt), expected);
        EXPECT_EQ(Fingerprint::of(c.bytes), expected);
        // The read-back from the device gives the same text, with an aligned chunk
        // (direct reads) and with one the device refuses (the synced fallback).
        EXPECT_EQ(Fingerprint::ofFile(path, std::nullopt, chunk, ReadOnlyFile::Cache::fromDevice), expected);
        EXPECT_EQ(Fingerprint::ofFile(path, std::nullopt, 1000, ReadOnlyFile::Cache::fromDevice), expected);
    }
}

TEST(Fingerprint, KnownTextsKeepLeadingZerosAndHighHalfFirst) {
    // The values xxh128sum prints for no bytes and for "abc".
    EXPECT_EQ(Fingerprint::of(QByteArray()), "99aa06d3014798d86001c324468d497f");
    // This hash begins with a zero digit; printed as a plain number it would have 31 digits, not
    // 32.
    EXPECT_EQ(Fingerprint::of(QByteArray("abc")), "06b05ab6733a618578af5f94892f3950");
}

TEST(Fingerprint, WrongLengthCarriesBothNumbersAndItsText) {
    QTemporaryDir dir;
    const QString path = writeFingerprintFile(dir.filePath("short"), QByteArray(99, 'x'));
    try {
        Fingerprint::ofFile(path, 100);
        FAIL() << "no error";
    } catch (const Fingerprint::FingerprintError& e) {
        EXPECT_EQ(e.kind(), Fingerprint::FingerprintError::Kind::wrongLength);
        EXPECT_EQ(e.bytesRead(), 99);
        EXPECT_EQ(e.bytesExpected(), 100);
        EXPECT_STREQ(e.what(), "read 99 bytes where 100 were expected");
    }
    // Without an expected length the same 99 bytes are hashed without error.
    EXPECT_EQ(Fingerprint::ofFile(path, std::nullopt), Fingerprint::of(QByteArray(99, 'x')));
}

TEST(Fingerprint, ReaderErrorsPassThrough) {
    QTemporaryDir dir;
    const QString missing = dir.filePath("missing");
    try {
        Fingerprint::ofFile(missing, std::nullopt);
        FAIL() << "no error";
    } catch (const ReadOnlyFile::ReadError& e) {
        EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::cannotOpen);
        EXPECT_EQ(e.description(), "can't open " + missing + ": No such file or directory");
    }
}

TEST(Fingerprint, StreamInPiecesEqualsOneShotAndFinishDoesNotEnd) {
    const QByteArray bytes = pattern(10000);
    Fingerprint::Stream stream;
    EXPECT_EQ(stream.finish(), Fingerprint::of(QByteArray()));
    stream.update(bytes.constData(), 1);
    stream.update(bytes.constData() + 1, 4999);
    const QString half = stream.finish();
    EXPECT_EQ(half, Fingerprint::of(bytes.left(5000)));
    EXPECT_EQ(stream.finish(), half);
    // Carries on from byte 5000 after two calls to finish(); had either changed the state, the
    // hash of all 10000 bytes would not match.
    stream.update(bytes.constData() + 5000, 5000);
    EXPECT_EQ(stream.finish(), Fingerprint::of(bytes));
}
