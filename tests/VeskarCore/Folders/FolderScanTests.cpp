#include "VeskarCore/Folders/FolderScan.h"

#include "FolderTree.h"
#include "Support/Printers.h"
#include "Support/TestVolumes.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Files/WorkLog.h"

#include <QDate>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using FolderScan::Progress;
using FolderScan::Result;
using NewShoot::DateStyle;

namespace {
const Date kScanNow = Date::fromQDateTime(QDateTime(QDate(2025, 6, 15), QTime(12, 0)));
Date scanDay(int y, int m, int d) { return Date::fromQDateTime(QDate(y, m, d).startOfDay()); }

struct Scan {
    Result result;
    std::vector<Progress> reports;
};

Scan scan(const QString& mount, int maxDepth = 8, std::function<bool()> cancelled = [] { return false; }) {
    Scan s;
    WorkContext work;
    work.stopWhen(cancelled);
    s.result = FolderScan::scan(mount, maxDepth, kScanNow, [&](const Progress& p) { s.reports.push_back(p); }, work);
    return s;
}

QStringList scanPaths(const Result& r) {
    QStringList out;
    for (const auto& s : r.shoots) out << s.path;
    return out;
}

// A project folder in the classic layout with the given extra subfolders.
QStringList scanProject(const QString& path, const QStringList& cameras, const QStringList& extra = {}) {
    QStringList entries{path + "/Photo/RAW/a.ARW", path + "/Project/"};
    for (const QString& c : cameras) entries << path + "/Footage/" + c + "/C0001.MP4";
    if (cameras.isEmpty()) entries << path + "/Footage/";
    for (const QString& e : extra) entries << path + "/" + e + "/";
    return entries;
}
}  // namespace

TEST(FolderScan, LearnsTheClassicLayoutFromADrive) {
    QTemporaryDir drive;
    const QString w = "/Client work/";
    makeTree(drive.path(), scanProject("2025" + w + "Acme/2025-03-03 Promo", {"FX3", "A7SIII"}) +
                               scanProject("2025" + w + "Beta/2025-04-10 Launch", {"FX3", "B Cam"}) +
                               scanProject("2025" + w + "Acme/2025-05-20 Wedding", {"FX3"}) +
                               scanProject("2024" + w + "Gamma/2024-09-01 Film", {"A7SIII", "B Cam"}) +
                               scanProject("2024" + w + "Beta/2024-12-12 Party", {}) +
                               scanProject("2023" + w + "Acme/2023-02-01 Old one", {"FX3"}, {"Selects"}) +
                               scanProject("2023" + w + "Delta/2023-03-01 Old two", {}, {"Selects"}) +
                               scanProject("2023" + w + "Acme/2023-04-01 Old three", {}, {"Misc stuff"}) +
                               QStringList{"2023/Notes/readme.txt", ".Trashes/2024-01-01 X/a.MP4"});
    const Scan s = scan(drive.path());
    const Result& r = s.result;

    FolderTemplate expected = FolderTemplate::classic(DateStyle::iso);
    expected.source = "Learned from the drive";
    ASSERT_TRUE(r.template_);
    EXPECT_EQ(*r.template_, expected);
    EXPECT_EQ(r.total(), 8);
    EXPECT_EQ(r.matching, 5);
    EXPECT_EQ(r.mismatch, "3 older projects have an extra Selects folder. They stay as they are.");
    EXPECT_FALSE(r.usePresets);
    EXPECT_EQ(r.clients, 3);
    EXPECT_EQ(r.years, (QStringList{"2023", "2024", "2025"}));
    EXPECT_EQ(r.exampleClient, "Acme");
    EXPECT_EQ(r.exampleShootName, "Wedding");
    EXPECT_EQ(r.cameras, (QStringList{"FX3", "A7SIII", "B Cam"}));
    EXPECT_FALSE(r.unreadable);
    // Top, three years, their Client work folders and every client folder; project folders are not walked.
    EXPECT_EQ(r.folders, 1 + 3 + 3 + 6 + 1);
    // Walk order: siblings in ascending order.
    EXPECT_EQ(scanPaths(r).first(), "2023/Client work/Acme/2023-02-01 Old one");
    const auto& oldOne = r.shoots.front();
    EXPECT_EQ(oldOne.date, scanDay(2023, 2, 1));
    EXPECT_EQ(oldOne.children, (QStringList{"Footage", "Photo", "Project", "Selects"}));

    ASSERT_GE(s.reports.size(), 2u);
    const Progress& last = s.reports.back();
    EXPECT_EQ(last.reading, "");
    EXPECT_EQ(last.folders, r.folders);
    EXPECT_EQ(last.shoots, 8);
    EXPECT_EQ(last.clients, 3);
    EXPECT_EQ(last.recent, (QStringList{"2025/Client work/Acme/2025-05-20 Wedding", "2025/Client work/Beta/2025-04-10 Launch",
                                        "2025/Client work/Acme/2025-03-03 Promo", "2024/Client work/Beta/2024-12-12 Party"}));
}

TEST(FolderScan, EmptyUnreadableAndCancelledDrives) {
    QTemporaryDir drive;
    Scan s = scan(drive.path());
    EXPECT_EQ(s.result.folders, 1);
    EXPECT_TRUE(s.result.shoots.empty());
    EXPECT_FALSE(s.result.unreadable);
    EXPECT_TRUE(s.result.cameras.isEmpty());
    EXPECT_TRUE(s.result.usePresets);
    EXPECT_EQ(s.reports.size(), 2u);

    s = scan(drive.path() + "/missing");
    EXPECT_TRUE(s.result.unreadable);
    EXPECT_EQ(s.result.folders, 1);
    EXPECT_TRUE(s.result.shoots.empty());

    makeTree(drive.path(), {"2025-01-01 A/a.MP4"});
    s = scan(drive.path(), 8, [] { return true; });
    EXPECT_EQ(s.result.folders, 0);
    EXPECT_TRUE(s.result.shoots.empty());
    EXPECT_EQ(s.reports.size(), 1u);  // only the final report
}

// The walk counts every folder it visits, naming it; a stop ends the walk at
// the next folder and the result holds what was found by then.
TEST(FolderScan, AStopEndsTheWalkAtTheNextFolderWithProgressInOrder) {
    QTemporaryDir drive;
    makeTree(drive.path(), {"A/2025-01-01 One/a.MP4", "B/inner/b.txt", "C/c.txt"});
    WorkLog full;
    const Result all = FolderScan::scan(drive.path(), 8, kScanNow, {}, full.work);
    EXPECT_EQ(all.folders, 5);  // the top, A, B, B/inner, C
    EXPECT_TRUE(full.inOrder());
    EXPECT_EQ(full.work.progress().done, 5);
    EXPECT_EQ(full.names(), (QStringList{"A", "B", "B/inner", "C"}));

    WorkLog stopped;
    stopped.stopAfter(2);
    const Result some = FolderScan::scan(drive.path(), 8, kScanNow, {}, stopped.work);
    EXPECT_EQ(some.folders, 2);
    EXPECT_EQ(scanPaths(some), QStringList{"A/2025-01-01 One"});
    EXPECT_TRUE(stopped.inOrder());
    EXPECT_EQ(stopped.work.progress().done, 2);
}

TEST(FolderScan, WhatCountsAsAProjectFolder) {
    QTemporaryDir drive;
    makeTree(drive.path(), {
                               "Library/2025-01-01 Skipped/a.MP4",       // reserved at the top
                               "Stuff/Library/2025-01-02 Found/a.MP4",  // an ordinary name below
                               ".hidden/2025-01-03 Hidden/a.MP4",
                               "Stuff/2025-01-04 Sidecars/clip.XML",  // no media: walked into
                               "Stuff/2025-01-04 Sidecars/.x.MP4",
                               "Stuff/2025-01-04 Sidecars/sub/x.THM",
                               "Stuff/2025-01-06 Deep/x/y/a.JPG",
                               "Stuff/2025-01-06 Deep/2025-01-07 Nested/a.MP4",  // inside a project: never reported
                               "Stuff/2025-01-08Wedding/a.MP4",
                               "Stuff/2025-01-08Wedding/2025-01-09/a.MP4",
                               "Stuff/250110 Compact/a.MP4",
                               "Stuff/05.31.24 MonthFirst/a.MP4",
                               "Stuff/05.12.24 DayFirst/a.MP4",
                               "Stuff/2024-04-31 Invalid/a.MP4",
                           });
    const Result r = scan(drive.path()).result;
    QStringList found = scanPaths(r);
    found.sort();
    EXPECT_EQ(found, (QStringList{"Stuff/05.12.24 DayFirst", "Stuff/2025-01-06 Deep", "Stuff/2025-01-08Wedding/2025-01-09",
                                  "Stuff/250110 Compact", "Stuff/Library/2025-01-02 Found"}));
    auto shootAt = [&](const QString& path) {
        const auto it = std::find_if(r.shoots.begin(), r.shoots.end(), [&](const auto& s) { return s.path == path; });
        return it == r.shoots.end() ? FolderScan::Shoot{} : *it;
    };
    EXPECT_EQ(shootAt("Stuff/05.12.24 DayFirst").style, DateStyle::ddmmyy);
    EXPECT_EQ(shootAt("Stuff/05.12.24 DayFirst").date, scanDay(2024, 12, 5));
    EXPECT_EQ(shootAt("Stuff/250110 Compact").style, DateStyle::compact);
    EXPECT_TRUE(shootAt("Stuff/250110 Compact").hasName);
    EXPECT_FALSE(shootAt("Stuff/2025-01-08Wedding/2025-01-09").hasName);
}

TEST(FolderScan, DepthLimit) {
    QTemporaryDir drive;
    makeTree(drive.path(), {"a/b/2025-01-01 Direct/x.MP4", "a/c/2025-01-02 Below/sub/x.MP4", "a/b/c/2025-01-03 Too deep/x.MP4"});
    QStringList found = scanPaths(scan(drive.path(), 3).result);
    EXPECT_EQ(found, QStringList{"a/b/2025-01-01 Direct"});
}

TEST(FolderScan, TwoDigitYearsReadTheOtherWayOnlyWhenMorePlausible) {
    QTemporaryDir drive;
    // Day first, A and B lie in 2030 and 2031 (future); read year first, all three lie in the past.
    makeTree(drive.path(), {"01.05.30 A/a.MP4", "02.05.31 B/a.MP4", "03.05.24 C/a.MP4"});
    Result r = scan(drive.path()).result;
    ASSERT_EQ(r.shoots.size(), 3u);
    for (const auto& s : r.shoots) EXPECT_EQ(s.style, DateStyle::yymmdd) << s.path.toStdString();
    EXPECT_EQ(r.shoots[0].date, scanDay(2001, 5, 30));

    QTemporaryDir tie;
    // A reads better year first, B day first (year first it lies in 2031): a tie keeps day first.
    makeTree(tie.path(), {"01.05.30 A/a.MP4", "31.05.24 B/a.MP4"});
    r = scan(tie.path()).result;
    for (const auto& s : r.shoots) EXPECT_EQ(s.style, DateStyle::ddmmyy) << s.path.toStdString();
}

TEST(FolderScan, FindsUndatedProjectsBySharedSubfolders) {
    QTemporaryDir drive;
    makeTree(drive.path(), {"Work/Acme Launch/Video/a.MP4", "Work/Acme Launch/Photos/", "Work/Beta Party/Video/",
                            "Work/Beta Party/Photos/p.JPG", "Work/Gamma Film/Video/FX3/a.MP4", "Work/Gamma Film/Photos/",
                            "Work/Gamma Film/A Cam/", "Work/Empty/Video/", "Work/Empty/Photos/", "Work/Single/Video/a.MP4"});
    const Result r = scan(drive.path()).result;
    // Empty holds no media; Single has only one non-camera subfolder.
    EXPECT_EQ(scanPaths(r), (QStringList{"Work/Acme Launch", "Work/Beta Party", "Work/Gamma Film"}));
    for (const auto& s : r.shoots) {
        EXPECT_FALSE(s.dated);
        EXPECT_TRUE(s.hasName);
    }
    ASSERT_TRUE(r.template_);
    EXPECT_EQ(r.template_->withoutDate, true);
    EXPECT_EQ(r.template_->levels, std::vector<FolderTemplate::Level>{FolderTemplate::Level::fixed("Work")});
    EXPECT_EQ(r.template_->camerasPath(), "Video");
    EXPECT_EQ(r.matching, 3);
    EXPECT_FALSE(r.usePresets);
    EXPECT_EQ(r.cameras, QStringList{"FX3"});

    // Fewer than three such folders: nothing found, and the first (empty) result stays.
    QTemporaryDir few;
    makeTree(few.path(), {"Acme Launch/Video/a.MP4", "Acme Launch/Photos/", "Beta Party/Video/a.MP4", "Beta Party/Photos/"});
    EXPECT_TRUE(scan(few.path()).result.shoots.empty());
}

TEST(FolderScan, LeadingDate) {
    struct Case { const char* name; std::optional<Date> date; };
    const Case cases[] = {
        {"31.05.25 Wedding", scanDay(2025, 5, 31)},  {"2025-05-31_Shoot", scanDay(2025, 5, 31)},
        {"250531 Shoot", scanDay(2025, 5, 31)},      {"05.31.25 Shoot", scanDay(2025, 5, 31)},
        {"31-05-25", scanDay(2025, 5, 31)},          {"2024-05-01Wedding", scanDay(2024, 5, 1)},
        {"Shoot 2025-05-31", std::nullopt},      {"2024-04-31 Shoot", std::nullopt},
        {"2025-05", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(FolderScan::leadingDate(c.name), c.date) << c.name;
    // The scan itself still wants the date set off from the name.
    QTemporaryDir drive;
    makeTree(drive.path(), {"2024-05-01Wedding/A.MP4", "2024-05-02 Party/A.MP4"});
    const auto found = scan(drive.path()).result.shoots;
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, "2024-05-02 Party");
}

// Links are never followed, however they point (at a loop, at "/", at a
// folder elsewhere standing in for a project's own cameras folder), and odd
// names (a line break, 255 bytes, bytes that are no text) neither stop the walk
// nor make up projects: what is learnt is what lies on the drive itself.
TEST(FolderScan, LearnsOnlyWhatLiesOnTheDriveItself) {
    const QString drive = TestVolumes::privateFolder(TestVolumes::drive);  // ext4: any bytes make a name
    ASSERT_FALSE(drive.isEmpty()) << TestVolumes::skipReason(TestVolumes::drive).toStdString();
    QTemporaryDir elsewhere;
    makeTree(elsewhere.path(), {"Outside Cam/a.MP4", "FX3/a.MP4"});
    const QString longName = "2025-01-25 " + QString(255 - 11, u'x');
    QStringList deep{"Deep"};
    for (int i = 0; i < 200; ++i) deep << "d";
    makeTree(drive, {"Acme/2025-01-10 One/Footage/FX3/a.MP4", "Acme/2025-02-10 Two/Footage/FX3/a.MP4",
                     "Acme/2025-03-10 Three/a.MP4", "Acme/2025-01-20 New\nline/a.MP4", "Acme/" + longName + "/a.MP4",
                     "Acme/2025-02-20 File", deep.join(u'/') + "/2025-06-01 Far/a.MP4"});
    // A name that is no text cannot be named again: passed over, never read as another.
    const QByteArray odd = QFile::encodeName(drive) + "/Acme/2025-01-30 \xff";
    ASSERT_EQ(::mkdir(odd.constData(), 0755), 0);
    const int file = ::open((odd + "/a.MP4").constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
    ASSERT_GE(file, 0);
    ::close(file);
    ASSERT_TRUE(QFile::link(elsewhere.path(), drive + "/Acme/2025-04-10 Elsewhere"));
    ASSERT_TRUE(QFile::link("/", drive + "/Acme/2025-05-10 Root"));
    ASSERT_TRUE(QFile::link(".", drive + "/Acme/Loop"));
    ASSERT_TRUE(QFile::link("..", drive + "/Loop up"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), drive + "/Acme/2025-03-10 Three/Footage"));

    const Result r = scan(drive).result;
    QStringList found = scanPaths(r);
    found.sort();
    EXPECT_EQ(found, (QStringList{"Acme/2025-01-10 One", "Acme/2025-01-20 New\nline", "Acme/" + longName,
                                  "Acme/2025-02-10 Two", "Acme/2025-03-10 Three"}));
    ASSERT_TRUE(r.template_);
    EXPECT_EQ(r.template_->camerasPath(), "Footage");
    EXPECT_EQ(r.cameras, QStringList{"FX3"});  // none taken from the folder the link points at
    EXPECT_EQ(r.folders, 1 + 1 + 7);           // the top, Acme, and Deep down to the seventh level
}

// Once a stop is asked, the search for media in a dated folder goes no deeper:
// a dated folder holding a large tree without media does not hold the stop up.
TEST(FolderScan, AStopEndsTheSearchForMediaToo) {
    QTemporaryDir drive;
    makeTree(drive.path(), {"2020-01-01 Archive/a/x/", "2020-01-01 Archive/b/y/", "2020-01-01 Archive/c/z/", "Zeta/w/"});
    std::atomic<bool> stop{false};
    QStringList listedAfterStop;
    ReadOnlyFile::setListingHook([&](const QString& folder) {
        if (stop) listedAfterStop << folder.mid(drive.path().size() + 1);
        if (folder == drive.path() + "/2020-01-01 Archive/a") stop = true;
    });
    const auto unhooked = qScopeGuard([] { ReadOnlyFile::setListingHook({}); });
    const Scan s = scan(drive.path(), 8, [&] { return stop.load(); });
    EXPECT_EQ(listedAfterStop, QStringList{});
    EXPECT_TRUE(s.result.shoots.empty());
    EXPECT_EQ(s.reports.back().reading, "");
}

// A drive pulled out while it is scanned (the mount taken away at once, as the
// desktop does when a drive goes, though a folder is still open on it): what
// was read by then is part of the drive, never its layout, so the scan fails.
// Held at a folder the walk lists before its last, or at the last one (no
// listing fails after it, only the facts of its entries).
TEST(FolderScan, ADriveThatLeavesWhileScannedFailsTheScan) {
    for (const char* heldAt : {"Clients/Acme", "Jobs"}) {
        SCOPED_TRACE(heldAt);
        TestVolumes::Volume v(TestVolumes::Volume::Type::ext4);
        if (!v.ok()) GTEST_SKIP() << v.skipReason();
        const QString drive = v.mountPoint();
        makeTree(drive, scanProject("Clients/Acme/2025-03-03 Promo", {"FX3"}) +
                            scanProject("Clients/Acme/2025-04-10 Launch", {"FX3"}) +
                            scanProject("Clients/Beta/2025-05-20 Wedding", {"FX3"}) +
                            scanProject("Jobs/2024/Gamma/2024-09-01 Film", {"FX3"}) +
                            scanProject("Jobs/2024/Delta/2024-10-01 Gala", {"FX3"}));
        ASSERT_EQ(scan(drive).result.total(), 5);

        bool pulled = false;
        ReadOnlyFile::setListingHook([&](const QString& folder) {
            if (folder != drive + "/" + heldAt || pulled) return;
            QProcess p;
            p.start(QStringLiteral("umount"), {QStringLiteral("-l"), drive});
            pulled = p.waitForFinished(10000) && p.exitCode() == 0;
        });
        const auto unhooked = qScopeGuard([] { ReadOnlyFile::setListingHook({}); });
        try {
            const Result r = scan(drive).result;
            ADD_FAILURE() << "a scan of part of the drive passed as its layout: " << r.total() << " projects";
        } catch (const ReadOnlyFile::ReadError& e) {
            EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::cannotOpen);
            EXPECT_EQ(e.path(), drive);
        }
        EXPECT_TRUE(pulled);
    }
}
