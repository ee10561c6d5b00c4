#include "CardFixture.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Drives/RoleKeeping.h"

#include <QDir>

// A card's groups before its result is published: which remembered folder a
// group is offered, over the settings a user can leave behind; and the copy
// plan made again off the model's thread, where only the latest asked for counts.

namespace {

// The working drive's project folders used below (relative to the drive).
const QString groupsLaunch = QStringLiteral("Clients/Acme/2024-05-02 Launch/Video");
const QString other = QStringLiteral("Clients/Acme/2024-05-02 Launch/Stills");
const QString gone = QStringLiteral("Clients/Acme/2024-04-01 Gone/Video");

Check1Result::Group clips(const std::optional<QString>& suggest) {
    Check1Result::Group g;
    g.camera = "FX3";
    g.day = "2024-05-02";
    g.kind = MediaKind::video;
    g.status = Status::red;
    g.red = g.total = 1;
    g.files = {"DCIM/100TEST/CLIP1.MOV"};
    g.suggest = suggest;
    if (suggest) g.suggestWhy = QStringLiteral("where its files are");
    return g;
}

DriveRecord row(const QString& id, DriveRole role) {
    DriveRecord d;
    d.uuid = id;
    d.name = "FAKE " + id;
    d.role = role;
    return d;
}

class CardGroups : public Cards {
protected:
    // The working drive with the simple layout saved and both project folders,
    // known to the catalog with the card C1; the model started and quiet.
    AppModel& startBeside(MountedVolume& work) {
        EXPECT_TRUE(QDir().mkpath(work.mountPoint() + u'/' + groupsLaunch));
        EXPECT_TRUE(QDir().mkpath(work.mountPoint() + u'/' + other));
        {
            Catalog c(space.catalogPath());
            workUuid = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
            FolderTemplate::presets().front().template_.save(workUuid, c);
            catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        return m;
    }
    QString workUuid;
};

// Per settings state: the folder the group is offered and why, and whether the
// remembered key is still there afterwards. A folder the user chose wins over
// the check's own guess and over a set-aside mark; a set-aside guess is not
// offered again; the old key without a drive counts only where it cannot mean
// another drive; a remembered folder whose project is gone is forgotten.
TEST_F(CardGroups, RememberedFoldersOverTheSettingsStates) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = startBeside(work);
    const std::vector<DriveRecord> drives = StandInDrives::records(m);

    enum class Key { none, destination, legacy };
    const QString chosen = QStringLiteral("the folder you chose");
    const struct {
        const char* name;
        std::optional<QString> guess;  // the check's own suggestion
        Key key;
        std::optional<QString> remembered;
        bool setAside;
        bool secondWorking;            // another working drive is plugged in
        std::optional<QString> olderChoice;  // the working drive chosen before drives had keys
        std::optional<QString> offered;
        bool chosenWhy;
        bool keyKept;
    } cases[] = {
        {"nothing remembered", other, Key::none, {}, false, false, {}, other, false, true},
        {"remembered", other, Key::destination, groupsLaunch, false, false, {}, groupsLaunch, true, true},
        {"set aside", other, Key::none, {}, true, false, {}, std::nullopt, false, true},
        {"set aside, then chosen", other, Key::destination, groupsLaunch, true, false, {}, groupsLaunch, true, true},
        {"old key, one working drive", std::nullopt, Key::legacy, groupsLaunch, false, false, {}, groupsLaunch, true, true},
        {"old key, two drives, chosen before: this", std::nullopt, Key::legacy, groupsLaunch, false, true, "WORK", groupsLaunch,
         true, true},
        {"old key, two drives, chosen before: the other", std::nullopt, Key::legacy, groupsLaunch, false, true, "W2",
         std::nullopt, false, true},
        {"old key, two drives, none chosen before", other, Key::legacy, groupsLaunch, false, true, {}, other, false, true},
        {"project gone", other, Key::destination, gone, false, false, {}, other, false, false},
        {"old key, project gone", std::nullopt, Key::legacy, gone, false, false, {}, std::nullopt, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Catalog& catalog = m.catalog();
        const Check1Result::Group g = clips(c.guess);
        const QString destination = DestinationKeys::destinationKey(DestinationKeys::destination, "C1", workUuid, g);
        const QString legacy = DestinationKeys::legacyDestinationKey("C1", g);
        const QString aside = DestinationKeys::destinationKey(DestinationKeys::setAside, "C1", workUuid, g);
        catalog.setSetting(destination, c.key == Key::destination ? c.remembered : std::nullopt);
        catalog.setSetting(legacy, c.key == Key::legacy ? c.remembered : std::nullopt);
        catalog.setSetting(aside, c.setAside ? std::optional<QString>(c.guess.value_or(groupsLaunch)) : std::nullopt);
        catalog.setSetting("working.uuid", c.olderChoice == QString("WORK") ? std::optional(workUuid) : c.olderChoice);
        StandInDrives::records(m) = drives;
        if (c.secondWorking) StandInDrives::records(m).push_back(row("W2", DriveRole::working));

        Check1Result result;
        result.cardUUID = "C1";
        result.targetUUID = workUuid;
        result.groups = {g};
        m.groupFactsNow().applyRemembered(result, catalog);

        EXPECT_EQ(result.groups[0].suggest, c.offered);
        EXPECT_EQ(result.groups[0].suggestWhy == chosen, c.chosenWhy);
        if (c.key != Key::none) {
            EXPECT_EQ(catalog.setting(c.key == Key::destination ? destination : legacy).has_value(), c.keyKept);
        }
    }
    StandInDrives::records(m) = drives;
}

// A folder chosen for some of a card's groups is written and the check's
// groups worked again off the GUI thread; what lands goes only on the check it
// was worked from. A check that came meanwhile keeps its own groups and shows
// the choice; two choices in a row both show.
TEST_F(CardGroups, ChosenFoldersLandOnTheCheckTheyWereWorkedFrom) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    AppModel& m = startBeside(work);
    Check1Result::Group stills = clips(std::nullopt);
    stills.camera = "A7";
    stills.files = {"DCIM/100TEST/IMG1.JPG"};
    Check1Result first;
    first.cardUUID = "C1";
    first.targetUUID = workUuid;
    first.groups = {clips(std::nullopt), stills};
    const auto chosenFor = [&](const Check1Result::Group& g) {
        return m.catalog().setting(DestinationKeys::destinationKey(DestinationKeys::destination, "C1", workUuid, g));
    };

    {
        setCheck(m, "C1", first);
        const int64_t before = CatalogThreadGuard::forbiddenUses();
        {
            const CatalogThreadGuard::Forbid noCatalog;
            m.card("C1")->rememberDestination(groupsLaunch, {first.groups[0]});
            EXPECT_EQ(m.cards().values(&CardSession::check1).at("C1"), first) << "nothing lands in the caller's turn";
            ASSERT_TRUE(finished(m.idle()));
        }
        EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "keeping the folder read the catalog on the GUI thread";
        EXPECT_EQ(chosenFor(first.groups[0]), groupsLaunch);
        const Check1Result now = m.cards().values(&CardSession::check1).at("C1");
        ASSERT_EQ(now.groups.size(), 2u);
        EXPECT_EQ(now.groups[0].suggest, groupsLaunch);
        EXPECT_EQ(now.groups[1], first.groups[1]);
        EXPECT_GE(copyPlanGeneration(m, "C1"), 1) << "the card is planned again";
    }
    m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, "C1", workUuid, first.groups[0]),
                           std::nullopt);

    {
        // The card checked again while the folder is being kept: the new check
        // has one more group; the worked old check must not replace it.
        setCheck(m, "C1", first);
        m.card("C1")->rememberDestination(groupsLaunch, {first.groups[0]});
        Check1Result replaced = first;
        Check1Result::Group extra = clips(std::nullopt);
        extra.camera = "R5";
        extra.files = {"DCIM/100TEST/R5.MOV"};
        replaced.groups.push_back(extra);
        setCheck(m, "C1", replaced);
        ASSERT_TRUE(finished(m.idle()));
        const Check1Result now = m.cards().values(&CardSession::check1).at("C1");
        ASSERT_EQ(now.groups.size(), 3u) << "the old check's groups landed over the new check";
        EXPECT_EQ(now.groups[0].suggest, groupsLaunch) << "the new check shows the choice";
        EXPECT_EQ(now.groups[2], extra);
    }
    m.catalog().setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, "C1", workUuid, first.groups[0]),
                           std::nullopt);

    {
        // Two choices before either lands: both are kept and both show.
        setCheck(m, "C1", first);
        m.card("C1")->rememberDestination(groupsLaunch, {first.groups[0]});
        m.card("C1")->rememberDestination(other, {first.groups[1]});
        ASSERT_TRUE(finished(m.idle()));
        const Check1Result now = m.cards().values(&CardSession::check1).at("C1");
        ASSERT_EQ(now.groups.size(), 2u);
        EXPECT_EQ(now.groups[0].suggest, groupsLaunch);
        EXPECT_EQ(now.groups[1].suggest, other) << "the second choice's landing was dropped";
    }
}

// Two quick re-plans of one card: the second's plan is the one kept, and the
// first's is never published, whichever lands first.
TEST_F(CardGroups, TheLaterOfTwoQuickReplansWins) {
    MountedVolume card(space.volumeRoot(), "FAKE-CARD");
    MountedVolume work(space.volumeRoot(), "FAKE-WORK", {}, roomy);
    REQUIRE_VOLUME(card);
    REQUIRE_VOLUME(work);
    fillCard(card.mountPoint());
    QString cardId, workId, first, second;
    {
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card.mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(cardId), "1");
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        first = project(c, workId, work.mountPoint(), "Launch");
        second = project(c, workId, work.mountPoint(), "Second");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.cards().values(&CardSession::check1).contains(cardId));

    QStringList published;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::copyPlans) return;
        const auto plan = m.cards().values(&CardSession::copyPlan).find(cardId);
        published << (plan == m.cards().values(&CardSession::copyPlan).end() ? QString("none") : plan->second.folders().join(u','));
    });
    auto suggest = [&](const QString& folder) {
        editCheck(m, cardId, [&folder](Check1Result& c) {
            for (Check1Result::Group& g : c.groups) g.suggest = folder;
        });
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        published.clear();
        suggest(first);
        const QFuture<void> a = m.openCard(cardId).replan();
        suggest(second);
        const QFuture<void> b = m.openCard(cardId).replan();
        ASSERT_TRUE(finished(a, 30000));
        ASSERT_TRUE(finished(b, 30000));
        ASSERT_TRUE(m.cards().values(&CardSession::copyPlan).contains(cardId));
        EXPECT_EQ(m.cards().values(&CardSession::copyPlan).at(cardId).folders(), QStringList{second});
        EXPECT_EQ(published, QStringList{second}) << "only the later plan is published";
        dropCardValue(m, cardId, &CardSession::dropCopyPlan);
    }
}

}  // namespace
