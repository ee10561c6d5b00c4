/*
 * Takes pictures of sharing a board with clients: the share panel on a board's page, and the
 * screen listing shared boards. The model talks to a ShotShareService in this process, which can
 * hold a request or make it fail, so short-lived states stay still long enough to be drawn.
 * Requests run off the GUI thread, so each step waits for a sign that the work has got where the
 * picture needs it, then settles the window and saves it. Each of the two functions has its own
 * temporary folder, store and service, and waits for the thread pools before these go.
 */
#include "ShareShots.h"
#include "Settle.h"
#include "ShotShareService.h"
#include "ShotStore.h"

#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/RootView/WendleRootView.h"
#include "WendleUI/Share/SharePanel.h"
#include "WendleUI/Share/SharedRow.h"
#include "WendleUI/Share/SharedView.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QThreadPool>
#include <memory>
#include <tuple>

namespace {
namespace share_shots {

using namespace wendle;

// A model's setup whose share service is the one in this process.
WendleModel::Setup shareShotSetup(const std::shared_ptr<ShotShareService>& service) {
    WendleModel::Setup setup;
    // Both closures hold the service by shared pointer, so it lives as long as a server that may
    // still ask it. Requests are answered by a direct call to it, whatever the address given.
    setup.shareServer = [service] {
        return ShareServer(QUrl(QStringLiteral("https://share.example.com")), true,
                           [service](const ShareServer::Request& r) { return service->answer(r); });
    };
    return setup;
}

// Without braces and in upper case, as the service's JSON gives a link's id: "{1a2b...}" becomes
// "1A2B...".
QString shotId(const QUuid& id) { return id.toString(QUuid::WithoutBraces).toUpper(); }

Board shotBoard(const QString& title, const QString& client) {
    Board b(QUuid::createUuid(), title, client, LayoutKind::production, Date::now());
    // Relies on a new production board starting out with at least one scene that holds a shot.
    b.scenes.at(0).shots.at(0).summary = QStringLiteral("Quay at first light, long lens");
    return b;
}

// A board whose link was made three days ago. With `hoursAgo` of 2 it was published 7,200 seconds
// ago; with no value `published` stays unset, as for a link whose board never went online.
Board sharedShotBoard(const QString& title, const QString& client, std::optional<double> hoursAgo) {
    Board b = shotBoard(title, client);
    b.share = ShareState(ShareOptions());
    b.share->link = ShareLink(QUuid::createUuid(), ShareToken::make(), Date::now().addingSeconds(-86'400 * 3));
    if (hoursAgo) b.share->published = Date::now().addingSeconds(-3600 * *hoursAgo);
    return b;
}

void panelStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board harbour = shotBoard(QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"));
    store->saveBoards({harbour});
    auto service = std::make_shared<ShotShareService>();
    {
        WendleModel m(store, shareShotSetup(service));
        WendleRootView root(m);
        root.resize(1280, 800);
        root.show();
        m.setScreen(WendleModel::Screen::board(harbour.id));
        settle();
        auto* view = qobject_cast<BoardView*>(root.shownPage());
        if (!view) return;
        view->topBar()->shareButton()->click();
        settle();
        SharePanel* panel = view->sharePanel();
        if (!panel) return;
        save(root, "share-panel-off" + suffix);

        // The hold is set before the click, so the put can't get through before its picture. The
        // wait then makes sure the request has reached the service.
        service->hold("PUT", "/api/boards/");
        panel->linkSwitch()->click();
        spinUntil([&] { return service->holding() > 0; });
        settle();
        save(root, "share-panel-starting" + suffix);
        service->release();
        // Being published is not enough: the model must also have stopped counting the board as
        // starting, or the panel could still be drawn in that state.
        spinUntil([&] { return m.boardHandle(harbour.id)->share->published.has_value() && !m.sharing().isStarting(harbour.id); });
        settle();
        save(root, "share-panel-live" + suffix);

        // Changes the board in the model after it was published, so what is online is now older.
        // The picture is taken without waiting for a push.
        m.update(harbour.id, [](Board& b) { b.title = QStringLiteral("Harbour launch film, second cut"); });
        settle();
        save(root, "share-panel-out-of-date" + suffix);

        // Its changes refused by the service: said, not promised; the
        // longest of the service's problems too.
        for (const auto& [status, body, name] : {std::tuple<int, QByteArray, QString>{429, "{}", "share-panel-not-reached"},
                                                 {413, R"({"error":"StorageFull"})", "share-panel-not-reached-long"}}) {
            service->fail("PUT", "/api/boards/", status, body);
            // The push is started by hand and its task waited for, so the refusal has come back
            // before the picture.
            const Tasks::Task push = m.sharing().pushLive(harbour.id, false);
            spinUntil([&] { return push.isFinished(); });
            settle();
            save(root, name + suffix);
        }
        service->fail({}, {});

        // A new link whose first put fails.
        service->fail("PUT", "/api/boards/");
        // The new link is made first and then put online against the failing service. Only the end
        // of starting can be waited for, since a failed put never publishes.
        m.sharing().newShareLink(harbour.id);
        m.sharing().putOnline(harbour.id, {});
        spinUntil([&] { return !m.sharing().isStarting(harbour.id); });
        settle();
        save(root, "share-panel-failed" + suffix);
        service->fail({}, {});

        // The failure was cleared just before, so the removal is held and not refused. This second
        // click on the switch turns the link off.
        service->hold("DELETE", "/api/links/");
        panel->linkSwitch()->click();
        spinUntil([&] { return service->holding() > 0; });
        settle();
        save(root, "share-panel-switching-off" + suffix);
        service->release();
        // Lets the released removal finish, and its outcome be handled, while the model and the
        // window still exist.
        ShareWork::servicePool().waitForDone();
        settle();
    }
    // The model and the window are gone by now, but work on the pools may still use the store.
    // Both pools must be empty before the store and its temporary folder go at the end of the
    // function.
    ShareWork::servicePool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

void sharedScreenStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    QTemporaryDir dir;
    auto store = shotStore(dir);
    auto service = std::make_shared<ShotShareService>();
    {
        // The empty screen has a model and a window of its own, closed before the boards are
        // saved; the second model below opens the store with them in it.
        WendleModel m(store, shareShotSetup(service));
        WendleRootView root(m);
        root.resize(1280, 800);
        root.show();
        m.setScreen({WendleModel::Screen::Kind::shared, {}});
        settle();
        save(root, "shared-with-clients-empty" + suffix);
    }
    Board harbour = sharedShotBoard(QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"), 2);
    const Board forest = sharedShotBoard(QStringLiteral("Forest walk: the spring campaign for the city's new trainers, "
                                                        "with the studio's own crew and two days on location"),
                                         QStringLiteral("Northwind Outdoor Clothing Company Limited"), 30);
    const Board fresh = sharedShotBoard(QStringLiteral("Bakery portraits"), QString(), std::nullopt);
    // A title typed as one run, with no space to wrap at.
    const Board oneRun = sharedShotBoard(QStringLiteral("HarbourLaunchFilm_SecondCut_FinalFinal_ForTheClientReview_v12"),
                                         QStringLiteral("NorthwindOutdoorClothingCompanyLimited"), 40);
    store->saveBoards({harbour, forest, fresh, oneRun});
    // `at` is 1.5 hours ago and `earlier` just under two (7,000 seconds). Both fall after the
    // harbour board was published 7,200 seconds ago, so nobody opens it before it was online.
    const QString at = Date::now().addingSeconds(-5400).toQDateTime().toString(Qt::ISODate);
    const QString earlier = Date::now().addingSeconds(-7000).toQDateTime().toString(Qt::ISODate);
    // %1 is the harbour link's id, %2 the later time and %3 the earlier. Only that link has
    // activity. The odd entries are there to be drawn: a device called "fridge", a name and a note
    // holding markup, and a note that is one long run without spaces.
    service->activity = QStringLiteral(
        R"({"links":[{"id":"%1","opens":["%2","%2","%3"],"openings":[{"at":"%3","device":"phone"},)"
        R"({"at":"%2","device":"computer"},{"at":"%2","device":"fridge"}],"replies":[)"
        R"({"kind":"comment","name":"Ann Berg","note":"Love the second frame.","at":"%3"},)"
        R"({"kind":"changes","name":"<b>Boss</b>","note":"Warmer light on the quay, please. <a href=\"x\">see</a>","at":"%2"},)"
        R"({"kind":"comment","name":"Procurement","note":"PONORTHWIND2027QUAYLAUNCHFILMSECONDCUTREF00004471958","at":"%2"}]}]})")
                            .arg(shotId(harbour.share->link->id), at, earlier)
                            .toUtf8();
    {
        WendleModel m(store, shareShotSetup(service));
        WendleRootView root(m);
        root.resize(1280, 800);
        root.show();
        m.setScreen({WendleModel::Screen::Kind::shared, {}});
        auto* view = qobject_cast<SharedView*>(root.shownPage());
        if (!view) return;
        // The replies come from the service after the screen is shown, so the list is drawn only
        // once they have reached the board.
        spinUntil([&] { return !m.boardHandle(harbour.id)->share->link->replies.empty(); });
        settle();
        save(root, "shared-with-clients" + suffix);
        // The row is found by its board's id, so the picture doesn't depend on how the list is
        // sorted.
        for (SharedRow* row : view->rows())
            if (row->board() == harbour.id) row->click();
        settle();
        save(root, "shared-with-clients-picked" + suffix);
    }
    ShareWork::servicePool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace share_shots
}  // namespace

void shareStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    share_shots::panelStates(suffix, save);
    share_shots::sharedScreenStates(suffix, save);
}
