/*
 * Checks the backup mark shown for a file or folder. BackupMarks is built once from a
 * Check2Result, counting missing and waiting files for each path and its parent folders; mark()
 * then answers from those counts and from the drives a project is on. Missing files outrank
 * waiting ones, and a path with neither counts as backed up. The helpers build small results, so
 * each test states only the lists it cares about.
 */
#include "VeskarCore/Checks/BackupMarks.h"
#include "VeskarCore/Checks/Check2Result.h"

#include <gtest/gtest.h>

using State = BackupMarks::State;
using Mark = BackupMarks::Mark;

namespace {

// The status follows from `notBackedUp` alone: a project with only unconfirmed files stays green.
// `backedUpTo` also fills `partlyOn`.
Check2Result::Project markedProject(const QString& path, QStringList notBackedUp = {}, QStringList notConfirmed = {},
                              QStringList backedUpTo = {}) {
    Check2Result::Project p;
    p.path = path;
    p.name = path.section('/', -1);
    p.status = notBackedUp.isEmpty() ? Status::green : Status::red;
    p.files = 1;
    p.backedUpTo = backedUpTo;
    p.partlyOn = backedUpTo;
    p.notBackedUp = notBackedUp;
    p.notConfirmed = notConfirmed;
    return p;
}

Check2Result result(std::vector<Check2Result::Project> projects) {
    Check2Result r;
    r.working = "Work";
    r.backups = {Check2Result::Backup{.name = "Vault"}};
    r.projects = std::move(projects);
    return r;
}

std::optional<Mark> mark(const BackupMarks& m, const QString& path, bool folder, int files = 1) {
    return m.mark(path, folder, files);
}

// The user's locale for one test.
struct DefaultLocale {
    // Takes the current default when constructed. As a member it is initialized before the
    // constructor body replaces that default, so the destructor can restore it.
    QLocale old;
    explicit DefaultLocale(const QLocale& l) { QLocale::setDefault(l); }
    ~DefaultLocale() { QLocale::setDefault(old); }
};

}  // namespace

TEST(BackupMarks, CountsAddUpTheFolders) {
    const BackupMarks m(result({
        markedProject("2024/A", {"2024/A/x.mov", "2024/A/y.mov"}),
        markedProject("2024/B", {"2024/B/z.mov"}, {"2024/B/z.mov"}),
        // Listed as unconfirmed only: counted nowhere.
        markedProject("2024/C", {}, {"2024/C/w.mov"}),
    }));
    // Each missing file adds one to itself and to every folder above it, up to the root "". z.mov
    // is in both lists and so is waiting, not missing: "2024" has 2 missing, not 3. The whole
    // hashes are compared, so a stray entry for w.mov would fail.
    EXPECT_EQ(m.missing, (QHash<QString, int>{{"2024/A/x.mov", 1}, {"2024/A/y.mov", 1}, {"2024/A", 2}, {"2024", 2}, {"", 2}}));
    EXPECT_EQ(m.waiting, (QHash<QString, int>{{"2024/B/z.mov", 1}, {"2024/B", 1}, {"2024", 1}, {"", 1}}));

    struct Row {
        QString path;
        bool folder;
        int files;
        std::optional<Mark> expected;
    };
    // "2024" has 2 missing and 1 waiting, and the missing ones decide its text. File rows pass 0
    // for `files` and still get a mark; only a folder with 0 files gets none.
    for (const Row& r : {
             Row{"2024", true, 3, Mark{State::notBackedUp, "2 not backed up"}},
             Row{"", true, 3, Mark{State::notBackedUp, "2 not backed up"}},
             Row{"2024/A/x.mov", false, 0, Mark{State::notBackedUp, "Not backed up"}},
             Row{"2024/B", true, 1, Mark{State::checking, "Checking 1\u2026"}},
             Row{"2024/B/z.mov", false, 0, Mark{State::checking, "Checking\u2026"}},
             Row{"2024/C/w.mov", false, 0, Mark{State::backedUp, "Backed up"}},
             Row{"2023/Old", true, 4, Mark{State::backedUp, "Backed up"}},
             // An empty folder has no mark, whatever the counts say.
             Row{"2024/A", true, 0, std::nullopt},
         }) {
        EXPECT_EQ(mark(m, r.path, r.folder, r.files), r.expected) << r.path.toStdString();
    }
}

TEST(BackupMarks, LargeCountsUseTheLocalesGrouping) {
    std::vector<Check2Result::Project> projects{markedProject("Big")};
    for (int i = 0; i < 1234; ++i) projects[0].notBackedUp << QString("Big/f%1.mov").arg(i);
    const BackupMarks m(result(projects));
    {
        // The inner scope ends before the German locale is set, so each guard restores what it
        // found. Both texts come from the same `m`, so the grouping is chosen when mark() is
        // called, not when the counts are made.
        DefaultLocale english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(mark(m, "Big", true, 1234)->text, "1,234 not backed up");
    }
    DefaultLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(mark(m, "Big", true, 1234)->text, "1.234 not backed up");
}

// One name stands alone, two are joined by "and", and longer lists use commas before the final
// "and". With no drive named, the text falls back to "Backed up".
TEST(BackupMarks, ProjectsOnBackupDrives) {
    const BackupMarks m(result({
        markedProject("One", {}, {}, {"Vault"}),
        markedProject("Two", {}, {}, {"Vault", "Attic"}),
        markedProject("Three", {}, {}, {"A", "B", "C"}),
        markedProject("None"),
        markedProject("Half", {"Half/x.mov"}, {}, {"Vault"}),
    }));
    EXPECT_EQ(mark(m, "One", true), (Mark{State::backedUp, "On Vault"}));
    EXPECT_EQ(mark(m, "Two", true), (Mark{State::backedUp, "On Vault and Attic"}));
    EXPECT_EQ(mark(m, "Three", true), (Mark{State::backedUp, "On A, B and C"}));
    EXPECT_EQ(mark(m, "None", true), (Mark{State::backedUp, "Backed up"}));
    // Inside a project that is on drives: only the project's own row names them.
    EXPECT_EQ(mark(m, "One/clip.mov", false), (Mark{State::backedUp, "Backed up"}));
    // Missing files come first.
    EXPECT_EQ(mark(m, "Half", true), (Mark{State::notBackedUp, "1 not backed up"}));
}

TEST(BackupMarks, EqualityAndAResultWithoutProjects) {
    const BackupMarks empty(result({}));
    EXPECT_EQ(mark(empty, "", true, 5), (Mark{State::backedUp, "Backed up"}));
    EXPECT_EQ(mark(empty, "a.mov", false), (Mark{State::backedUp, "Backed up"}));
    // A result without projects leaves nothing behind, not even a zero count for the root; its
    // drive names play no part in equality.
    EXPECT_EQ(empty, BackupMarks());

    const auto r = result({markedProject("Two", {"Two/x.mov"}, {}, {"Vault", "Attic"})});
    EXPECT_EQ(BackupMarks(r), BackupMarks(r));
    auto swapped = r;
    // Only the order of the drives changes. The project has a missing file, so its own mark would
    // read the same either way, yet equality still tells the two apart.
    swapped.projects[0].backedUpTo = {"Attic", "Vault"};
    EXPECT_NE(BackupMarks(r), BackupMarks(swapped));
}
