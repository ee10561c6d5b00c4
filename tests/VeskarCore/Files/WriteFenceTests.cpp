#include "VeskarCore/Files/ReadOnlyFile.h"
#include "Support/TestVolumes.h"
#include "Platform/Folders.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using ReadOnlyFile::FenceKind;
using ReadOnlyFile::writeFenceProblem;

TEST(WriteFence, StandardizesLikeThePlatform) {
    const struct { QString in, out; } cases[] = {
        {"/media/CARD/", "/media/CARD"},
        {"/media//CARD/./DCIM", "/media/CARD/DCIM"},
        {"/media/CARD/DCIM/../X", "/media/CARD/X"},
        {"/..", "/"},
        {"/", "/"},
        {"a/../../b", "../b"},
        {"~/Pictures", Platform::homeFolder() + "/Pictures"},
        {"~", Platform::homeFolder()},
    };
    for (const auto& c : cases) EXPECT_EQ(ReadOnlyFile::standardizedPath(c.in), c.out) << c.in.toStdString();
}

// The whole table on a real drive, with a second volume mounted inside it.
TEST(WriteFence, AnswersOnARealDrive) {
    const QString drive = TestVolumes::mountPoint(TestVolumes::drive);
    if (drive.isEmpty()) GTEST_SKIP() << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    const QString mine = TestVolumes::privateFolder(TestVolumes::drive);
    ASSERT_FALSE(mine.isEmpty());
    const QString rel = mine.mid(drive.size() + 1);  // tests/<this test>-XXXXXX

    ASSERT_TRUE(QDir().mkpath(mine + "/Clients/ACME"));
    QFile file(mine + "/Clients/notes.txt");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(QFile::link(mine + "/Clients/ACME", mine + "/Clients/Link"));
    TestVolumes::Volume inner(TestVolumes::Volume::Type::tmpfs, {.name = "Other", .at = mine + "/Clients/Other"});
    if (!inner.ok()) GTEST_SKIP() << inner.skipReason().toStdString();

    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(drive, elsewhere.filePath("FAKE_LINKED")));
    const QString missing = elsewhere.filePath("FAKE_GONE");

    const struct {
        const char* what;
        QString target, root;
        std::optional<QString> answer;
        std::optional<FenceKind> kind;
    } cases[] = {
        {"a folder that exists", mine + "/Clients/ACME", drive, std::nullopt},
        {"pieces still to be made", mine + "/Clients/ACME/2024/Shoot", drive, std::nullopt},
        {"doubled slashes are plain", mine + "//Clients//ACME", drive + "/", std::nullopt},
        {"a missing piece stops the walk", mine + "/Missing/notes.txt/Link", drive, std::nullopt},
        {"a dot piece", mine + "/Clients/./ACME", drive, mine + "/Clients/./ACME isn't a plain path.", FenceKind::notPlain},
        {"a dot-dot piece inside", mine + "/Clients/../Clients/ACME", drive,
         mine + "/Clients/../Clients/ACME isn't a plain path.", FenceKind::notPlain},
        {"the root itself", drive, drive, drive + " isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"the root with a slash", drive + "/", drive, drive + " isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"outside the drive", elsewhere.path() + "/X", drive, elsewhere.path() + "/X isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"a sibling volume's name", drive + "X/A", drive, drive + "X/A isn't inside FAKE_DRIVE.", FenceKind::outside},
        {"a missing drive", missing + "/A", missing, "FAKE_GONE isn't plugged in.", FenceKind::driveMissing},
        {"a drive reached by a link", elsewhere.filePath("FAKE_LINKED") + "/A", elsewhere.filePath("FAKE_LINKED"),
         "FAKE_LINKED isn't plugged in.", FenceKind::driveMissing},
        {"a file where a folder is needed", mine + "/Clients/notes.txt/X", drive,
         rel + "/Clients/notes.txt isn't a folder.", FenceKind::notAFolder},
        {"a symbolic link to a folder of the same drive", mine + "/Clients/Link/X", drive,
         rel + "/Clients/Link is a shortcut (symlink) to somewhere else, so Veskar won't write through it.",
         FenceKind::link},
        {"another volume mounted inside", mine + "/Clients/Other/X", drive,
         rel + "/Clients/Other is on another drive, so Veskar won't write there.", FenceKind::otherDrive},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto problem = writeFenceProblem(c.target, c.root);
        EXPECT_EQ(problem ? std::optional(problem->sentence) : std::nullopt, c.answer);
        EXPECT_EQ(problem ? std::optional(problem->kind) : std::nullopt, c.kind);
    }
    // The fence only looks: nothing was made on the way.
    EXPECT_FALSE(QDir(mine + "/Clients/ACME/2024").exists());
    EXPECT_FALSE(QDir(mine + "/Missing").exists());
}

// A folder's name is its bytes: a decomposed accent ("e" + U+0301) names the
// folder on disk, not its composed twin. The walk looks at the folders the
// write will go through, so a link below such a folder is still found, and a
// target under the composed twin of the root is not under the root.
TEST(WriteFence, WalksTheNamesAsWritten) {
    QTemporaryDir top;
    ASSERT_TRUE(top.isValid());
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString decomposed = QStringLiteral("Cafe\u0301");
    const QString root = top.filePath("Drive");
    ASSERT_TRUE(QDir().mkpath(root + u'/' + decomposed));
    ASSERT_TRUE(QFile::link(elsewhere.path(), root + u'/' + decomposed + "/Link"));

    const auto through = writeFenceProblem(root + u'/' + decomposed + "/Link/Shoot", root);
    ASSERT_TRUE(through.has_value());
    EXPECT_EQ(through->kind, FenceKind::link);
    EXPECT_EQ(through->subject, decomposed + "/Link");

    const QString decomposedRoot = top.filePath(decomposed);
    const QString composedRoot = decomposedRoot.normalized(QString::NormalizationForm_C);
    ASSERT_TRUE(QDir().mkpath(decomposedRoot + "/Shoot"));
    ASSERT_TRUE(QDir().mkpath(composedRoot));
    const auto twin = writeFenceProblem(decomposedRoot + "/Shoot", composedRoot);
    ASSERT_TRUE(twin.has_value());
    EXPECT_EQ(twin->kind, FenceKind::outside);
}
