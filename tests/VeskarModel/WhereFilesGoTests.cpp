#include "Harness.h"

#include "VeskarCore/Catalog/CatalogThreadGuard.h"
#include "VeskarCore/Checks/DestinationKeys.h"
#include "VeskarCore/Copy/Plans.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarModel/Messages.h"
#include "VeskarModel/Popover.h"

#include <QDir>
#include <QFile>

// Missing folders before a copy, don't-count rules and copy options, set-aside
// suggestions and the folder set-up need, over a real catalog and, where the
// file system decides, a real working drive.

namespace {

const QString whereLaunch = QStringLiteral("Clients/Acme/2024-05-02 Launch");

Check1Result::Group whereGroup(const QString& camera, const QString& day, QStringList files, Status status,
                          std::optional<QString> suggest, int64_t red = 1) {
    Check1Result::Group g;
    g.camera = camera;
    g.day = day;
    g.kind = MediaKind::video;
    g.status = status;
    g.red = status == Status::red ? red : 0;
    g.total = red;
    g.suggest = std::move(suggest);
    if (g.suggest) g.suggestWhy = QStringLiteral("where its files are");
    g.files = std::move(files);
    return g;
}

DriveRecord driveRow(const QString& id, DriveRole role) { return CatalogRows::drive(id, "FAKE " + id, role); }

class WhereFilesGo : public ModelFixture {
protected:
    // A working drive with the simple layout saved and one project on it, known
    // to the catalog with card C1; the model started and quiet.
    AppModel& startWithWorkingDrive() {
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK");
        if (!work->volume->ok()) return start();
        EXPECT_TRUE(QDir().mkpath(root() + "/" + whereLaunch + "/Video/A7"));
        {
            Catalog c(space.catalogPath());
            working = catalogueVolume(c, root(), DriveRole::working);
            FolderTemplate::presets().front().template_.save(working.uuid, c);
            catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
        }
        AppModel& m = start();
        EXPECT_TRUE(finished(m.idle()));
        EXPECT_TRUE(finished(m.gettingToKnow().done()));
        return m;
    }
    QString root() const { return work->mountPoint(); }
    Check1Result checkOf(std::vector<Check1Result::Group> groups) const {
        Check1Result r;
        r.card = "FAKE A001";
        r.cardUUID = "C1";
        r.target = working.name;
        r.targetUUID = working.uuid;
        r.targetPluggedIn = true;
        r.groups = std::move(groups);
        return r;
    }

    std::unique_ptr<MountedVolume> work;
    DriveRecord working;
};

}  // namespace

// The first red group whose suggested folder is missing is offered, its count
// summed over every red group going to the same folder; a group passed in is
// matched by its exact file list; green groups and folders that exist never are.
TEST_F(WhereFilesGo, MissingDestinationOffersTheFirstMissingFolder) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const QString fx3 = whereLaunch + "/Video/FX3";
    const std::vector<Check1Result::Group> groups = {
        whereGroup("FX3", "2024-05-01", {"G.MP4"}, Status::green, whereLaunch + "/Video/Green"),
        whereGroup("A7", "2024-05-02", {"A.MP4"}, Status::red, whereLaunch + "/Video/A7"),
        whereGroup("FX3", "2024-05-02", {"F1.MP4", "F2.MP4"}, Status::red, fx3, 2),
        whereGroup("FX3", "2024-05-03", {"F3.MP4"}, Status::red, fx3, 3),
        whereGroup("C", "2024-05-03", {"C.MP4"}, Status::red, whereLaunch + "/Video/C", 4),
        whereGroup("D", "2024-05-03", {"D.MP4"}, Status::red, std::nullopt),
    };
    setCheck(m, "C1", checkOf(groups));
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));

    const struct {
        const char* name;
        std::optional<Check1Result::Group> passed;
        std::optional<QString> destination;
        int64_t files;
    } cases[] = {
        {"whole card", std::nullopt, fx3, 5},
        {"one group, an earlier one missing too", groups[4], whereLaunch + "/Video/C", 4},
        {"a group whose folder exists", groups[1], std::nullopt, 0},
        {"a green group", groups[0], std::nullopt, 0},
        {"a group without a suggestion", groups[5], std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<AppModel::AddFolders> offer = askCard(m.card("C1"), &CardSession::missingDestination, c.passed);
        ASSERT_EQ(offer.has_value(), c.destination.has_value());
        if (!offer) continue;
        EXPECT_EQ(offer->card, "C1");
        EXPECT_EQ(offer->missing.destination, *c.destination);
        EXPECT_EQ(offer->missing.create, QStringList{*c.destination});
        EXPECT_EQ(offer->files, c.files);
    }

    editCheck(m, "C1", [](Check1Result& c) { c.waiting = Check1Result::Waiting::reading; });
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt)) << "a check that still waits";
    editCheck(m, "C1", [](Check1Result& c) { c.waiting.reset(); });
    StandInDrives::mounts(m).erase(working.uuid);
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt)) << "target not mounted";
}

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

// Confirming makes the folders through the engine, closes the offer and the
// popover form, reads the drive and plans the card again; refusals say why.
TEST_F(WhereFilesGo, ConfirmAddFoldersMakesThemOrSaysWhyNot) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const QString fx3 = whereLaunch + "/Video/FX3";
    setCheck(m, "C1", checkOf({whereGroup("FX3", "2024-05-02", {"F.MP4"}, Status::red, fx3)}));
    // A card folder holding the clip, so that the plan made afterwards has it to copy.
    const QString card = space.path() + "/card";
    ASSERT_TRUE(QDir().mkpath(card));
    QFile clip(card + "/F.MP4");
    ASSERT_TRUE(clip.open(QIODevice::WriteOnly) && clip.write("clip") == 4);
    clip.close();
    Check1Result::File f;
    f.path = "F.MP4";
    f.size = 4;
    f.status = Status::red;
    f.day = "2024-05-02";
    editCheck(m, "C1", [&f](Check1Result& c) { c.files = {f}; });
    StandInDrives::mounts(m)["C1"] = card;
    auto offer = [&] {
        ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
        m.shootForms().setAddFolders(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt));
        ASSERT_TRUE(m.shootForms().addFolders().has_value());
    };

    offer();
    record->asleep = true;
    ASSERT_TRUE(finished(m.shootForms().confirmAddFolders()));
    EXPECT_TRUE(m.shootForms().addFolders().has_value()) << "checks switched off: nothing happens";
    record->asleep = false;

    // Made by someone else meanwhile: the engine refuses, the offer is gone.
    ASSERT_TRUE(QDir().mkpath(root() + "/" + fx3));
    ASSERT_TRUE(finished(m.shootForms().confirmAddFolders()));
    EXPECT_FALSE(m.shootForms().addFolders().has_value());
    EXPECT_EQ(m.messages().sentence(), "Not created: the project changed. Check again and try again.");
    m.messages().dismiss();
    ASSERT_TRUE(QDir(root() + "/" + fx3).removeRecursively());

    offer();
    VerifiedCopy::Plan stale;
    stale.items.resize(3);
    m.openCard("C1").setCopyPlan(stale);
    m.popover().setForm(AppModel::PopoverForm{AppModel::PopoverForm::Kind::addFolders, "C1"});
    record->calls.clear();
    ASSERT_TRUE(finished(m.shootForms().confirmAddFolders()));
    EXPECT_TRUE(QFileInfo(root() + "/" + fx3).isDir());
    EXPECT_FALSE(m.shootForms().addFolders().has_value());
    EXPECT_FALSE(m.popover().form().has_value());
    EXPECT_FALSE(m.messages().sentence().has_value());
    ASSERT_TRUE(finished(m.idle()));  // planned again off the GUI thread
    EXPECT_NE(m.card("C1")->copyPlan(), std::optional(stale)) << "the card is planned again";
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, std::nullopt));

    // Unplugged between the offer and the answer.
    ASSERT_TRUE(QDir(root() + "/" + fx3).removeRecursively());
    offer();
    StandInDrives::mounts(m).erase(working.uuid);
    ASSERT_TRUE(finished(m.shootForms().confirmAddFolders()));
    EXPECT_FALSE(m.shootForms().addFolders().has_value());
    EXPECT_EQ(m.messages().sentence(), "Plug in your working drive first.");
    EXPECT_FALSE(QFileInfo::exists(root() + "/" + fx3));
}

// A proposal counts the card's files of that extension in any letter case;
// only the file name's last dot counts.
TEST_F(WhereFilesGo, AskDontCountCountsTheCardsFiles) {
    AppModel& m = start();
    Check1Result check;
    for (const char* path : {"A001.MXF", "CLIP/A002.mxf", "B.MOV", "NOEXT", "X.MXF/INSIDE", "Y.LRV.mxf"}) {
        Check1Result::File f;
        f.path = QString::fromLatin1(path);
        check.files.push_back(f);
    }
    setCheck(m, "C1", check);
    const struct {
        QString ext, card;
        int64_t count;
    } cases[] = {{"mxf", "C1", 3}, {"MOV", "C1", 1}, {"lrv", "C1", 0}, {"mxf", "C2", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE((c.ext + " " + c.card).toStdString());
        m.openCard(c.card).askDontCount(c.ext);
        EXPECT_EQ(m.copyOutcomes().ignoreCandidate(), (CopyOutcomes::IgnoreCandidate{c.ext.toUpper(), c.card, c.count}));
    }
}

// A rule added or removed lands in the catalog and every mounted card is read
// again ("Waiting…" until its turn); an unmounted card is left alone.
TEST_F(WhereFilesGo, RulesReadEveryMountedCardAgain) {
    AppModel& m = start();
    logVolumeFacts(record);
    StandInDrives::records(m) = {driveRow("A", DriveRole::card), driveRow("B", DriveRole::card),
                             driveRow("U", DriveRole::card), driveRow("W", DriveRole::working)};
    StandInDrives::mounts(m) = {{"A", "/a"}, {"B", "/b"}, {"W", "/w"}};
    m.copyOutcomes().setIgnoreCandidate(CopyOutcomes::IgnoreCandidate{"LRV", "A", 2});

    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "dontCount" : "countAgain");
        record->calls.clear();
        if (adding)
            m.dontCountRules().dontCount("lrv");
        else
            m.dontCountRules().countAgain("LRV");
        EXPECT_FALSE(m.copyOutcomes().ignoreCandidate().has_value());
        EXPECT_EQ(m.dontCountRules().ignoredExtensions(), adding ? QStringList{"LRV"} : QStringList{});
        EXPECT_EQ(StandInDrives::busyLines(m), (AppModel::ByDrive<QString>{{"A", "Waiting…"}, {"B", "Waiting…"}}));
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(record->of("volumeInfo"), (QStringList{"volumeInfo /a", "volumeInfo /b"}));
    }
}

// Switching camera XML companions re-plans only the cards that are not copying.
TEST_F(WhereFilesGo, CopiesXMLReplansOnlyCardsNotCopying) {
    AppModel& m = start();
    EXPECT_TRUE(m.copyOptions().copiesXML()) << "on unless switched off";
    VerifiedCopy::Plan plan;
    plan.items.resize(1);
    clearCardValues(m, &CardSession::dropCopyPlan);
    m.openCard("COPYING").setCopyPlan(plan);
    m.openCard("WAITING").setCopyPlan(plan);
    m.openCard("COPYING").setCopying(VerifiedCopy::Progress{});
    m.copyOptions().setCopiesXML(false);
    EXPECT_FALSE(m.copyOptions().copiesXML());
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(m.catalog().setting(VerifiedCopy::xmlSetting), "off");
    // Without a check the waiting card's re-plan finds nothing to copy; the copying card keeps its plan.
    EXPECT_EQ(m.cards().values(&CardSession::copyPlan).size(), 1u);
    EXPECT_TRUE(m.cards().values(&CardSession::copyPlan).contains("COPYING"));
}

TEST_F(WhereFilesGo, DateStyleReadsOnlyTheSixExactTexts) {
    AppModel& m = start();
    const struct {
        std::optional<QString> saved;
        NewShoot::DateStyle style;
    } cases[] = {
        {std::nullopt, NewShoot::DateStyle::ddmmyy}, {"YYMMDD", NewShoot::DateStyle::compact},
        {"YYYY-MM-DD", NewShoot::DateStyle::iso},    {"yymmdd", NewShoot::DateStyle::ddmmyy},
        {"Tuesday", NewShoot::DateStyle::ddmmyy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.saved.value_or("none").toStdString());
        m.catalog().setSetting("dateStyle", c.saved);
        m.standInKept(KeptSettings::read(m.catalog()));  // kept from start-up: read again, as at the next start
        EXPECT_EQ(m.copyOptions().dateStyleForFlow(), c.style);
    }
}

// Setting suggestions aside: which keys each group leaves behind, what the
// published result offers, and the form day.
TEST_F(WhereFilesGo, SetAsideWritesTheKeysOfRedSuggestedGroups) {
    Check1Result::Group found = whereGroup("FX3", "2024-05-02", {"F.MP4"}, Status::red, whereLaunch + "/Video/FX3");
    Check1Result::Group guessed = whereGroup("A7", "2024-05-02", {"A.MP4"}, Status::red, whereLaunch + "/Video/A7");
    guessed.suggestWhy = Check1::sameProjectWhy + " FX3";
    const Check1Result::Group green = whereGroup("G", "2024-05-02", {"G.MP4"}, Status::green, whereLaunch + "/Video/G");
    const Check1Result::Group homeless = whereGroup("H", "2024-05-02", {"H.MP4"}, Status::red, std::nullopt);
    const Check1Result::Group nextDay = whereGroup("FX3", "2024-05-03", {"N.MP4"}, Status::red, whereLaunch + "/Video/N");
    const std::vector<Check1Result::Group> groups = {found, guessed, green, homeless, nextDay};

    const struct {
        const char* name;
        std::optional<QString> day;
        bool secondWorking;  // another working drive, and the older choice names it
        // Per group: the set-aside mark left behind (none: no key).
        std::vector<std::optional<QString>> marks;
        bool legacyKept;
    } cases[] = {
        {"one day, one working drive", "2024-05-02", false,
         {whereLaunch + "/Video/FX3", "1", std::nullopt, std::nullopt, std::nullopt}, false},
        {"all days", std::nullopt, false, {whereLaunch + "/Video/FX3", "1", std::nullopt, std::nullopt, whereLaunch + "/Video/N"},
         false},
        {"older choice names another drive", "2024-05-02", true,
         {whereLaunch + "/Video/FX3", "1", std::nullopt, std::nullopt, std::nullopt}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppModel& m = start();
        Catalog& catalog = m.catalog();
        StandInDrives::records(m) = {driveRow("C1", DriveRole::card), driveRow("W", DriveRole::working)};
        if (c.secondWorking) {
            StandInDrives::records(m).push_back(driveRow("W2", DriveRole::working));
            catalog.setSetting("working.uuid", QString("W2"));
        }
        Check1Result check;
        check.cardUUID = "C1";
        check.targetUUID = "W";
        check.groups = groups;
        setCheck(m, "C1", check);
        for (const Check1Result::Group& g : groups) {
            catalog.setSetting(DestinationKeys::destinationKey(DestinationKeys::destination, "C1", "W", g),
                               g.suggest);
            catalog.setSetting(DestinationKeys::legacyDestinationKey("C1", g), g.suggest);
            catalog.setSetting(DestinationKeys::destinationKey(DestinationKeys::setAside, "C1", "W", g), std::nullopt);
        }
        m.shootForms().setAddFolders(AppModel::AddFolders{"C1", {}, 1});

        m.card("C1")->setAsideSuggestions(c.day);
        // The catalog is written and the result published off the GUI thread.
        ASSERT_TRUE(finished(m.idle()));

        for (std::size_t i = 0; i < groups.size(); ++i) {
            SCOPED_TRACE((groups[i].camera + " " + groups[i].day).toStdString());
            const Check1Result::Group& g = groups[i];
            const bool setAside = c.marks[i].has_value();
            EXPECT_EQ(catalog.setting(DestinationKeys::destinationKey(DestinationKeys::setAside, "C1", "W", g)),
                      c.marks[i]);
            EXPECT_EQ(catalog.setting(DestinationKeys::destinationKey(DestinationKeys::destination, "C1", "W", g)),
                      setAside ? std::nullopt : g.suggest);
            EXPECT_EQ(catalog.setting(DestinationKeys::legacyDestinationKey("C1", g)),
                      setAside && !c.legacyKept ? std::nullopt : g.suggest);
            // The published result offers nothing for a group set aside; the others keep theirs.
            EXPECT_EQ(m.cards().values(&CardSession::check1).at("C1").groups[i].suggest, setAside ? std::nullopt : g.suggest);
        }
        const auto day = m.cards().values(&CardSession::formDay).find("C1");
        EXPECT_EQ(day == m.cards().values(&CardSession::formDay).end() ? std::nullopt : std::optional(day->second), c.day);
        EXPECT_FALSE(m.shootForms().addFolders().has_value());
        ASSERT_TRUE(finished(m.idle()));
        release();
    }
}

// Without a saved layout, the year's base folders of the default layout must be
// real folders on the drive; a link does not count.
TEST_F(WhereFilesGo, NeedsFolderSetupWithoutTheYearsBaseFolder) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    const QString w = work.mountPoint();
    ASSERT_TRUE(QDir().mkpath(w + "/2024/Client work"));
    ASSERT_TRUE(QDir().mkpath(w + "/2025"));
    ASSERT_TRUE(QFile::link(w + "/2024/Client work", w + "/2025/Client work"));
    DriveRecord drive;
    {
        Catalog c(space.catalogPath());
        drive = catalogueVolume(c, w, DriveRole::working);
        catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
    }
    const Date midsummer = Date::fromQDateTime(QDateTime(QDate(2024, 6, 21), QTime(12, 0)));
    AppModel& m = start([&] { return midsummer; });
    ASSERT_TRUE(finished(m.idle()));
    const struct {
        const char* name;
        std::optional<QString> firstDay;  // none: no check
        bool needs;
        bool clipTakenThatDay = false;
    } cases[] = {
        {"the year's folders are there", "2024-05-02", false},
        {"another year's are missing", "2023-05-02", true},
        {"only a link to them", "2025-01-01", true},
        {"no check: this year", std::nullopt, false},
        {"a day without a year: this year", "xx-05-02", false},
        // The clip's camera says 2001, a wrong clock: the new project takes
        // today's date, so this year's folders count.
        {"a wrong clock: this year", "2001-05-02", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCardValues(m, &CardSession::dropCheck1);
        if (c.firstDay) {
            Check1Result check;
            check.groups = {whereGroup("FX3", *c.firstDay, {"A001.MOV"}, Status::red, std::nullopt)};
            if (c.clipTakenThatDay) {
                Check1Result::File clip;
                clip.path = "A001.MOV";
                clip.camera = "FX3";
                clip.capture = Date::fromQDateTime(QDateTime(QDate::fromString(*c.firstDay, Qt::ISODate), QTime(10, 0)));
                check.files = {clip};
            }
            setCheck(m, "C1", check);
        }
        ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
        const std::optional<DriveRecord> needs = askCard(m.card("C1"), &CardSession::needsFolderSetup);
        EXPECT_EQ(needs.has_value(), c.needs);
        if (needs) {
            EXPECT_EQ(needs->uuid, drive.uuid);
        }
    }
    editCheck(m, "C1", [](Check1Result& c) {
        c.groups = {whereGroup("FX3", "2023-05-02", {}, Status::red, std::nullopt)};
    });
    FolderTemplate::presets().front().template_.save(drive.uuid, m.catalog());
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::needsFolderSetup)) << "a saved layout";
    FolderTemplate::forget(drive.uuid, m.catalog());
    StandInDrives::mounts(m).erase(drive.uuid);
    EXPECT_FALSE(askCard(m.card("C1"), &CardSession::needsFolderSetup)) << "not mounted";
}

namespace {

// Every file-manager opening of the model, one line each.
struct Openings {
    QStringList lines;
    std::optional<QString> arrangeAnswer;

    void install(AppModel& m, bool withArrangement) {
        AppModel::Hooks& h = m.hooks();
        h.windows.sideBySide = nullptr;
        h.desktop.selectInFileManager = [this](const QList<QUrl>& items) {
            QStringList names;
            for (const QUrl& u : items) names << u.fileName();
            lines << "select " + names.join(u',');
        };
        h.desktop.openInFileManager = [this](const QUrl& folder) { lines << "open " + folder.toLocalFile(); };
        h.windows.showWindow = [this] { lines << "showWindow"; };
        h.windows.arrangeWindows = nullptr;
        if (!withArrangement) return;
        h.windows.arrangeWindows = [this](const std::optional<OpenBoth::Window>& left, const std::optional<QUrl>& right,
                                  const QString& screen) {
            lines << QStringLiteral("arrange %1 %2 %3 on '%4'")
                         .arg(left ? left->folder.toLocalFile() : "-")
                         .arg(left ? left->select.size() : 0)
                         .arg(right ? right->toLocalFile() : "-", screen);
            return arrangeAnswer;
        };
    }
};

QUrl fileAt(const QString& path) { return QUrl::fromLocalFile(path); }

}  // namespace

// Opening a plan: the arrangement gets the left window and the right folder;
// the plan's note and the files left out of the left window become one
// message; a refused arrangement opens the plan plainly and says why.
TEST_F(WhereFilesGo, OpenSideBySideArrangesOrOpensPlainly) {
    AppModel& m = start();
    OpenBoth::Plan plan;
    for (const char* f : {"100/A", "100/B", "100/C", "100/D", "101/E", "101/F", "102/G"})
        plan.select.push_back(fileAt("/card/DCIM/" + QString::fromLatin1(f)));
    plan.folder = OpenBoth::directoryURL("/work/Clients/Acme");
    OpenBoth::Plan oneOut = plan;
    oneOut.select.resize(5);
    OpenBoth::Plan noted = oneOut;
    noted.note = OpenBoth::Note{OpenBoth::NoteKind::noSuggestion, {}, "No folder yet."};

    const struct {
        const char* name;
        const OpenBoth::Plan& plan;
        bool arrangement;
        std::optional<QString> answer;
        QStringList lines;
        std::optional<QString> message;
    } cases[] = {
        {"three left out", plan, true, std::nullopt, {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'"},
         "3 more files are in another folder on the card."},
        {"a note and one left out", noted, true, std::nullopt,
         {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'"},
         "No folder yet. 1 more file is in another folder on the card."},
        {"refused", oneOut, true, "Couldn't find a screen for the windows.",
         {"arrange /card/DCIM/100/ 4 /work/Clients/Acme/ on 'HDMI-1'", "select A,B,C,D,E", "open /work/Clients/Acme/"},
         "Couldn't find a screen for the windows."},
        {"no arrangement", oneOut, false, std::nullopt, {"select A,B,C,D,E", "open /work/Clients/Acme/"},
         "1 more file is in another folder on the card."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Openings seen;
        seen.arrangeAnswer = c.answer;
        seen.install(m, c.arrangement);
        m.messages().dismiss();
        m.sideBySide().openSideBySide(c.plan, "HDMI-1");
        EXPECT_EQ(seen.lines, c.lines);
        EXPECT_EQ(m.messages().sentence(), c.message);
    }

    std::vector<OpenBoth::Plan> handed;
    Openings seen;
    seen.install(m, true);
    m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& p) { handed.push_back(p); };
    m.sideBySide().openSideBySide(plan, "HDMI-1");
    EXPECT_EQ(handed, std::vector{plan}) << "the program's own side by side replaces the arrangement";
    EXPECT_TRUE(seen.lines.isEmpty());
}

// A card beside its destination: with the folder there, the card's red files
// beside it; with it missing, the add-folders offer in the main window instead.
TEST_F(WhereFilesGo, OpenBothCardPlansOrOffersTheMissingFolders) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::mounts(m)["C1"] = "/card";
    const QString a7 = whereLaunch + "/Video/A7";
    const QString fx3 = whereLaunch + "/Video/FX3";
    m.openCard("C1").setCheck1(checkOf({whereGroup("A7", "2024-05-02", {"DCIM/A.MP4"}, Status::red, a7),
                                                      whereGroup("FX3", "2024-05-02", {"DCIM/F.MP4"}, Status::red, fx3)}));
    for (const char* path : {"DCIM/A.MP4", "DCIM/F.MP4"}) {
        Check1Result::File f;
        f.path = QString::fromLatin1(path);
        f.status = Status::red;
        editCheck(m, "C1", [&f](Check1Result& c) { c.files.push_back(f); });
    }
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    const Check1Result::Group first = m.card("C1")->check1()->groups[0];
    Openings seen;
    seen.install(m, false);
    std::vector<OpenBoth::Plan> handed;
    m.hooks().windows.sideBySide = [&](const OpenBoth::Plan& p) { handed.push_back(p); };

    m.card("C1")->openBoth(first);
    ASSERT_TRUE(finished(m.idle()));  // planned off the GUI thread: which folders are there
    ASSERT_EQ(handed.size(), 1u);
    EXPECT_EQ(handed[0].select, std::vector{fileAt("/card/DCIM/A.MP4")});
    EXPECT_EQ(handed[0].folder, OpenBoth::directoryURL(root() + "/" + a7));
    EXPECT_FALSE(m.shootForms().addFolders().has_value());

    m.card("C1")->openBoth(std::nullopt);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(handed.size(), 1u) << "nothing opens while a folder is missing";
    ASSERT_TRUE(m.shootForms().addFolders().has_value());
    EXPECT_EQ(m.shootForms().addFolders()->missing.destination, fx3);
    EXPECT_EQ(m.selection(), "C1");
    EXPECT_EQ(seen.lines, QStringList{"showWindow"});
}

// The hot key's card: a copying card first, then the popover's card (only while
// the popover shows), then the selected card, then the first ready one; each
// only when ready (complete check and a plan, or a copy result about it).
TEST_F(WhereFilesGo, ShortcutCardChoice) {
    AppModel& m = start();
    StandInDrives::records(m) = {driveRow("A", DriveRole::card), driveRow("B", DriveRole::card),
                             driveRow("C", DriveRole::card), driveRow("D", DriveRole::card)};
    StandInDrives::mounts(m) = {{"A", "/a"}, {"B", "/b"}, {"C", "/c"}};
    VerifiedCopy::Plan plan;
    plan.items.resize(1);
    const struct {
        const char* name;
        QStringList ready;  // complete check and a plan
        std::optional<QString> copying, copyResult, focus, selection;
        bool popover;
        std::optional<QString> answer;
    } cases[] = {
        {"a copying card first", {"A", "C"}, "B", {}, "C", "A", true, "B"},
        {"the popover's card", {"A", "C"}, {}, {}, "C", "A", true, "C"},
        {"popover closed: its card ignored", {"A", "C"}, {}, {}, "C", "A", false, "A"},
        {"popover card not ready", {"A", "B"}, {}, {}, "C", "B", true, "B"},
        {"the first ready one", {"C"}, {}, {}, "A", "B", true, "C"},
        {"a copy result makes it ready", {}, {}, "B", {}, "B", false, "B"},
        {"an unplugged card never", {"D"}, "D", {}, {}, "D", false, std::nullopt},
        {"none ready", {}, {}, {}, "A", "A", true, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearCardValues(m, &CardSession::dropCheck1);
        clearCardValues(m, &CardSession::dropCopyPlan);
        clearCardValues(m, &CardSession::dropCopying);
        for (const QString& id : c.ready) {
            setCheck(m, id, Check1Result{});
            m.openCard(id).setCopyPlan(plan);
        }
        editCheck(m, "A", [&c](Check1Result& check) {
            // A check still waiting is not ready.
            if (!c.ready.contains("A")) check.waiting = Check1Result::Waiting::reading;
        });
        if (c.copying) m.openCard(*c.copying).setCopying(VerifiedCopy::Progress{});
        m.copyOutcomes().setResult(c.copyResult ? std::optional(CopyOutcomes::CopyResult{*c.copyResult}) : std::nullopt);
        m.popover().setFocus(c.focus);
        m.popover().setShown(c.popover);
        m.setSelection(c.selection);
        const std::optional<DriveRecord> card = m.sideBySide().shortcutCard();
        EXPECT_EQ(card ? std::optional(card->uuid) : std::nullopt, c.answer);
    }
}

// The folder question: its texts and start folder, and which answers are
// taken. Only a folder inside a project on the target drive's own file system
// is; the drive's root, another drive and a link on the drive to elsewhere are
// refused. The form's day narrows the groups and is gone afterwards, even
// after a cancel.
TEST_F(WhereFilesGo, FolderQuestionTakesOnlyAProjectFolderOnTheDrive) {
    MountedVolume work(space.volumeRoot(), "FAKE-WORK");
    REQUIRE_VOLUME(work);
    MountedVolume other(space.volumeRoot(), "FAKE-OTHER");
    REQUIRE_VOLUME(other);
    const QString w = work.mountPoint();
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const QString project = "2024/Client work/Acme/" +
                            layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0))),
                                                   "Launch");
    ASSERT_TRUE(QDir().mkpath(w + "/" + project + "/Footage"));
    ASSERT_TRUE(QDir().mkpath(other.mountPoint() + "/Elsewhere"));
    ASSERT_TRUE(QFile::link(other.mountPoint() + "/Elsewhere", w + "/" + project + "/Away"));
    ASSERT_TRUE(QFile::link(w + "/" + project + "/Footage", w + "/" + project + "/Here"));
    DriveRecord drive;
    {
        Catalog c(space.catalogPath());
        drive = catalogueVolume(c, w, DriveRole::working);
        catalogueVolume(c, other.mountPoint(), DriveRole::backup);
        catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
    }
    const Date winter = Date::fromQDateTime(QDateTime(QDate(2026, 12, 16), QTime(12, 0)));
    AppModel& m = start([&] { return winter; });
    ASSERT_TRUE(finished(m.idle()));
    Check1Result check;
    check.cardUUID = "C1";
    check.targetUUID = drive.uuid;
    check.groups = {whereGroup("FX3", "2024-05-02", {"A.MP4"}, Status::red, std::nullopt, 2),
                    whereGroup("FX3", "2024-05-03", {"B.MP4"}, Status::red, std::nullopt, 3),
                    whereGroup("A7", "2024-05-03", {"C.MP4"}, Status::green, std::nullopt)};
    setCheck(m, "C1", check);
    QStringList asked;
    std::optional<QString> answer;
    m.hooks().folderPicking.chooseFolder = [&](const QString& from, const QString& button, const QString& message) {
        asked << from << button << message;
        return answer;
    };

    const QString refused = "Pick a folder on " + drive.name + ".";
    const struct {
        const char* name;
        std::optional<QString> formDay;
        std::optional<QString> answer;
        QString question;
        std::optional<QString> message;
        std::optional<QString> remembered;  // the folder kept for the first group
    } cases[] = {
        {"cancelled, one day's files", "2024-05-03", std::nullopt, "Where should FAKE A001's 3 files go on FAKE-WORK?",
         std::nullopt, {}},
        {"the drive's root", std::nullopt, w, "Where should FAKE A001's 5 files go on FAKE-WORK?", refused, {}},
        {"another drive", std::nullopt, other.mountPoint() + "/Elsewhere", {}, refused, {}},
        {"a link to another drive", std::nullopt, w + "/" + project + "/Away", {}, refused, {}},
        {"not a project", std::nullopt, w + "/2024", {},
         Summary::notAProject("2024", drive.name, layout), {}},
        {"a project's folder, through a link on the drive", "2024-05-02", w + "/" + project + "/Here",
         "Where should FAKE A001's 2 files go on FAKE-WORK?", std::nullopt, project + "/Footage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.formDay) {
            // Set the day the way the forms do: by setting the card's suggestions aside.
            m.card("C1")->setAsideSuggestions(c.formDay);
            ASSERT_TRUE(finished(m.idle()));
            setCheck(m, "C1", check);
        }
        asked.clear();
        answer = c.answer;
        record->calls.clear();
        m.messages().dismiss();
        const int64_t before = CatalogThreadGuard::forbiddenUses();
        {
            // The layout, the answer and the folder kept: all read and written off the GUI thread.
            const CatalogThreadGuard::Forbid noCatalog;
            m.card("C1")->chooseFolder(false);
            ASSERT_TRUE(finished(m.idle()));
        }
        EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the folder question read the catalog on the GUI thread";
        ASSERT_EQ(asked.size(), 3);
        EXPECT_EQ(asked[0], OpenBoth::directoryURL(w + "/2024/Client work").toLocalFile()) << "the year's projects";
        EXPECT_EQ(asked[1], "Copy here");
        if (!c.question.isEmpty()) {
            EXPECT_EQ(asked[2], c.question);
        }
        EXPECT_EQ(m.messages().sentence(), c.message);
        EXPECT_FALSE(m.cards().values(&CardSession::formDay).contains("C1"));
        const auto kept = m.catalog().setting(
            DestinationKeys::destinationKey(DestinationKeys::destination, "C1", drive.uuid, check.groups[0]));
        EXPECT_EQ(kept, c.remembered);
        // The published result follows the folder chosen.
        EXPECT_EQ(m.cards().values(&CardSession::check1).at("C1").groups[0].suggest, c.remembered);
    }

    StandInDrives::mounts(m).erase(drive.uuid);
    asked.clear();
    m.card("C1")->chooseFolder(false);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(m.messages().sentence(), "Plug in your working drive first.");
}

// The hot key opens on the built-in screen: a ready card beside where it goes;
// without one, the year's projects beside the card's folder; without a mounted
// working drive, nothing.
TEST_F(WhereFilesGo, HotKeyOpensTheReadyCardElseTheProjectsBesideACard) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::mounts(m)["C1"] = "/card";
    Check1Result check = checkOf({});
    for (const char* path : {"DCIM/100/A.MP4", "DCIM/100/B.MP4", "DCIM/101/C.MP4"}) {
        Check1Result::File f;
        f.path = QString::fromLatin1(path);
        f.status = Status::red;
        check.files.push_back(f);
    }
    setCheck(m, "C1", check);
    Openings seen;
    seen.install(m, true);
    m.hooks().windows.builtInScreen = [] { return QStringLiteral("eDP-1"); };

    const int64_t before = CatalogThreadGuard::forbiddenUses();
    {
        const CatalogThreadGuard::Forbid noCatalog;
        m.sideBySide().openBothShortcut();
        ASSERT_TRUE(finished(m.idle()));  // once the drive's layout is held, read off the GUI thread
    }
    EXPECT_EQ(CatalogThreadGuard::forbiddenUses(), before) << "the hot key read the catalog on the GUI thread";
    EXPECT_EQ(seen.lines, QStringList{"arrange " + root() + "/Clients/ 0 /card/DCIM/100/ on 'eDP-1'"})
        << "no card is ready: the projects beside the card's main folder";

    seen.lines.clear();
    m.openCard("C1").setCopying(VerifiedCopy::Progress{});
    m.sideBySide().openBothShortcut();
    ASSERT_TRUE(finished(m.idle()));
    ASSERT_EQ(seen.lines.size(), 1);
    EXPECT_TRUE(seen.lines[0].startsWith("arrange /card/DCIM/100/ 2 ")) << seen.lines[0].toStdString();
    EXPECT_TRUE(seen.lines[0].endsWith(" on 'eDP-1'"));

    seen.lines.clear();
    clearCardValues(m, &CardSession::dropCopying);
    StandInDrives::mounts(m).erase(working.uuid);
    m.sideBySide().openBothShortcut();
    EXPECT_TRUE(seen.lines.isEmpty());
}

// Opening a folder of a drive, and a project beside its backup copy.
TEST_F(WhereFilesGo, NearestFolderAndProjectBesideItsBackup) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    Openings seen;
    seen.install(m, false);

    m.sideBySide().openNearestFolder("Clients/Acme/Nowhere/Deeper", working);
    ASSERT_TRUE(finished(m.idle()));  // which folders are there is looked at off the GUI thread
    EXPECT_EQ(seen.lines, QStringList{"open " + root() + "/Clients/Acme/"});

    seen.lines.clear();
    m.sideBySide().openBoth(whereLaunch, working.uuid);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(seen.lines, QStringList{"select 2024-05-02 Launch"});
    EXPECT_EQ(m.messages().sentence(), "Plug in a backup drive to open it alongside.");

    m.messages().dismiss();
    seen.lines.clear();
    StandInDrives::mounts(m).erase(working.uuid);
    m.sideBySide().openBoth(whereLaunch, working.uuid);
    EXPECT_TRUE(seen.lines.isEmpty());
    m.sideBySide().openNearestFolder("Clients", working);
    EXPECT_TRUE(seen.lines.isEmpty());
    EXPECT_EQ(m.messages().sentence(), "Plug in FAKE-WORK to open it.");
}
