/*
 * Walks the phone panel of one board through its states, from off to live and back to off, with a
 * picture at each. The panel is worked through the real model and root view, while
 * ShotShareService answers the requests in this process. Holding a request freezes a state that
 * would otherwise pass too fast to be drawn, and failing one gives the error states. Each step
 * starts from what the one before left behind, so the steps can't be reordered freely. At the end
 * the thread pools are emptied before the service and the store go away.
 */
#include "PhoneShots.h"
#include "Settle.h"
#include "ShotShareService.h"
#include "ShotStore.h"

#include "WendleModel/Phones/BoardPhones.h"
#include "WendleModel/Sharing/BoardSharing.h"
#include "WendleModel/Sharing/UploadSet.h"
#include "WendleModel/WendleModel.h"
#include "WendleUI/Board/BarButton.h"
#include "WendleUI/Board/BoardTopBar.h"
#include "WendleUI/Board/BoardView.h"
#include "WendleUI/PhoneViews/PhonePanel.h"
#include "WendleUI/RootView/WendleRootView.h"

#include <QCheckBox>
#include <QTemporaryDir>
#include <QThreadPool>
#include <memory>
#include <tuple>

namespace {
namespace phone_shots {

using namespace wendle;

Board phoneBoard() {
    Board b(QUuid::createUuid(), QStringLiteral("Harbour launch film"), QStringLiteral("Northwind"),
            LayoutKind::production, Date::now());
    // at() throws if the production layout brings no scene or shot, so a changed layout shows up
    // here at once.
    b.scenes.at(0).shots.at(0).summary = QStringLiteral("Quay at first light, long lens");
    return b;
}

void phoneStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    QTemporaryDir dir;
    auto store = shotStore(dir);
    const Board harbour = phoneBoard();
    store->saveBoards({harbour});
    auto service = std::make_shared<ShotShareService>();
    bool online = true;
    QUrl base(QStringLiteral("https://share.example.com"));
    WendleModel::Setup setup;
    // online and base are caught by reference, so setting them later changes what the next call
    // returns. They are declared outside the model's block and so outlive it. The service is
    // shared by value, so a request keeps it alive.
    setup.shareServer = [service, &online, &base] {
        return ShareServer(base, online,
                           [service](const ShareServer::Request& r) { return service->answer(r); });
    };
    {
        WendleModel m(store, std::move(setup));
        WendleRootView root(m);
        root.resize(1280, 800);
        root.show();
        // The tab is chosen before the board is opened, so the page comes up on the shot list,
        // where the phone panel belongs.
        m.setTab(WendleModel::BoardTab::shots);
        m.setScreen(WendleModel::Screen::board(harbour.id));
        settle();
        auto* view = qobject_cast<BoardView*>(root.shownPage());
        if (!view) return;
        view->topBar()->shareButton()->click();
        settle();
        PhonePanel* panel = view->phonePanel();
        if (!panel) return;
        const QString day = QStringLiteral("/api/shootdays/");
        save(root, "phone-panel-off" + suffix);

        // The hold is set before the click; set afterwards, the put could already have been
        // answered and the starting state missed.
        service->hold("PUT", day.toUtf8());
        panel->linkSwitch()->click();
        spinUntil([&] { return service->holding() > 0; });
        settle();
        save(root, "phone-panel-starting" + suffix);
        // The shot list is up; the board's put waits.
        service->release();
        service->hold("PUT", day.toUtf8());
        // A held put alone doesn't tell which one it is; the sent value shows that the first has
        // been dealt with.
        spinUntil([&] { return service->holding() > 0 && m.boardHandle(harbour.id)->phone->sent.has_value(); });
        settle();
        save(root, "phone-panel-adding-the-board" + suffix);
        service->release();
        // Both lists must be empty, as the panel is live only when neither the start nor a send is
        // under way.
        spinUntil([&] { return m.phones().sending().empty() && m.phones().startingPhone().empty(); });
        settle();
        save(root, "phone-panel-live" + suffix);
        // A share service with a long address: the note wraps, the address is cut.
        base = QUrl(QStringLiteral("https://crew-links.northwind-harbour-productions-and-film-studio.example.com"));
        // The address is changed first, so the redraw that follows this longer title can pick it
        // up.
        m.update(harbour.id, [](Board& b) { b.title = QStringLiteral("Harbour launch film, second unit, night exteriors"); });
        settle();
        save(root, "phone-panel-live-long" + suffix);
        base = QUrl(QStringLiteral("https://share.example.com"));

        // The shot now differs from what was sent, which is what makes the phone's copy out of
        // date.
        m.update(harbour.id, [](Board& b) { b.scenes.at(0).shots.at(0).summary = QStringLiteral("Quay at dusk"); });
        settle();
        save(root, "phone-panel-out-of-date" + suffix);
        service->hold("PUT", day.toUtf8());
        m.phones().sendToPhone(harbour.id, {});
        spinUntil([&] { return service->holding() > 0; });
        settle();
        save(root, "phone-panel-sending" + suffix);
        service->release();
        spinUntil([&] { return m.phones().sending().empty(); });

        // Its changes refused by the service: said, not promised; the
        // longest of the service's problems too.
        m.update(harbour.id, [](Board& b) { b.scenes.at(0).shots.at(0).summary = QStringLiteral("Quay at night"); });
        // The first row spells out the tuple type and the second takes it from there. Both
        // failures meet the same unsent change, so the pictures differ only by the status and body
        // of the answer.
        for (const auto& [status, body, name] : {std::tuple<int, QByteArray, QString>{429, "{}", "phone-panel-not-reached"},
                                                 {413, R"({"error":"StorageFull"})", "phone-panel-not-reached-long"}}) {
            service->fail("PUT", day.toUtf8(), status, body);
            const Tasks::Task push = m.sharing().pushLive(harbour.id, false);
            spinUntil([&] { return push.isFinished(); });
            settle();
            save(root, name + suffix);
        }
        service->fail({}, {});

        // A new link whose first put fails, then the same with sharing unreachable.
        service->fail("PUT", day.toUtf8());
        m.phones().newPhoneLink(harbour.id);
        m.phones().startPhoneSharing(harbour.id, {});
        // A failed start also leaves this list, so the wait ends without a success.
        spinUntil([&] { return m.phones().startingPhone().empty(); });
        settle();
        save(root, "phone-panel-failed" + suffix);
        service->fail({}, {});
        online = false;
        m.phones().newPhoneLink(harbour.id);
        settle();
        save(root, "phone-panel-offline" + suffix);
        // Sharing must be reachable again, or the DELETE waited for below would not be sent.
        online = true;

        service->hold("DELETE", day.toUtf8());
        panel->linkSwitch()->click();
        spinUntil([&] { return service->holding() > 0; });
        settle();
        save(root, "phone-panel-switching-off" + suffix);
        // The held request is let go before the pool is waited for, since waitForDone() without a
        // limit returns only when every job has ended.
        service->release();
        ShareWork::servicePool().waitForDone();
        settle();
    }
    // Asked again after the model is gone, for jobs begun while it was closing; service, store and
    // folder are still there for them.
    ShareWork::servicePool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
}

}  // namespace phone_shots
}  // namespace

void phonePanelStates(const QString& suffix, const std::function<void(QWidget&, const QString&)>& save) {
    phone_shots::phoneStates(suffix, save);
}
