#include "CardFixture.h"

#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Folders/FolderTemplate.h"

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

class CardGroups : public Cards {};

// Per settings state: the folder the group is offered and why, and whether the
// remembered key is still there afterwards. A folder the user chose wins over
// the check's own guess and over a set-aside mark; a set-aside guess is not
// offered again; the old key without a drive counts only where it cannot mean
// another drive; a remembered folder whose project is gone is forgotten.
TEST_F(CardGroups, RememberedFoldersOverTheSettingsStates) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + u'/' + groupsLaunch));
    ASSERT_TRUE(QDir().mkpath(work.mountPoint() + u'/' + other));
    QString workId;
    {
        Catalog c(space.catalogPath());
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        FolderTemplate::presets().front().template_.save(workId, c);
        catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    const std::vector<DriveRecord> drives = ModelProbe::drives(m);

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
        const QString destination = DestinationKeys::destinationKey(DestinationKeys::destination, "C1", workId, g);
        const QString legacy = DestinationKeys::legacyDestinationKey("C1", g);
        const QString aside = DestinationKeys::destinationKey(DestinationKeys::setAside, "C1", workId, g);
        catalog.setSetting(destination, c.key == Key::destination ? c.remembered : std::nullopt);
        catalog.setSetting(legacy, c.key == Key::legacy ? c.remembered : std::nullopt);
        catalog.setSetting(aside, c.setAside ? std::optional<QString>(c.guess.value_or(groupsLaunch)) : std::nullopt);
        catalog.setSetting("working.uuid", c.olderChoice == QString("WORK") ? std::optional(workId) : c.olderChoice);
        ModelProbe::drives(m) = drives;
        if (c.secondWorking) ModelProbe::drives(m).push_back(row("W2", DriveRole::working));

        Check1Result result;
        result.cardUUID = "C1";
        result.targetUUID = workId;
        result.groups = {g};
        m.applyRememberedDestinations(result);

        EXPECT_EQ(result.groups[0].suggest, c.offered);
        EXPECT_EQ(result.groups[0].suggestWhy == chosen, c.chosenWhy);
        if (c.key != Key::none) {
            EXPECT_EQ(catalog.setting(c.key == Key::destination ? destination : legacy).has_value(), c.keyKept);
        }
    }
    ModelProbe::drives(m) = drives;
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
        c.setSetting(AppModel::cardAnswerKey(cardId), "1");
        workId = catalogueVolume(c, work.mountPoint(), DriveRole::working).uuid;
        first = project(c, workId, work.mountPoint(), "Launch");
        second = project(c, workId, work.mountPoint(), "Second");
        catalogueVolume(c, work.mountPoint(), DriveRole::working);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle(), 30000));
    ASSERT_TRUE(m.check1().contains(cardId));

    QStringList published;
    QObject::connect(&m, &AppModel::changed, [&](AppModel::Field f) {
        if (f != AppModel::Field::copyPlans) return;
        const auto plan = m.copyPlans().find(cardId);
        published << (plan == m.copyPlans().end() ? QString("none") : plan->second.folders().join(u','));
    });
    auto suggest = [&](const QString& folder) {
        for (Check1Result::Group& g : ModelProbe::cards(m).value(cardId, &CardSession::check1)->groups) g.suggest = folder;
    };
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        published.clear();
        suggest(first);
        const QFuture<void> a = m.refreshCopyPlanInBackground(cardId);
        suggest(second);
        const QFuture<void> b = m.refreshCopyPlanInBackground(cardId);
        ASSERT_TRUE(finished(a, 30000));
        ASSERT_TRUE(finished(b, 30000));
        ASSERT_TRUE(m.copyPlans().contains(cardId));
        EXPECT_EQ(m.copyPlans().at(cardId).folders(), QStringList{second});
        EXPECT_EQ(published, QStringList{second}) << "only the later plan is published";
        ModelProbe::cards(m).drop(cardId, &CardSession::copyPlan);
    }
}

}  // namespace
