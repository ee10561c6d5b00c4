#include "ProjectSendFixture.h"

#include "WendleCore/Handoff/Handoff.h"
#include "WendleCore/Store/Storage.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <algorithm>
#include <functional>

using namespace wendle;
using namespace WendleHarness;

namespace {

// Two computers, each a model over a store of its own, one share service and
// one key between them: a project goes from the first to the second with its
// picture, is changed there, and comes back home in place.
class HandoffRoundTrip : public ProjectSendTest {
protected:
    // The second computer: another store, and another id on the service.
    WendleModel& makeOtherComputer() {
        QSettings().setValue(QStringLiteral("wendleMacID"), QStringLiteral("0123456789abcdef0123456789abcdef"));
        const QString root = otherDir.path() + QStringLiteral("/veskar wendle");
        QDir().mkpath(root);
        otherStore = std::make_shared<Storage>(root, otherDir.path());
        WendleModel::Setup s = setup();
        s.shareServer = [this] { return server(); };
        s.handoffLock = []() -> std::optional<HandoffLock> { return testLock(); };
        other = std::make_unique<WendleModel>(otherStore, std::move(s));
        return *other;
    }
    // The computers' ids are kept in the settings: this test's settings are
    // its own, so tests running beside it never see the ids it gives.
    void SetUp() override {
        ProjectSendTest::SetUp();
        userSettings = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, settingsDir.path());
    }
    void TearDown() override {
        other.reset();
        ProjectSendTest::TearDown();
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, userSettings);
    }
    // This computer's id, before its model is made.
    static void beThisComputer() {
        QSettings().setValue(QStringLiteral("wendleMacID"), QStringLiteral("fedcba9876543210fedcba9876543210"));
    }
    static QByteArray fileBytes(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir settingsDir;
    QString userSettings;
    QTemporaryDir otherDir;
    std::shared_ptr<Storage> otherStore;
    std::unique_ptr<WendleModel> other;
};

TEST_F(HandoffRoundTrip, AProjectGoesToTheOtherComputerAndComesHomeInPlaceWithItsChanges) {
    Board project = board(1);
    project.title = QStringLiteral("Spring");
    const QByteArray picture = distinct(3 * 1024 * 1024 + 17, 7);
    const QString pictureName = putPicture(project, picture);
    beThisComputer();
    WendleModel& here = makeSendingModel({project, board(2)});
    ASSERT_TRUE(ended(send(1)));
    ASSERT_EQ(here.problem(), std::nullopt);
    ASSERT_TRUE(here.boardHandle(id(1))->away);

    WendleModel& there = makeOtherComputer();
    ASSERT_NE(there.macID(), here.macID());
    ASSERT_TRUE(ended(there.handoff().checkOtherMac()));
    ASSERT_EQ(there.handoff().waitingBoards().size(), 1u);
    EXPECT_EQ(there.handoff().waitingBoards().front().id, id(1));
    EXPECT_EQ(there.handoff().waitingBoards().front().title, QStringLiteral("Spring"));
    ASSERT_TRUE(ended(here.handoff().checkOtherMac()));
    EXPECT_TRUE(here.handoff().waitingBoards().empty()) << "a computer's own listing is not for it";

    ASSERT_TRUE(ended(there.handoff().bringHere(id(1))));
    ASSERT_EQ(there.problem(), std::nullopt);
    ASSERT_TRUE(there.boardHandle(id(1)));
    EXPECT_FALSE(there.boardHandle(id(1))->away);
    EXPECT_EQ(fileBytes(otherStore->url(pictureName)), picture) << "the picture arrives whole";
    EXPECT_TRUE(there.handoff().waitingBoards().empty());

    there.update(id(1), [](Board& b) { b.title = QStringLiteral("Spring, changed there"); });
    ASSERT_TRUE(ended(there.handoff().sendToOtherMac(id(1))));
    ASSERT_EQ(there.problem(), std::nullopt);
    ASSERT_TRUE(there.boardHandle(id(1))->away);

    ASSERT_TRUE(ended(here.handoff().checkOtherMac()));
    ASSERT_EQ(here.handoff().waitingBoards().size(), 1u);
    ASSERT_TRUE(ended(here.handoff().bringHere(id(1))));
    ASSERT_EQ(here.problem(), std::nullopt);
    const auto home = here.boardHandle(id(1));
    ASSERT_TRUE(home);
    EXPECT_FALSE(home->away);
    EXPECT_EQ(home->title, QStringLiteral("Spring, changed there"));
    EXPECT_EQ(home->free.size(), project.free.size());
    EXPECT_EQ(fileBytes(store->url(pictureName)), picture);
    ASSERT_TRUE(here.boardHandle(id(2)));
    EXPECT_EQ(here.boards().front()->id, id(1)) << "home in its place on the grid";
}

// The service is left holding this computer's listing while the project is
// editable here again: the listing's answer was lost, or taking it back could
// not learn of it or withdraw it. The other computer takes it, changes it and
// sends it back; meanwhile it was changed here too. What comes back arrives
// here as a copy beside the project, and both sets of changes are kept across
// restarts.
TEST_F(HandoffRoundTrip, AListingLeftOnTheServiceWhileTheProjectIsEditableHereComesBackAsACopy) {
    const std::string listed = "/api/handoffs/" + id(1).toString(QUuid::WithoutBraces).toUpper().toStdString();
    const struct {
        const char* what;
        std::function<void(shareStandIn::StandIn&)> sendTrouble, takeBackTrouble;
    } cases[] = {
        {"the listing's answer is lost", [&](shareStandIn::StandIn& s) { s.loseAnswer("PUT", listed); }, {}},
        {"taking back cannot read the listings", {},
         [](shareStandIn::StandIn& s) { s.script("GET", "/api/handoffs", {503, "{}"}, 1); }},
        {"taking back loses the listings' answer", {},
         [](shareStandIn::StandIn& s) { s.loseAnswer("GET", "/api/handoffs"); }},
        {"taking back cannot withdraw it", {},
         [&](shareStandIn::StandIn& s) { s.script("DELETE", listed, {500, "{}"}, 1); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        other.reset();
        model.reset();
        standIn = std::make_unique<shareStandIn::StandIn>();
        Board project = board(1);
        project.title = QStringLiteral("Spring");
        beThisComputer();
        WendleModel& here = makeSendingModel({project, board(2, 1)});
        if (c.sendTrouble) c.sendTrouble(*standIn);
        ASSERT_TRUE(ended(send(2)));
        if (c.takeBackTrouble) {
            ASSERT_EQ(here.problem(), std::nullopt);
            ASSERT_TRUE(here.isAway(id(2)));
            c.takeBackTrouble(*standIn);
            ASSERT_TRUE(ended(here.handoff().takeBack(id(2))));
        } else {
            EXPECT_TRUE(here.problem());
        }
        ASSERT_FALSE(here.isAway(id(2)));
        ASSERT_EQ(server().handoffs().size(), 1u) << "the other computer may still take it";
        here.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed here"); });
        ASSERT_EQ(here.board(id(2))->title, QStringLiteral("Changed here")) << "editable here meanwhile";
        here.saveAndWait();

        WendleModel& there = makeOtherComputer();
        ASSERT_TRUE(ended(there.handoff().checkOtherMac()));
        ASSERT_EQ(there.handoff().waitingBoards().size(), 1u);
        ASSERT_TRUE(ended(there.handoff().bringHere(id(1))));
        ASSERT_EQ(there.problem(), std::nullopt);
        ASSERT_TRUE(there.boardHandle(id(2)));
        EXPECT_EQ(there.board(id(2))->title, QStringLiteral("Board 2")) << "the project as it was sent";
        there.update(id(2), [](Board& b) { b.title = QStringLiteral("Changed there"); });
        ASSERT_TRUE(ended(there.handoff().sendToOtherMac(id(1))));
        ASSERT_EQ(there.problem(), std::nullopt);

        model.reset();
        beThisComputer();
        WendleModel& again = openSendingModel();
        ASSERT_TRUE(ended(again.handoff().checkOtherMac()));
        ASSERT_EQ(again.handoff().waitingBoards().size(), 1u);
        ASSERT_TRUE(ended(again.handoff().bringHere(id(1))));
        EXPECT_EQ(again.problem(), std::nullopt);
        again.saveAndWait();
        model.reset();
        WendleModel& restarted = openSendingModel();
        ASSERT_EQ(restarted.boards().size(), 4u) << "a copy beside the project";
        ASSERT_TRUE(restarted.board(id(2)));
        EXPECT_EQ(restarted.board(id(2))->title, QStringLiteral("Changed here"));
        EXPECT_EQ(restarted.board(id(1))->title, QStringLiteral("Spring"));
        EXPECT_FALSE(restarted.isAway(id(1)));
        std::vector<QString> copies;
        for (const auto& b : restarted.boards())
            if (b->id != id(1) && b->id != id(2)) copies.push_back(b->title);
        std::sort(copies.begin(), copies.end());
        EXPECT_EQ(copies, (std::vector<QString>{QStringLiteral("Changed there"), QStringLiteral("Spring") + Handoff::copySuffix()}));
    }
}

}  // namespace
