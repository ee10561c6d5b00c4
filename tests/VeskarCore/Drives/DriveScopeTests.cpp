/*
 * Checks which mounted volumes a drive scope lets through, from the choice of scope down to the
 * names in the allow-list. A scope comes from a property-list value or an environment override,
 * and its filter then judges a volume by the last part of its mount point. The allowlist scope
 * takes its names from a file under XDG_DATA_HOME, so tests that need the file point that variable
 * at a temporary folder first.
 */
#include "VeskarCore/Checks/Mounts.h"
#include "VeskarCore/Drives/DriveScope.h"
#include "DrivesTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Platform::PropertyList::Value;

namespace {

// An input of nullopt stands for a key that is absent, while a Value of the wrong type stands for
// a key that is present but unusable.
struct ScopeCase {
    std::optional<Value> driveScope;
    std::optional<Value> testMode;
    DriveScope expected;
};

// A private application-support folder holding the allow-list.
struct AllowlistFolder {
    QTemporaryDir dir;
    // Must stay declared after dir: members are built in this order, so the path exists when it is
    // read, and the override ends before the folder is deleted.
    ScopedEnvironment xdg{"XDG_DATA_HOME", dir.path().toLocal8Bit().constData()};
    AllowlistFolder() { QDir().mkpath(dir.path() + "/veskar"); }
    void write(const QByteArray& bytes) {
        QFile f(RealDrives::allowlistPath());
        // A failed ASSERT leaves only this function, so the calling test carries on. Truncate
        // makes a second write replace the first list, and the file is closed on return, so the
        // bytes can be read at once.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
};

}  // namespace

TEST(DriveScope, ChoiceFromThePropertyList) {
    // A recognised word wins over test mode: "allowlist" with true stays allowlist. Without one,
    // only false leads to allowlist; true, an absent value and the text "no way" all give fake.
    const std::vector<ScopeCase> cases{
        {Value{QString("fake")}, Value{false}, DriveScope::fake},
        {Value{QString("allowlist")}, Value{true}, DriveScope::allowlist},
        {Value{QString("all")}, std::nullopt, DriveScope::all},
        // Not one of the three words (letter case counts): test mode decides.
        {Value{QString("All")}, Value{false}, DriveScope::allowlist},
        {Value{QString("everything")}, Value{true}, DriveScope::fake},
        {Value{true}, Value{false}, DriveScope::allowlist},
        {std::nullopt, Value{false}, DriveScope::allowlist},
        {std::nullopt, Value{true}, DriveScope::fake},
        {std::nullopt, std::nullopt, DriveScope::fake},
        {std::nullopt, Value{QString("no way")}, DriveScope::fake},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DriveScopes::choose(c.driveScope, c.testMode), c.expected);
    }
}

// A loop volume counts by its mount point alone: the scope's filter passes the
// mount point, and only the test scopes take disk images at all.
TEST(DriveScope, ALoopVolumeCountsByItsMountPointInTheTestScopesOnly) {
    AllowlistFolder folder;
    folder.write("Studio SSD\n");
    const struct {
        DriveScope scope;
        const char* mountPoint;
        bool counts;
    } cases[] = {
        {DriveScope::fake, "/media/u/FAKE-WORK", true},
        {DriveScope::fake, "/media/u/Studio SSD", false},
        {DriveScope::allowlist, "/media/u/Studio SSD", true},
        {DriveScope::allowlist, "/media/u/FAKE-WORK", false},  // test volumes are the fake scope's alone
        {DriveScope::allowlist, "/media/u/Other", false},
        {DriveScope::all, "/media/u/Studio SSD", false},
        {DriveScope::all, "/media/u/FAKE-WORK", false},
    };
    for (const auto& c : cases) {
        // Both halves are needed. In scope all an ordinary name passes the filter, so for Studio
        // SSD it is the disk image half that makes the result false.
        const bool counts = DriveScopes::volumeFilter(c.scope)(c.mountPoint) && DriveScopes::allowsDiskImages(c.scope);
        EXPECT_EQ(counts, c.counts) << c.mountPoint << " in scope " << static_cast<int>(c.scope);
    }
}

TEST(DriveScope, StartUpReadsTheEnvironmentOverrides) {
    {
        ScopedEnvironment scope("VeskarDriveScope", "");
        ScopedEnvironment mode("VeskarTestMode", "false");
        EXPECT_EQ(DriveScopes::chooseAtStartUp(), DriveScope::allowlist);
    }
    ScopedEnvironment scope("VeskarDriveScope", nullptr);
    ScopedEnvironment mode("VeskarTestMode", nullptr);
    // The shipped table shows every real drive.
    EXPECT_EQ(DriveScopes::chooseAtStartUp(), DriveScope::all);
    EXPECT_FALSE(DriveScopes::usesTestHome(DriveScope::all));
    EXPECT_TRUE(DriveScopes::usesTestHome(DriveScope::allowlist));
    EXPECT_TRUE(DriveScopes::usesTestCatalog(DriveScope::fake));
    // The allowlist scope lies between the other two: it uses the test home but not the test
    // catalog.
    EXPECT_FALSE(DriveScopes::usesTestCatalog(DriveScope::allowlist));
}

TEST(RealDrives, TestVolumesAreNamedWithCapitalFake) {
    // Only the last part of the path counts, with a trailing slash ignored, and it must begin with
    // FAKE in capitals. MY FAKE fails on position, and /media/FAKE/Card because the word is in a
    // parent folder.
    EXPECT_TRUE(RealDrives::isFake("/media/user/FAKE_CARD"));
    EXPECT_TRUE(RealDrives::isFake("/media/user/FAKE_CARD/"));
    EXPECT_FALSE(RealDrives::isFake("/media/user/Fake card"));
    EXPECT_FALSE(RealDrives::isFake("/media/user/fake"));
    EXPECT_FALSE(RealDrives::isFake("/media/user/MY FAKE"));
    EXPECT_FALSE(RealDrives::isFake("/media/FAKE/Card"));
    EXPECT_TRUE(RealDrives::everydayAllows("/media/user/Card"));
    EXPECT_FALSE(RealDrives::everydayAllows("/media/user/FAKE1"));
}

TEST(RealDrives, AllowlistText) {
    const QSet<QString> both{"Work SSD", "Backup A"};
    EXPECT_EQ(RealDrives::parseAllowlist("  Work SSD  \n\n# old\nBackup A"), both);
    EXPECT_EQ(RealDrives::parseAllowlist("  Work SSD  \r\n\r\n# old\r\nBackup A\r\n"), both);
    // Vertical tab, form feed, U+2028 and U+0085 end a line too. The repeated Work SSD collapses
    // in the set, and the last line, a lone tab, trims to nothing.
    EXPECT_EQ(RealDrives::parseAllowlist("Work SSD\vBackup A\f\xE2\x80\xA8Work SSD\xC2\x85\t"), both);
    // A # starts a comment only at the head of a line, so a volume name may contain one.
    EXPECT_EQ(RealDrives::parseAllowlist("Work SSD # main"), QSet<QString>{"Work SSD # main"});
    // A broken byte becomes U+FFFD and keeps its line.
    EXPECT_EQ(RealDrives::parseAllowlist("Caf\xFF\n"), QSet<QString>{QString::fromUtf8("Caf\xEF\xBF\xBD")});
    EXPECT_TRUE(RealDrives::parseAllowlist("").isEmpty());
}

TEST(RealDrives, AllowedNamesMatchWholeNamesWithAccentsEitherWay) {
    const QString composed = QString::fromUtf8("Caf\xC3\xA9");      // é as one character
    const QString decomposed = QString::fromUtf8("Cafe\xCC\x81");   // e + combining acute
    const QSet<QString> list = RealDrives::parseAllowlist(decomposed.toUtf8());
    EXPECT_TRUE(RealDrives::isAllowed("/media/user/" + composed, list));
    // This set never went through parseAllowlist, so isAllowed itself has to reconcile the two
    // spellings.
    EXPECT_TRUE(RealDrives::isAllowed("/media/user/" + decomposed, QSet<QString>{composed}));
    EXPECT_FALSE(RealDrives::isAllowed("/media/user/cafe\xCC\x81", list));
    EXPECT_FALSE(RealDrives::isAllowed("/media/user/Caf", list));
    // isAllowed passes a test volume even with an empty list; keeping such volumes out of the
    // allowlist scope is left to that scope's filter.
    EXPECT_TRUE(RealDrives::isAllowed("/media/user/FAKE_CARD", {}));
}

TEST(RealDrives, AllowlistFileIsReadWholeOrNotAtAll) {
    AllowlistFolder folder;
    EXPECT_TRUE(RealDrives::allowed().isEmpty()) << "missing file";

    QByteArray exact(65536, 'x');
    // The nine bytes replace nine, so the size stays at 65,536, the largest that is still read.
    // One byte more and even the valid first line is dropped.
    exact.replace(0, 9, "Work SSD\n");
    folder.write(exact);
    EXPECT_TRUE(RealDrives::allowed().contains("Work SSD"));

    folder.write(exact + "\n");
    EXPECT_TRUE(RealDrives::allowed().isEmpty()) << "65,537 bytes";

    QFile::remove(RealDrives::allowlistPath());
    const QString target = folder.dir.path() + "/elsewhere.txt";
    QFile t(target);
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write("Work SSD\n");
    // Closing flushes the name to disk, so the empty result below comes from the link and not from
    // an empty target.
    t.close();
    ASSERT_TRUE(QFile::link(target, RealDrives::allowlistPath()));
    EXPECT_TRUE(RealDrives::allowed().isEmpty()) << "symbolic link in the file's place";

    // Removes the link, not its target, which frees the name for a folder.
    QFile::remove(RealDrives::allowlistPath());
    QDir().mkpath(RealDrives::allowlistPath());
    EXPECT_TRUE(RealDrives::allowed().isEmpty()) << "folder in the file's place";
}

TEST(DriveScope, EachScopeSeesItsVolumes) {
    AllowlistFolder folder;
    folder.write("Work SSD\nFAKE_LISTED\n");
    const QStringList mounts{"/media/user/FAKE_CARD", "/media/user/FAKE_LISTED", "/media/user/Work SSD",
                             "/media/user/Backup B"};
    const auto seen = [&](DriveScope scope) {
        Mounts::setAllow(DriveScopes::volumeFilter(scope));
        QStringList result;
        for (const QString& m : mounts) {
            if (Mounts::allow(m)) result << m.section('/', -1);
        }
        // The filter is state shared through Mounts, so it is cleared here; otherwise the last
        // scope's filter would still apply to the final loop and to later tests.
        Mounts::setAllow({});
        return result;
    };
    EXPECT_EQ(seen(DriveScope::fake), (QStringList{"FAKE_CARD", "FAKE_LISTED"}));
    // A test volume stays hidden from the allowlist scope even when listed.
    EXPECT_EQ(seen(DriveScope::allowlist), (QStringList{"Work SSD"}));
    EXPECT_EQ(seen(DriveScope::all), (QStringList{"Work SSD", "Backup B"}));
    // With no filter set, every volume passes.
    for (const QString& m : mounts) EXPECT_TRUE(Mounts::allow(m));
}
