#include "HoldBeforeItem.h"
#include "PoolTaken.h"
#include "SortFixture.h"
#include "VeskarModel/Sorting/DownloadsWatch.h"

#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Shoots/ShootDays.h"
#include "VeskarModel/Messages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <atomic>
#include <ctime>
#include <memory>

// Watching a real Downloads folder while the model runs, the prompt that
// offers what has finished there, and opening the sort's two folders side by
// side. Real files, a real working drive, the real watcher; the shell's
// prompt and window hooks record what they are asked.

namespace {

using SortDownloads::Kind;

QStringList namesOf(const std::optional<std::vector<SortDownloads::Download>>& list) {
    QStringList out;
    if (list)
        for (const auto& d : *list) out << d.name;
    return out;
}

class DownloadsWatchTest : public SortFixture {
protected:
    // A model watching the test Downloads, with one working drive and one project
    // unless `withDrive` is false, and its prompt hooks recorded; a drive of
    // `mebibytes` (160 leaves room for a copy and its spare), on the model's
    // `clock` when one is given.
    AppModel& watching(bool withDrive = true, int mebibytes = 64, std::function<Date()> clock = {}) {
        if (withDrive) {
            work = workingDrive("FAKE-WORK", mebibytes);
            EXPECT_FALSE(work.isEmpty());
            shoot = project(day(2025, 6, 1), "Launch");
        }
        AppModel& m = startSorting(std::move(clock));
        m.hooks().windows.showSortPrompt = [this] { ++shown; };
        m.hooks().windows.hideSortPrompt = [this](bool opened) { hidden << opened; };
        m.hooks().windows.showSort = [this] { ++windows; };
        m.downloadsWatch().start();
        EXPECT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        EXPECT_TRUE(m.downloadsWatch().watching());
        return m;
    }
    // A look at the folder as it is now, after the watcher's own looks: what
    // it leaves unoffered no later look at the same files offers either.
    static void quiet(AppModel& m) {
        EXPECT_TRUE(finished(m.downloadsWatch().changed(Date::now()), 10000));
        EXPECT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        EXPECT_TRUE(drained());
    }

    QString work, shoot;
    int shown = 0, windows = 0;
    QList<bool> hidden;
};

SortDownloads::Download dl(const QString& name, Kind kind, std::optional<QString> site = std::nullopt) {
    SortDownloads::Download d;
    d.path = "/home/u/Downloads/" + name;
    d.name = name;
    d.kind = kind;
    d.site = std::move(site);
    return d;
}

}  // namespace

// What was there before is never offered; a finished file is offered at once,
// a fresh one after the second look; a browser's unfinished download only
// once it has its final name; a file in a sub-folder wakes nothing; arrivals
// while the prompt shows join it.
TEST_F(DownloadsWatchTest, OffersWhatFinishesAfterWatchingBegan) {
    download("before.wav", "old bytes");
    AppModel& m = watching();
    quiet(m);
    EXPECT_FALSE(m.downloadsWatch().prompt());
    EXPECT_EQ(shown, 0);

    download("song.wav", "RIFF song");
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }));
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{"song.wav"});
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(m.downloadsWatch().promptText());
    EXPECT_EQ(m.downloadsWatch().promptText()->title, "New track");

    // Written just now: too young at the first look, offered by the second.
    download("fresh.cube", "LUT_3D_SIZE 2", 0);
    ASSERT_TRUE(runUntil([&] { return namesOf(m.downloadsWatch().prompt()).contains("fresh.cube"); }));
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), (QStringList{"song.wav", "fresh.cube"}));
    EXPECT_EQ(m.downloadsWatch().promptText()->title, "2 new downloads");
    EXPECT_EQ(m.downloadsWatch().promptText()->names, "song.wav, fresh.cube");
    m.downloadsWatch().notNow();
    EXPECT_EQ(hidden, QList<bool>{false});

    // A browser's download: an empty file beside its .part, then the bytes under the final name.
    download("clip.mp4", "");
    download("clip.mp4.part", "half a clip");
    download("reel.mov.crdownload", "half a reel");
    quiet(m);
    EXPECT_FALSE(m.downloadsWatch().prompt());
    ASSERT_TRUE(QFile::remove(downloads() + "/clip.mp4"));
    ASSERT_TRUE(QFile::rename(downloads() + "/clip.mp4.part", downloads() + "/clip.mp4"));
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }));
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{"clip.mp4"});
    ASSERT_TRUE(QFile::rename(downloads() + "/reel.mov.crdownload", downloads() + "/reel.mov"));
    ASSERT_TRUE(runUntil([&] { return namesOf(m.downloadsWatch().prompt()).contains("reel.mov"); }));
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), (QStringList{"clip.mp4", "reel.mov"}));
    m.downloadsWatch().notNow();

    // Offered once: touching it again brings nothing back; nor does a file in a sub-folder.
    download("song.wav", "RIFF song, again");
    download("inside.wav", "deeper", 60, downloads() + "/Album");
    quiet(m);
    EXPECT_FALSE(m.downloadsWatch().prompt());
    EXPECT_EQ(shown, 4);
}

// A file dated ahead of the clock (unpacked from an archive made where the
// day is further on, say) was not written a moment ago: it is offered at once,
// not looked at again and again until its date has come.
TEST_F(DownloadsWatchTest, AFileDatedAheadOfTheClockIsOfferedAtOnce) {
    AppModel& m = watching();
    quiet(m);
    download("pack.cube", "LUT_3D_SIZE 2", -3 * 3600);
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }, 10000));
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{"pack.cube"});
}

// A Downloads folder removed and made again while the program runs is found
// and watched again, whether the watch saw it gone first or only the new
// folder in its place; what comes into it is offered as before.
TEST_F(DownloadsWatchTest, AFolderRemovedAndMadeAgainIsWatchedAgain) {
    AppModel& m = watching();
    ASSERT_TRUE(QDir(downloads()).removeRecursively());
    quiet(m);  // the folder seen gone
    ASSERT_TRUE(QDir().mkpath(downloads()));
    download("song.wav", "RIFF song");
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }, 10000))
        << "a folder made again after it was seen gone is not watched";
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{"song.wav"});
    m.downloadsWatch().notNow();

    // Removed and made again between two looks: the look finds another folder there.
    ASSERT_TRUE(QDir(downloads()).removeRecursively());
    ASSERT_TRUE(QDir().mkpath(downloads()));
    quiet(m);
    download("take.wav", "RIFF take");
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }, 10000))
        << "the folder in the old one's place is not watched";
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{"take.wav"});
    EXPECT_TRUE(m.downloadsWatch().watching());
}

// With the prompt switched off or no working drive, a download is marked as
// known and never offered, then or later.
TEST_F(DownloadsWatchTest, NothingIsOfferedWithThePromptOffOrNoDrive) {
    AppModel& m = watching(false);
    download("nodrive.wav", "bytes");
    quiet(m);
    EXPECT_FALSE(m.downloadsWatch().prompt());

    m.sortSettings().setPopsUp(false);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_EQ(m.catalog().setting("sort.popup"), "off");
    EXPECT_FALSE(m.sortSettings().popsUp());
    download("off.wav", "bytes");
    quiet(m);
    EXPECT_FALSE(m.downloadsWatch().prompt());
    m.sortSettings().setPopsUp(true);
    EXPECT_TRUE(finished(m.idle()));  // stored off the GUI thread
    EXPECT_FALSE(m.catalog().setting("sort.popup").has_value());

    // A new look later still offers neither (no drive yet: nothing is offered at all).
    ASSERT_TRUE(finished(m.downloadsWatch().changed(Date::now()), 10000));
    EXPECT_FALSE(m.downloadsWatch().prompt());
    EXPECT_EQ(shown, 0);

    m.downloadsWatch().stop();
    EXPECT_FALSE(m.downloadsWatch().watching());
}

// A file that arrives once watching has begun is new, also when it lands in
// Downloads while the baseline is still being read (the reading waits behind
// the drives' reads at launch): here it is moved in, with its old time, just
// as the folder is listed, while a file made just before the start is not.
// The file system stamps changes by a coarser clock than the program's, up to
// a tick behind it: with the model's clock set well ahead of the files' or
// behind them, the two files still part the same way.
TEST_F(DownloadsWatchTest, AFileArrivingWhileTheBaselineIsReadIsOffered) {
    const auto skew = std::make_shared<std::atomic<double>>(0);
    AppModel& m = watching(true, 64, [skew] { return Date::now().addingSeconds(skew->load()); });
    const QString folder = downloads();
    for (const double ahead : {0.0, 2.0, -2.0}) {
        SCOPED_TRACE(ahead);
        *skew = ahead;
        m.downloadsWatch().stop();
        const QString name = QStringLiteral("moved%1.wav").arg(ahead);
        const QString moved = space.path() + "/" + name;
        download(name, "RIFF moved in", 600, space.path());
        download(QStringLiteral("before%1.wav").arg(ahead), "made just before");
        std::atomic<bool> arrived{false};
        ReadOnlyFile::setListingHook([&, folder, moved, name](const QString& listed) {
            if (listed == folder && !arrived.exchange(true)) QFile::rename(moved, folder + "/" + name);
        });
        const auto unhooked = qScopeGuard([] { ReadOnlyFile::setListingHook({}); });
        m.downloadsWatch().start();
        ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
        ASSERT_TRUE(arrived.load());
        ASSERT_TRUE(QFile::exists(folder + "/" + name));
        quiet(m);
        EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{name});
        m.downloadsWatch().notNow();
    }
}

// A file that finishes while the start still waits its turn behind the other
// reads (the drives', at launch) came once watching had begun: it is offered.
TEST_F(DownloadsWatchTest, AFileFinishingWhileTheStartWaitsIsOffered) {
    AppModel& m = watching();
    m.downloadsWatch().stop();
    {
        const PoolTaken reads(m.pool(AppModel::Pool::utility));
        m.downloadsWatch().start();
        // Once the file system's clock has passed the start, the file is
        // stamped after it as surely as it is written after it.
        timespec asked{}, now{};
        ::clock_gettime(CLOCK_REALTIME, &asked);
        do {
            ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
        } while (now.tv_sec < asked.tv_sec || (now.tv_sec == asked.tv_sec && now.tv_nsec <= asked.tv_nsec));
        download("late.wav", "RIFF late");
        EXPECT_FALSE(m.downloadsWatch().settled().isFinished());
    }
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    quiet(m);
    EXPECT_EQ(namesOf(m.downloadsWatch().prompt()), QStringList{"late.wav"});
}

// A look already on its way when the watch stops lands nowhere, and no look
// is asked for after: checks switched off right after a download finished
// bring back no prompt.
TEST_F(DownloadsWatchTest, ALookUnderWayWhenTheWatchStopsOffersNothing) {
    AppModel& m = watching();
    download("late.wav", "RIFF late");
    const Tasks::Task look = m.downloadsWatch().changed(Date::now());
    m.downloadsWatch().changed(Date::now());  // a second change while the first look runs
    m.downloadsWatch().stop();
    m.downloadsWatch().notNow();
    ASSERT_TRUE(finished(look, 10000));
    ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
    ASSERT_TRUE(drained());
    EXPECT_FALSE(m.downloadsWatch().prompt());
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(m.downloadsWatch().watching());
}

// The prompt hides itself after its time unless the pointer rests on it;
// leaving starts the shorter timer again; a new offer restarts it.
TEST_F(DownloadsWatchTest, HoverHoldsThePromptAndLeavingRestartsItsTimer) {
    AppModel& m = watching();
    m.sortSettings().setPromptSeconds(0.3);
    download("a.wav", "a");
    ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }));
    m.downloadsWatch().hover(true);
    EXPECT_TRUE(m.downloadsWatch().hovering());
    EXPECT_FALSE(m.downloadsWatch().timerRunning()) << "the hover holds the prompt's timer";
    m.downloadsWatch().expired();  // as a time-out that was already on its way
    EXPECT_TRUE(m.downloadsWatch().prompt());
    EXPECT_TRUE(hidden.isEmpty());
    m.downloadsWatch().hover(false);
    ASSERT_TRUE(runUntil([&] { return !m.downloadsWatch().prompt().has_value(); }));
    EXPECT_EQ(hidden, QList<bool>{false});

    // Expiring while hovered does nothing; without a prompt, arming starts no timer.
    m.downloadsWatch().arm(10);
    EXPECT_FALSE(m.downloadsWatch().timerRunning());
    m.downloadsWatch().expired();
    EXPECT_EQ(hidden.size(), 1);
}

// A yes opens the window on Downloads with exactly the offered files that are
// still there ticked; opening the window while the prompt shows is the same yes.
TEST_F(DownloadsWatchTest, YesTicksTheOfferedFilesStillThere) {
    download("older.wav", "old");
    AppModel& m = watching();
    const QString kept = download("one.wav", "one");
    const QString gone = download("two.wav", "two");
    ASSERT_TRUE(runUntil([&] { return namesOf(m.downloadsWatch().prompt()).size() == 2; }));
    ASSERT_TRUE(QFile::remove(gone));

    for (bool byOpening : {false, true}) {
        SCOPED_TRACE(byOpening ? "openSort" : "sortPromptYes");
        if (byOpening) {
            // Offer it again, by hand, as a new look would.
            ASSERT_TRUE(QFile::remove(kept));
            download("one.wav", "one");
            m.sorting().close();
            m.downloadsWatch().start();
            ASSERT_TRUE(finished(m.downloadsWatch().settled(), 10000));
            download("three.wav", "three");
            ASSERT_TRUE(runUntil([&] { return m.downloadsWatch().prompt().has_value(); }));
            m.openSort();
        } else {
            m.downloadsWatch().yes();
        }
        EXPECT_FALSE(m.downloadsWatch().prompt());
        EXPECT_EQ(hidden.back(), true);
        ASSERT_TRUE(settled(m));
        ASSERT_TRUE(m.sorting().state());
        EXPECT_EQ(m.sorting().state()->source, SortDownloads::Source::downloads);
        const QSet<QString> expected =
            byOpening ? QSet<QString>{downloads() + "/three.wav"} : QSet<QString>{kept};
        EXPECT_EQ(m.sorting().state()->picked, expected);
        EXPECT_EQ(m.sorting().state()->drive, work);
    }
    EXPECT_EQ(windows, 2);
}

// With the sort window open on Downloads and picking, a new download joins its
// list unticked (one of another kind lists every kind) and the ticks stay;
// while a copy runs or the window lists Desktop, new downloads change nothing
// there and raise no prompt; "Sort more" lists what came meanwhile.
TEST_F(DownloadsWatchTest, NewDownloadsJoinAnOpenWindowOnlyWhilePickingFromDownloads) {
    const QString song = download("song.wav", "RIFF song");
    AppModel& m = watching(true, 160);
    auto listed = [&] { return m.sorting().state() ? namesOf(m.sorting().state()->downloads) : QStringList(); };
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().toggle(song);

    download("brief.pdf", "a pdf");
    ASSERT_TRUE(runUntil([&] { return listed().contains("brief.pdf"); }));
    ASSERT_TRUE(settled(m));
    EXPECT_TRUE(m.sorting().state()->everything);
    EXPECT_EQ(m.sorting().state()->picked, QSet<QString>{song});

    {
        HoldBeforeItem hold(0);
        const VerifiedCopy::Seam::Install installed(hold);
        m.sorting().copy(false);
        ASSERT_TRUE(runUntil([&] { return hold.held.load(); }, 30000)) << "the copy never started";
        download("during.wav", "RIFF during");
        quiet(m);
        ASSERT_TRUE(settled(m));
        EXPECT_FALSE(listed().contains("during.wav"));
        hold.letGo();
        ASSERT_TRUE(finished(m.sorting().copied(), 30000));
        ASSERT_TRUE(finished(m.idle(), 30000));
    }
    ASSERT_TRUE(m.sorting().done());
    EXPECT_EQ(m.sorting().done()->report.copied().size(), 1u);
    m.sorting().again();
    ASSERT_TRUE(settled(m));
    EXPECT_TRUE(listed().contains("during.wav"));

    m.sorting().setSource(SortDownloads::Source::desktop);
    ASSERT_TRUE(settled(m));
    const QStringList onDesktop = listed();
    download("later.wav", "RIFF later");
    quiet(m);
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(listed(), onDesktop);
    EXPECT_EQ(m.sorting().state()->source, SortDownloads::Source::desktop);
    EXPECT_FALSE(m.downloadsWatch().prompt());
    EXPECT_EQ(shown, 0);
}

TEST(SortPromptText, TitlesNamesAndQuestion) {
    struct Case {
        std::vector<SortDownloads::Download> offered;
        QString title, names, question;
    };
    const std::vector<Case> cases{
        {{dl("vo.mp3", Kind::audio, "ElevenLabs")}, "New voiceover from ElevenLabs", "vo.mp3", "Move it to a project?"},
        {{dl("a.wav", Kind::audio)}, "New track", "a.wav", "Move it to a project?"},
        {{dl("b.mp4", Kind::video, "Vimeo")}, "New video from Vimeo", "b.mp4", "Move it to a project?"},
        {{dl("c.cube", Kind::lut)}, "New download", "c.cube", "Move it to a project?"},
        {{dl("1.wav", Kind::audio), dl("2.wav", Kind::audio)}, "2 new downloads", "1.wav, 2.wav", "Move them to a project?"},
        {{dl("1", Kind::other), dl("2", Kind::other), dl("3", Kind::other), dl("4", Kind::other), dl("5", Kind::other)},
         "5 new downloads", "1, 2 and 3 more", "Move them to a project?"},
    };
    for (const Case& c : cases) {
        const auto text = DownloadsWatch::text(c.offered);
        ASSERT_TRUE(text);
        EXPECT_EQ(text->title, c.title);
        EXPECT_EQ(text->names, c.names);
        EXPECT_EQ(text->question, c.question);
    }
    EXPECT_FALSE(DownloadsWatch::text(std::vector<SortDownloads::Download>{}));
    EXPECT_FALSE(DownloadsWatch::text(std::nullopt));
}

// ---- Side by side ----

// The Assets folder is made and the project counts as worked on; the plan
// has Downloads on the left with the ticked files and Assets on the right. A
// file named like the Assets folder stops it with its sentence. Without the
// shell's placing the windows open plainly and the reason is told.
TEST_F(DownloadsWatchTest, SideBySideMakesAssetsAndFallsBackToPlainWindows) {
    work = workingDrive("FAKE-WORK");
    ASSERT_FALSE(work.isEmpty());
    shoot = project(day(2025, 6, 1), "Launch");
    const QString song = download("song.wav", "RIFF");
    download("other.wav", "RIFF");
    AppModel& m = startSorting();
    std::vector<OpenBoth::Plan> plans;
    m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& p) { plans.push_back(p); };
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().toggle(song);
    m.sorting().openSideBySide();
    ASSERT_TRUE(finished(m.sorting().sideBySideOpened(), 10000));
    ASSERT_EQ(plans.size(), 1u);
    const QString assets = mountOf() + "/" + shoot + "/Assets";
    EXPECT_TRUE(QFileInfo(assets).isDir());
    EXPECT_EQ(plans[0].select, std::vector<QUrl>{QUrl::fromLocalFile(song)});
    EXPECT_EQ(plans[0].folder, OpenBoth::directoryURL(assets));
    EXPECT_EQ(plans[0].leftFolder, OpenBoth::directoryURL(downloads()));
    EXPECT_TRUE(ShootHistory::worked(m.catalog(), work).contains(shoot));

    // The shortcut takes the same road while the window shows and Assets is there.
    m.sorting().reload(true);
    ASSERT_TRUE(settled(m));
    m.sideBySide().openBothShortcut();
    ASSERT_TRUE(finished(m.sorting().sideBySideOpened(), 10000));
    EXPECT_EQ(plans.size(), 2u);

    // Plain windows, and the sentence queued.
    m.hooks().windows.sideBySide = nullptr;
    QList<QList<QUrl>> selected;
    QList<QUrl> opened;
    m.hooks().desktop.selectInFileManager = [&](const QList<QUrl>& items) { selected << items; };
    m.hooks().desktop.openInFileManager = [&](const QUrl& folder) { opened << folder; };
    m.hooks().windows.arrangeWindows = [](const std::optional<OpenBoth::Window>&, const std::optional<QUrl>&, const QString&) {
        return WindowArrangement{QStringLiteral("The windows couldn't be placed."), {}};
    };
    m.sorting().openSideBySide();
    ASSERT_TRUE(finished(m.sorting().sideBySideOpened(), 10000));
    EXPECT_EQ(selected, QList<QList<QUrl>>{{QUrl::fromLocalFile(song)}});
    EXPECT_EQ(opened, QList<QUrl>{OpenBoth::directoryURL(assets)});
    EXPECT_EQ(m.messages().sentence(), "The windows couldn't be placed.");

    // A file where the Assets folder should be: nothing opens, and the sentence says why.
    m.messages().put(std::nullopt);
    const QString other = project(day(2025, 7, 1), "Later");
    QFile blocker(mountOf() + "/" + other + "/Assets");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    m.sorting().chooseShoot(other);
    ASSERT_TRUE(settled(m));
    const auto before = ShootHistory::worked(m.catalog(), work);
    selected.clear();
    opened.clear();
    m.sorting().openSideBySide();
    ASSERT_TRUE(finished(m.sorting().sideBySideOpened(), 10000));
    EXPECT_TRUE(selected.isEmpty());
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_TRUE(m.messages().sentence().has_value());
    EXPECT_NE(m.messages().sentence(), "The windows couldn't be placed.");
    EXPECT_FALSE(ShootHistory::worked(m.catalog(), work).contains(other));
    EXPECT_EQ(ShootHistory::worked(m.catalog(), work), before);
}

// Opening side by side counts as working on the project: with no reload by
// hand, the window then has its Assets folder, offers it first and names its
// client in the drive's "Last used for" line.
TEST_F(DownloadsWatchTest, SideBySideShowsTheProjectWorkedOn) {
    work = workingDrive("FAKE-WORK");
    ASSERT_FALSE(work.isEmpty());
    project(day(2025, 6, 1), "Launch", 0, "Acme");
    const QString older = project(day(2025, 3, 1), "Teaser", 0, "Bolt");
    AppModel& m = startSorting();
    m.hooks().windows.sideBySide = [](const OpenBoth::Plan&) {};
    m.openSort();
    ASSERT_TRUE(settled(m));
    m.sorting().chooseShoot(older);
    ASSERT_TRUE(settled(m));
    ASSERT_TRUE(m.sorting().target());
    EXPECT_FALSE(m.sorting().target()->assetsExists);
    EXPECT_EQ(m.sorting().lastUsed(work), std::nullopt);

    m.sorting().openSideBySide();
    ASSERT_TRUE(finished(m.sorting().sideBySideOpened(), 10000));
    ASSERT_TRUE(settled(m));
    EXPECT_EQ(m.sorting().state()->shoot, older);
    ASSERT_TRUE(m.sorting().target());
    EXPECT_TRUE(m.sorting().target()->assetsExists);
    ASSERT_FALSE(m.sorting().shoots(work).empty());
    EXPECT_EQ(m.sorting().shoots(work).front().path, older);
    EXPECT_EQ(m.sorting().lastUsed(work), "Bolt");
}
