// What the model knows of a card's destinations, read off the GUI thread over
// a real catalog and a real working drive, and read again where it changes.
#include "WhereFilesGo.h"

// What the catalog and the working drive say about a card is read off the GUI
// thread and kept: the getters the views call on every redraw answer from the
// read that landed last, whatever the disk and the catalog say meanwhile, and
// never touch the catalog. Only the latest read asked for lands.
TEST_F(WhereFilesGo, CardFactsAreReadOffTheGuiThreadAndKeptUntilTheNextRead) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const QString fx3 = whereLaunch + "/Video/FX3";
    setCheck(m, "C1", checkOf({whereGroup("FX3", "2024-05-02", {"F.MP4"}, Status::red, fx3)}));
    FileRecord row;
    row.drive = "C1";
    row.path = "F.MP4";
    m.catalog().upsertFile(row);
    int announced = 0;
    QObject::connect(&m, &AppModel::changed, &m, [&](AppModel::Field f) { announced += f == AppModel::Field::cardFacts; });
    const int64_t forbidden = CatalogThreadGuard::forbiddenUses();

    const AppModel::Task first = m.openCard("C1").readFacts();
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt)) << "nothing known before the read lands";
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::cataloguedFiles));
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::targetLayout));
    ASSERT_TRUE(finished(first));
    EXPECT_EQ(announced, 1);
    const std::optional<AppModel::AddFolders> offer = askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt);
    ASSERT_TRUE(offer.has_value());
    EXPECT_EQ(offer->missing.destination, fx3);
    EXPECT_EQ(m.card("C1")->cataloguedFiles(), 1);
    EXPECT_EQ(m.card("C1")->targetLayout(), FolderTemplate::presets().front().template_);

    // The folder is made and the card gains a row behind the model's back.
    ASSERT_TRUE(QDir().mkpath(root() + "/" + fx3));
    row.path = "G.MP4";
    m.catalog().upsertFile(row);
    EXPECT_EQ(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt), offer) << "kept until read again";
    EXPECT_EQ(m.card("C1")->cataloguedFiles(), 1);
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), forbidden) << "the getters read nothing";

    const AppModel::Task overtaken = m.openCard("C1").readFacts();
    const AppModel::Task latest = m.openCard("C1").readFacts();
    ASSERT_TRUE(finished(overtaken));
    ASSERT_TRUE(finished(latest));
    EXPECT_EQ(announced, 2) << "the overtaken read lands nothing";
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt));
    EXPECT_EQ(m.card("C1")->cataloguedFiles(), 2);
}

// The model reads a card's facts again where what they are read from changes:
// a destination remembered for the card (its plan is made again), and a
// folder set-up saved for its working drive.
TEST_F(WhereFilesGo, CardFactsFollowTheModelsOwnChanges) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const Check1Result::Group red = whereGroup("FX3", "2024-05-02", {"F.MP4"}, Status::red, std::nullopt);
    setCheck(m, "C1", checkOf({red}));
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt));

    const QString fx3 = whereLaunch + "/Video/FX3";
    m.card("C1")->rememberDestination(fx3, {red});
    ASSERT_TRUE(finished(m.idle()));
    const std::optional<AppModel::AddFolders> offer = askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt);
    ASSERT_TRUE(offer.has_value()) << "the remembered folder is missing on the drive";
    EXPECT_EQ(offer->missing.destination, fx3);

    FolderTemplate::forget(working.uuid, m.catalog());
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    ASSERT_TRUE(askCard(m.card("C1"), &CardSession::needsFolderSetup).has_value()) << "no layout saved, this year's folders missing";
    EXPECT_TRUE(openSetup(m, working, false));
    ASSERT_TRUE(m.setup().folderSetup().has_value());
    m.setup().setupSave();
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::needsFolderSetup)) << "a layout saved";
}
