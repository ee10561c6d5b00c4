#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/ComputerFolders.h"
#include "VeskarCore/Drives/WorkingDrive.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"
#include "DrivesTestSupport.h"
#include "Support/ImmutableFlag.h"
#include "Support/Printers.h"
#include "Support/TestVolumes.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <time.h>

#include <cerrno>
#include <cstring>
#include <exception>

#include <array>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A private home and catalog; the roots start empty.
struct FoldersFixture : ::testing::Test {
    QTemporaryDir homeDir;
    QTemporaryDir catalogDir;
    QString oldHome = ComputerFolders::home();
    QString home = *ComputerFolders::resolved(homeDir.path());
    Catalog catalog{catalogDir.path() + "/catalog.sqlite"};

    FoldersFixture() {
        ComputerFolders::setHome(homeDir.path());
        ComputerFolders::load(catalog);
    }
    ~FoldersFixture() override { ComputerFolders::setHome(oldHome); }

    QString make(const QString& relative) {
        const QString p = home + "/" + relative;
        EXPECT_TRUE(QDir().mkpath(p));
        return p;
    }
    ComputerFolders::Root use(const QString& relative) { return ComputerFolders::use(make(relative), catalog, true); }
    QString refusalOfUse(const QString& path, bool confirmed = true) {
        try {
            ComputerFolders::use(path, catalog, confirmed);
        } catch (const NewShoot::ShootError& e) {
            return e.description;
        }
        return "(used)";
    }
};

}  // namespace


namespace {

int64_t coarseClockNs() {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return int64_t(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

}  // namespace

TEST_F(FoldersFixture, UsingAPickedFolderEntersARootAndItsPseudoDrive) {
    const ComputerFolders::Root root = use("Documents/Work/Shoots");
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$")
                    .match(root.id)
                    .hasMatch())
        << root.id.toStdString();
    EXPECT_EQ(root.path, home + "/Documents/Work/Shoots");
    EXPECT_EQ(root.fileID, ReadOnlyFile::info(root.path)->fileID);
    EXPECT_EQ(root.place, ComputerFolders::Place::chosen);
    EXPECT_EQ(ComputerFolders::roots(), std::vector{root});
    EXPECT_EQ(ComputerFolders::rootId(root.id), root);
    EXPECT_EQ(ComputerFolders::rootAt(home + "/Documents/Work/./Shoots/"), root);
    EXPECT_TRUE(ComputerFolders::isComputerFolder(root.id));

    const auto drive = catalog.drive(root.id);
    ASSERT_TRUE(drive);
    EXPECT_EQ(drive->name, "Shoots");
    EXPECT_EQ(drive->role, DriveRole::working);
    EXPECT_TRUE(drive->isComputerFolder());
    EXPECT_EQ(drive->lastMount, root.path);
    EXPECT_EQ(drive->medium, MediumType::ssd);
    EXPECT_GT(drive->capacity, 0);
    EXPECT_EQ(drive->filesTotal, 0);

    const auto stored = catalog.setting("macFolders");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Json::parse(stored->toStdString()), Json(ComputerFolders::roots()));
    EXPECT_FALSE(stored->contains(' ') && stored->contains(": ")) << "compact JSON";

    // A fresh load reads back the same list.
    ComputerFolders::save({}, catalog);
    catalog.setSetting("macFolders", *stored);
    ComputerFolders::load(catalog);
    EXPECT_EQ(ComputerFolders::roots(), std::vector{root});
}

TEST_F(FoldersFixture, PickedFoldersThatCannotBeUsed) {
    use("Work");
    make("Work/Day 1");
    make("Work2");
    make("Clients/Acme");
    use("Clients/Acme/2026");
    EXPECT_EQ(refusalOfUse(home + "/Work2", false), "Not used: the user hasn't confirmed.");
    EXPECT_EQ(refusalOfUse(home + "/Work"), "Veskar already works from Work.");
    EXPECT_EQ(refusalOfUse(home + "/Work/Day 1"), "That's inside Work, which Veskar already works from.");
    EXPECT_EQ(refusalOfUse(home + "/Clients"),
              "2026, which Veskar already works from, is inside that folder. Pick one or the other.");
    EXPECT_EQ(refusalOfUse(make("Downloads")),
              "Veskar can't work from inside Downloads: Sort downloads tidies that folder. Pick a folder somewhere else.");
    EXPECT_EQ(refusalOfUse(home + "/Nowhere"), "Veskar can't find that folder.");
    EXPECT_EQ(ComputerFolders::useProblem(home + "/Work2"), std::nullopt);
    EXPECT_EQ(refusalOfUse(home + "/Work2"), "(used)");
    EXPECT_EQ(ComputerFolders::roots().size(), 3u);
}

TEST_F(FoldersFixture, EnteringAndForgettingRoots) {
    const QString pictures = make("Pictures/Wedding");
    const ComputerFolders::Root first{"A", pictures, ReadOnlyFile::info(pictures)->fileID, ComputerFolders::Place::pictures};
    const ComputerFolders::Root chosen = use("Footage");
    ComputerFolders::registerRoot(first, catalog);
    // Made again at the same path: the new root replaces the old in the list,
    // the old pseudo drive stays in the catalog.
    const ComputerFolders::Root again{"B", pictures, first.fileID, ComputerFolders::Place::pictures};
    ComputerFolders::registerRoot(again, catalog);
    EXPECT_EQ(ComputerFolders::roots(), (std::vector{chosen, again}));
    EXPECT_TRUE(catalog.drive("A"));

    ComputerFolders::forget("A", catalog);  // nothing to remove: saved all the same
    EXPECT_EQ(ComputerFolders::roots().size(), 2u);
    ComputerFolders::forget(chosen.id, catalog);
    EXPECT_EQ(ComputerFolders::roots(), std::vector{again});
    EXPECT_TRUE(catalog.drive(chosen.id));
    ComputerFolders::forget("B", catalog);
    EXPECT_TRUE(ComputerFolders::roots().empty());
    EXPECT_EQ(catalog.setting("macFolders"), std::nullopt) << "an empty list deletes the setting";
}

// A stored list that does not read gives no roots and is never saved over
// blindly. Another version's list is kept and the change refused; text that is
// no list at all is set aside by the next folder taken into use or forgotten,
// under a key of its own, never over a text set aside earlier, and a new list
// started, so the user can go on.
TEST_F(FoldersFixture, StoredListsThatDoNotReadAreSetAsideByTheNextChange) {
    const ComputerFolders::Root footage = use("Footage");
    // A list whose entries this version cannot read (another version's place,
    // a missing field) is kept as stored: the change is refused.
    for (const QString& other : {QString(R"([{"id":"X","path":"/p","fileID":1,"place":"pictures"}])"),
                                 QString(R"([{"id":"X","path":"/p","place":"Chosen"}])")}) {
        SCOPED_TRACE(other.toStdString());
        catalog.setSetting("macFolders", other);
        EXPECT_TRUE(ComputerFolders::load(catalog) != nullptr);
        EXPECT_ANY_THROW(use("Later"));
        EXPECT_ANY_THROW(ComputerFolders::forget(footage.id, catalog));
        EXPECT_EQ(catalog.setting("macFolders"), other) << "another version's list stays";
        EXPECT_EQ(catalog.setting("macFolders.unreadable"), std::nullopt);
    }
    // Text that is no list at all is set aside for a new one.
    const QStringList unreadable{"not json", R"({"id":"X"})"};
    const auto asideKey = [](qsizetype i) {
        return i == 0 ? QString("macFolders.unreadable") : QString("macFolders.unreadable.%1").arg(i + 1);
    };
    for (qsizetype i = 0; i < unreadable.size(); ++i) {
        const QString& bad = unreadable[i];
        SCOPED_TRACE(bad.toStdString());
        catalog.setSetting("macFolders", bad);
        EXPECT_TRUE(ComputerFolders::load(catalog) != nullptr);
        EXPECT_TRUE(ComputerFolders::roots().empty());
        EXPECT_FALSE(ComputerFolders::listRead());
        EXPECT_ANY_THROW(ComputerFolders::save({}, catalog));
        EXPECT_EQ(catalog.setting("macFolders"), bad) << "the stored text stays";

        const ComputerFolders::Root later = use("Later");
        EXPECT_TRUE(ComputerFolders::listRead());
        EXPECT_EQ(ComputerFolders::roots(), std::vector{later});
        EXPECT_EQ(Json::parse(catalog.setting("macFolders")->toStdString()), Json(ComputerFolders::roots()));
        EXPECT_EQ(catalog.setting(asideKey(i)), bad);
    }
    for (qsizetype i = 0; i < unreadable.size(); ++i) EXPECT_EQ(catalog.setting(asideKey(i)), unreadable[i]);

    // Forgetting sets it aside too; a text already set aside is not kept twice.
    catalog.setSetting("macFolders", unreadable[1]);
    EXPECT_TRUE(ComputerFolders::load(catalog) != nullptr);
    ComputerFolders::forget(footage.id, catalog);
    EXPECT_TRUE(ComputerFolders::listRead());
    EXPECT_EQ(catalog.setting("macFolders"), std::nullopt);
    EXPECT_EQ(catalog.setting(asideKey(unreadable.size())), std::nullopt);
    EXPECT_EQ(catalog.setting(asideKey(1)), unreadable[1]);
}

// A catalog that fails the read of the list: the error is the catalog's, and
// the list it holds is kept. A folder taken into use or forgotten once the
// catalog reads again changes that list, never the empty one the failure left.
TEST_F(FoldersFixture, AFailedCatalogReadLosesNoFolder) {
    const ComputerFolders::Root footage = use("Footage");
    const ComputerFolders::Root shoots = use("Shoots");
    // An empty list is stored as no setting.
    const auto stored = [&] { return Json::parse(catalog.setting("macFolders").value_or("[]").toStdString()); };
    const auto failedRead = [&] {
        const Json before = stored();
        catalog.exec("ALTER TABLE settings RENAME TO settings_aside");
        const std::exception_ptr failure = ComputerFolders::load(catalog);
        EXPECT_THROW(ComputerFolders::use(make("Refused"), catalog, true), Catalog::CatalogError);
        EXPECT_THROW(ComputerFolders::forget(footage.id, catalog), Catalog::CatalogError);
        catalog.exec("ALTER TABLE settings_aside RENAME TO settings");
        ASSERT_TRUE(failure != nullptr);
        EXPECT_THROW(std::rethrow_exception(failure), Catalog::CatalogError);
        EXPECT_TRUE(ComputerFolders::roots().empty());
        EXPECT_THROW(ComputerFolders::save({}, catalog), Catalog::CatalogError) << "nothing saved over an unread list";
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(catalog.setting("macFolders.unreadable"), std::nullopt) << "a list the catalog holds is no text to set aside";
    };

    failedRead();
    const ComputerFolders::Root later = use("Later");
    EXPECT_EQ(ComputerFolders::roots(), (std::vector{footage, shoots, later}));
    EXPECT_EQ(stored(), Json(ComputerFolders::roots()));

    failedRead();
    ComputerFolders::forget(shoots.id, catalog);
    EXPECT_EQ(ComputerFolders::roots(), (std::vector{footage, later}));
    EXPECT_EQ(stored(), Json(ComputerFolders::roots()));
}

// A root's drive forgotten leaves the catalog and the list together, or
// neither: whatever fails (the list's store after the record went, the COMMIT,
// another version's list), the record, the stored list and the roots stay.
TEST_F(FoldersFixture, ForgettingARootsDriveTakesBothOrNeither) {
    const ComputerFolders::Root footage = use("Footage");
    const ComputerFolders::Root shoots = use("Shoots");
    const std::optional<QString> stored = catalog.setting("macFolders");
    // A record of the drive's whose reference is checked only at COMMIT.
    catalog.exec("CREATE TABLE pins(drive TEXT REFERENCES drives(uuid) DEFERRABLE INITIALLY DEFERRED)");
    const struct {
        const char* name;
        QString refusal;  // set up before, undone after
        QString undo;
    } cases[] = {
        {"the list's store refused",
         "CREATE TRIGGER list_stays BEFORE UPDATE ON settings WHEN OLD.key = 'macFolders' "
         "BEGIN SELECT RAISE(ABORT, 'the list stays'); END",
         "DROP TRIGGER list_stays"},
        {"the COMMIT refused", QString("INSERT INTO pins VALUES('%1')").arg(footage.id), "DELETE FROM pins"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        catalog.exec(c.refusal);
        EXPECT_THROW(ComputerFolders::forgetDrive(footage.id, catalog), Catalog::CatalogError);
        catalog.exec(c.undo);
        EXPECT_TRUE(catalog.drive(footage.id));
        EXPECT_EQ(catalog.setting("macFolders"), stored);
        EXPECT_EQ(ComputerFolders::roots(), (std::vector{footage, shoots}));
    }

    const QString other(R"([{"id":"X","path":"/p","fileID":1,"place":"pictures"}])");
    catalog.setSetting("macFolders", other);
    EXPECT_TRUE(ComputerFolders::load(catalog) != nullptr);
    EXPECT_ANY_THROW(ComputerFolders::forgetDrive(footage.id, catalog));
    EXPECT_TRUE(catalog.drive(footage.id)) << "another version's list";
    EXPECT_EQ(catalog.setting("macFolders"), other);

    catalog.setSetting("macFolders", *stored);
    ComputerFolders::load(catalog);
    ComputerFolders::forgetDrive(footage.id, catalog);
    EXPECT_FALSE(catalog.drive(footage.id));
    EXPECT_EQ(ComputerFolders::roots(), std::vector{shoots});
    EXPECT_EQ(Json::parse(catalog.setting("macFolders")->toStdString()), Json(ComputerFolders::roots()));
    EXPECT_TRUE(catalog.drive(shoots.id));
}

namespace {

// Runs both on threads of their own while this thread holds the catalog, and
// lets the catalog go once both wait for it; what each threw, if anything.
std::array<std::exception_ptr, 2> atOnce(Catalog& catalog, const std::function<void()>& a,
                                         const std::function<void()>& b) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::set<std::thread::id> waiting;
    catalog.setWaitingHook([&] {
        const std::lock_guard lock(mutex);
        waiting.insert(std::this_thread::get_id());
        arrived.notify_all();
    });
    std::array<std::exception_ptr, 2> errors;
    std::vector<std::thread> threads;
    bool bothWaited = false;
    catalog.transaction([&] {
        for (std::size_t i = 0; i < 2; ++i) {
            threads.emplace_back([&, i] {
                try {
                    (i == 0 ? a : b)();
                } catch (...) {
                    errors[i] = std::current_exception();
                }
            });
        }
        std::unique_lock lock(mutex);
        bothWaited = arrived.wait_for(lock, std::chrono::seconds(30), [&] { return waiting.size() == 2; });
    });
    for (std::thread& t : threads) t.join();
    catalog.setWaitingHook({});
    EXPECT_TRUE(bothWaited) << "the two changes did not both wait for the catalog";
    return errors;
}

}  // namespace

// Changes made at once from two threads, each started before the other stored
// its list: neither is lost, and a folder picked is weighed against the roots
// the other change left.
TEST_F(FoldersFixture, ChangesMadeAtOnceAreAllKept) {
    const QString pictures = make("Pictures/Wedding");
    const ComputerFolders::Root made{"P", pictures, ReadOnlyFile::info(pictures)->fileID,
                                     ComputerFolders::Place::pictures};
    const ComputerFolders::Root footage = use("Footage");
    const auto stored = [&] { return Json::parse(catalog.setting("macFolders").value_or("[]").toStdString()); };

    const auto errors = atOnce(
        catalog, [&] { ComputerFolders::registerRoot(made, catalog); },
        [&] { ComputerFolders::forget(footage.id, catalog); });
    EXPECT_FALSE(errors[0] || errors[1]);
    EXPECT_EQ(ComputerFolders::roots(), std::vector{made});
    EXPECT_EQ(stored(), Json(ComputerFolders::roots()));

    // One folder inside the other: whichever comes second is refused.
    const QString work = make("Work");
    const QString day = make("Work/Day 1");
    const auto picked = atOnce(
        catalog, [&] { ComputerFolders::use(work, catalog, true); },
        [&] { ComputerFolders::use(day, catalog, true); });
    ASSERT_TRUE(bool(picked[0]) != bool(picked[1])) << "both taken into use, or neither";
    EXPECT_THROW(std::rethrow_exception(picked[0] ? picked[0] : picked[1]), NewShoot::ShootError);
    const QString kept = picked[0] ? day : work;
    const std::vector<ComputerFolders::Root> roots = ComputerFolders::roots();
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_EQ(roots[1].path, kept);
    EXPECT_EQ(stored(), Json(roots));
    EXPECT_EQ(catalog.drives().size(), 3u) << "the folder refused left a pseudo drive";
}

// A root's pseudo drive is written with the list: a record the catalog
// refuses leaves no root listed without one.
TEST_F(FoldersFixture, ARootWhoseDriveRecordIsRefusedIsNotEntered) {
    const ComputerFolders::Root footage = use("Footage");
    const std::optional<QString> stored = catalog.setting("macFolders");
    catalog.exec("CREATE TRIGGER no_drives BEFORE INSERT ON drives BEGIN SELECT RAISE(ABORT, 'no drives'); END");
    const QString pictures = make("Pictures/Wedding");
    const ComputerFolders::Root made{"P", pictures, ReadOnlyFile::info(pictures)->fileID,
                                     ComputerFolders::Place::pictures};
    EXPECT_THROW(ComputerFolders::registerRoot(made, catalog), Catalog::CatalogError);
    EXPECT_THROW(ComputerFolders::use(make("Shoots"), catalog, true), Catalog::CatalogError);
    catalog.exec("DROP TRIGGER no_drives");
    EXPECT_EQ(catalog.setting("macFolders"), stored);
    EXPECT_EQ(ComputerFolders::roots(), std::vector{footage});
    EXPECT_EQ(catalog.drives().size(), 1u);
}

// Whoever hears the catalog's change of a root's drive (on the writing
// thread, once the catalog is let go) finds the roots already changed, and a
// change made from there waits for nothing the first one still holds.
TEST_F(FoldersFixture, TheRootsAreChangedWhenTheCatalogTellsTheChange) {
    std::vector<std::vector<ComputerFolders::Root>> heard;
    std::function<void()> fromTheSlot;
    const QMetaObject::Connection told = QObject::connect(
        &catalog.watch(), &CatalogWatch::changed, &catalog.watch(),
        [&](const QString&, CatalogChanges) {
            heard.push_back(ComputerFolders::roots());
            if (auto then = std::exchange(fromTheSlot, {})) then();
        },
        Qt::DirectConnection);
    const ComputerFolders::Root footage = use("Footage");
    ASSERT_FALSE(heard.empty());
    EXPECT_EQ(heard.back(), std::vector{footage});

    const ComputerFolders::Root shoots = use("Shoots");
    std::thread other;
    fromTheSlot = [&] {
        // Another thread's change while this one is still telling its own.
        std::promise<void> done;
        std::future<void> ended = done.get_future();
        other = std::thread([&, done = std::move(done)]() mutable {
            ComputerFolders::forget(shoots.id, catalog);
            done.set_value();
        });
        if (ended.wait_for(std::chrono::seconds(30)) != std::future_status::ready)
            ADD_FAILURE() << "a change waited for one still being told";
    };
    ComputerFolders::forgetDrive(footage.id, catalog);
    ASSERT_TRUE(other.joinable());
    other.join();  // a change held behind this one ends once this one has
    EXPECT_EQ(heard.back(), std::vector{shoots}) << "heard before the roots were changed";
    EXPECT_EQ(ComputerFolders::roots(), std::vector<ComputerFolders::Root>{});
    QObject::disconnect(told);
}

TEST(ComputerFolderSpace, FreeSpaceKeepsTheReserve) {
    constexpr int64_t GB = 1'000'000'000;
    EXPECT_EQ(ComputerFolders::reserve(), 20 * GB);
    EXPECT_EQ(ComputerFolders::freeSpace(15 * GB, 20 * GB), 0);
    EXPECT_EQ(ComputerFolders::freeSpace(20 * GB, 20 * GB), 0);
    EXPECT_EQ(ComputerFolders::freeSpace(120 * GB, 20 * GB), 100 * GB);
}

TEST_F(FoldersFixture, VolumeFactsOfARootLastAsLongAsItsFolder) {
    const ComputerFolders::Root root = use("Documents/Shoots");
    const QString pictures = make("Pictures/Wedding");
    const ComputerFolders::Root made{"P", pictures, ReadOnlyFile::info(pictures)->fileID, ComputerFolders::Place::pictures};
    ComputerFolders::registerRoot(made, catalog);
    ComputerFolders::setReserve(0);

    // Asked through the volume facts of its path, written any way.
    const ReadOnlyFile::VolumeInfo facts = ReadOnlyFile::volumeInfo(home + "/Documents/./Shoots/");
    EXPECT_EQ(facts.mountPoint, root.path);
    EXPECT_EQ(facts.uuid, root.id);
    EXPECT_EQ(facts.name, "Shoots");
    EXPECT_EQ(facts.fileSystem, "Mac folder");
    EXPECT_GT(facts.capacity, 0);
    EXPECT_GT(facts.free, 0);
    EXPECT_TRUE(facts.isInternal && facts.isLocal && !facts.isRemovable);
    EXPECT_EQ(ReadOnlyFile::volumeInfo(pictures).uuid, "P");
    ComputerFolders::setReserve(facts.capacity.value_or(0));
    EXPECT_EQ(ComputerFolders::volumeInfo(root).free, 0);
    ComputerFolders::setReserve(ComputerFolders::defaultReserve);

    const auto notAVolume = [](const QString& path) {
        try {
            ReadOnlyFile::volumeInfo(path);
        } catch (const ReadOnlyFile::ReadError& e) {
            return e.kind() == ReadOnlyFile::ReadError::Kind::notAVolume && e.path() == path;
        }
        return false;
    };
    // Replaced by a new folder of the same name: the path exists, the folder is
    // another (the old one is kept meanwhile, so the new one gets another inode).
    ASSERT_TRUE(QDir().rename(root.path, home + "/Documents/Old"));
    make("Documents/Shoots");
    EXPECT_TRUE(notAVolume(root.path));
    // Moved away.
    ASSERT_TRUE(QDir().rename(pictures, home + "/Wedding"));
    EXPECT_TRUE(notAVolume(pictures));
}

// A folder deleted and made again can get its old inode back; its birth time
// still tells it from the folder that was entered. Home is a private ext4
// volume here, a file system that keeps birth times and hands inodes out again.
TEST(ComputerFolderIdentity, AFolderMadeAgainIsNotTheOneEntered) {
    TestVolumes::Volume disk(TestVolumes::Volume::Type::ext4);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason().toStdString();
    QTemporaryDir catalogDir;
    Catalog catalog(catalogDir.filePath("catalog.sqlite"));
    ComputerFolders::setHome(disk.mountPoint());
    ComputerFolders::load(catalog);
    const QString path = *ComputerFolders::resolved(disk.mountPoint()) + "/Documents/Shoots";
    ASSERT_TRUE(QDir().mkpath(path));
    const ComputerFolders::Root root = ComputerFolders::use(path, catalog, true);
    const auto facts = ReadOnlyFile::info(root.path);
    ASSERT_TRUE(facts);
    ASSERT_NE(facts->birthNs, 0) << "ext4 keeps birth times";
    EXPECT_EQ(root.fileBirthNs, facts->birthNs);
    EXPECT_EQ(ReadOnlyFile::volumeInfo(root.path).uuid, root.id);
    ComputerFolders::load(catalog);  // stored with it, read back with it
    EXPECT_EQ(ComputerFolders::rootId(root.id), root);

    bool sameInode = false;
    for (int i = 0; i < 50 && !sameInode; ++i) {
        ASSERT_TRUE(QDir().rmdir(root.path));
        // Birth times come from the kernel's coarse clock: once it has passed the
        // first folder's, the folder made again is born later.
        for (int tick = 0; tick < 10000 && coarseClockNs() <= root.fileBirthNs; ++tick)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(QDir().mkdir(root.path));
        sameInode = ReadOnlyFile::info(root.path)->fileID == root.fileID;
    }
    if (!sameInode) GTEST_SKIP() << "the file system gave the new folder another inode every time";
    try {
        ReadOnlyFile::volumeInfo(root.path);
        ADD_FAILURE() << "the new folder was taken for the one entered";
    } catch (const ReadOnlyFile::ReadError& e) {
        EXPECT_EQ(e.kind(), ReadOnlyFile::ReadError::Kind::notAVolume);
    }
    // A root stored before birth times were kept is told by its inode alone.
    ComputerFolders::Root older = root;
    older.fileBirthNs = 0;
    EXPECT_EQ(ComputerFolders::volumeInfo(older).uuid, root.id);
}

// A folder Veskar cannot write in is refused when it is picked, with the
// reason: one it may not change (an immutable folder stops even root), one on
// a disk mounted read-only. A folder taken into use before its disk went
// read-only is no copy target then, and says why. Home is a private ext4
// volume here.
TEST(ComputerFolderWriting, AFolderVeskarCannotWriteInIsToldAsSuch) {
    TestVolumes::Volume disk(TestVolumes::Volume::Type::ext4);
    if (!disk.ok()) GTEST_SKIP() << disk.skipReason().toStdString();
    QTemporaryDir catalogDir;
    Catalog catalog(catalogDir.filePath("catalog.sqlite"));
    const QString oldHome = ComputerFolders::home();
    ComputerFolders::setHome(disk.mountPoint());
    ComputerFolders::load(catalog);
    const QString home = *ComputerFolders::resolved(disk.mountPoint());
    for (const char* folder : {"Documents/Locked", "Documents/Shoots", "Documents/Later"})
        ASSERT_TRUE(QDir().mkpath(home + "/" + folder));
    const auto refusal = [&](const QString& path) {
        try {
            ComputerFolders::use(path, catalog, true);
        } catch (const NewShoot::ShootError& e) {
            return e.description;
        }
        return QString("(used)");
    };

    const QString locked = home + "/Documents/Locked";
    ASSERT_TRUE(ImmutableFlag::set(locked, true)) << std::strerror(errno);
    const QString lockedRefusal = refusal(locked);
    const auto lockedProblem = ComputerFolders::useProblem(locked);
    ASSERT_TRUE(ImmutableFlag::set(locked, false)) << std::strerror(errno);
    EXPECT_EQ(lockedRefusal,
              "Veskar can't write to that folder, so nothing can be copied there. Pick a folder you can change.");
    ASSERT_TRUE(lockedProblem);
    EXPECT_EQ(lockedProblem->kind, ComputerFolders::ProblemKind::notWritable);

    const ComputerFolders::Root root = ComputerFolders::use(home + "/Documents/Shoots", catalog, true);
    EXPECT_TRUE(WorkingDrive::isWritable(root.id, root.path, catalog));
    ASSERT_EQ(::mount(nullptr, QFile::encodeName(disk.mountPoint()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                      nullptr),
              0)
        << std::strerror(errno);
    EXPECT_EQ(refusal(home + "/Documents/Later"),
              "Veskar can't write to that folder: its disk is mounted read-only, so nothing can be copied there. Pick "
              "another folder.");
    EXPECT_EQ(ComputerFolders::useProblem(home + "/Documents/Later")->kind, ComputerFolders::ProblemKind::readOnly);
    EXPECT_EQ(ComputerFolders::roots(), std::vector{root}) << "nothing refused was taken into use";

    EXPECT_TRUE(ReadOnlyFile::volumeInfo(root.path).isReadOnly);
    EXPECT_FALSE(WorkingDrive::isWritable(root.id, root.path, catalog));
    const WorkingDrive::Refusal why = WorkingDrive::refusal(root.id, root.name(), root.path, catalog);
    EXPECT_EQ(why.kind, WorkingDrive::RefusalKind::readOnly);
    EXPECT_EQ(why.sentence, "Veskar can't write to Shoots: it's mounted read-only, so nothing can be copied there.");
    ComputerFolders::setHome(oldHome);
}
