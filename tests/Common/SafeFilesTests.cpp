/*
 * Puts special files in a temporary folder, opens each for reading, and checks the error together
 * with whether a descriptor came back. A second test opens a regular file through its folder's
 * descriptor and reads it back by that descriptor. Errors are errno values, with 0 for success.
 */
#include "Common/SafeFiles.h"

#include "Support/SpecialFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <gtest/gtest.h>

using SafeFiles::Links;

namespace {

// The bytes are a temporary that lives to the end of the calling statement, so constData() may be
// passed to a call but not kept.
QByteArray native(const QString& path) { return QFile::encodeName(path); }

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

TEST(SafeFilesOpenForReading, OnlyARegularFileIsOpenedAndNothingElseIsWaitedOn) {
    QTemporaryDir dir;
    struct Case {
        SpecialFiles::Kind kind;
        SafeFiles::ReadOpen how;
        int error;
    };
    // Links and folders are each refused by default and accepted only with their own option. A
    // FIFO stays refused with both options on.
    const std::vector<Case> cases{
        {SpecialFiles::Kind::fifo, {}, EINVAL},
        {SpecialFiles::Kind::fifo, {.links = Links::follow, .folders = true}, EINVAL},
        {SpecialFiles::Kind::socket, {}, EINVAL},
        {SpecialFiles::Kind::folder, {}, EISDIR},
        {SpecialFiles::Kind::folder, {.folders = true}, 0},
        {SpecialFiles::Kind::link, {}, ELOOP},
        {SpecialFiles::Kind::link, {.links = Links::follow}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(SpecialFiles::name(c.kind));
        const QString path = dir.filePath(QString::number(++n));
        ASSERT_TRUE(SpecialFiles::make(path, c.kind));
        SpecialFiles::Unstaller unstaller(path, 2);
        // An ordinary blocking open of a FIFO waits for a writer, so the time limit tells a
        // refusal from a wait.
        const auto start = std::chrono::steady_clock::now();
        SafeFiles::Opened opened = SafeFiles::openForReading(AT_FDCWD, native(path).constData(), c.how);
        EXPECT_LT(secondsSince(start), 1.0);
        EXPECT_EQ(opened.error, c.error);
        EXPECT_EQ(opened.fd.ok(), c.error == 0);
        if (opened.fd.ok()) {
            EXPECT_EQ(::fcntl(opened.fd.get(), F_GETFL) & O_NONBLOCK, 0);  // blocking, as usual
        }
    }
    EXPECT_EQ(SafeFiles::openForReading(AT_FDCWD, native(dir.filePath("missing")).constData()).error, ENOENT);
    // The char device a terminal or a tape would be: refused before it is opened.
    EXPECT_EQ(SafeFiles::openForReading(AT_FDCWD, "/dev/null").error, EINVAL);
}

TEST(SafeFilesOpenForReading, ARegularFileIsReadWholeRelativeToItsFolder) {
    QTemporaryDir dir;
    // The differing last byte shows up a read that stops short.
    QByteArray content(200'000, 'x');
    content[199'999] = 'y';
    QFile f(dir.filePath("file"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(content), content.size());
    f.close();
    const SafeFiles::Fd folder(::open(native(dir.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    const SafeFiles::Opened opened = SafeFiles::openForReading(folder.get(), "file");
    ASSERT_EQ(opened.error, 0);
    // Starts non-empty because readAll must append: 7 bytes here plus 200,000 read.
    QByteArray read = "before:";
    EXPECT_EQ(SafeFiles::readAll(opened.fd.get(), read), 0);
    EXPECT_EQ(read, "before:" + content);
}
