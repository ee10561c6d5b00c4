#include "ProjectSendFixture.h"

#include "WendleCore/Store/Storage.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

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

}  // namespace
