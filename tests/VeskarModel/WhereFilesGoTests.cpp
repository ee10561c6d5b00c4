// Missing folders before a copy, the folder set-up a drive needs and the
// folder question, over a real catalog and, where the file system decides, a
// real working drive.
#include "WhereFilesGo.h"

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

// A suggested folder whose name is held in its project by something that is
// no folder (a file, or a link left where the folder was) can neither be
// made nor copied into: no offer to make folders that would make nothing,
// and the folder is one that cannot take the copy, so its files count as
// having no folder and the card says why.
TEST_F(WhereFilesGo, ASuggestedFolderHeldByAFileOrALinkIsNoFolderToMake) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const QString asFile = whereLaunch + "/Video/FX3";
    const QString asLink = whereLaunch + "/Video/B-Cam";
    QFile file(root() + "/" + asFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly) && file.write("not a folder") == 12);
    file.close();
    ASSERT_TRUE(QFile::link(space.path() + "/moved-away", root() + "/" + asLink));
    const std::vector<Check1Result::Group> groups = {
        whereGroup("FX3", "2024-05-02", {"F.MP4"}, Status::red, asFile),
        whereGroup("B", "2024-05-02", {"B.MP4"}, Status::red, asLink),
    };
    setCheck(m, "C1", checkOf(groups));
    const QString card = space.path() + "/card";
    ASSERT_TRUE(QDir().mkpath(card));
    StandInDrives::mounts(m)["C1"] = card;
    m.openCard("C1").refreshCopyPlan();
    ASSERT_TRUE(finished(m.idle()));

    for (const Check1Result::Group& g : groups) {
        SCOPED_TRACE(g.suggest->toStdString());
        EXPECT_FALSE(askCard(m.card("C1"), &CardSession::missingDestination, g)) << "nothing it could make";
        const auto* unusable = cardValue(m.card("C1"), &CardSession::uncopyable);
        EXPECT_TRUE(unusable && unusable->contains(*g.suggest)) << "a folder that cannot take the copy";
    }
    EXPECT_EQ(askCard(m.card("C1"), &CardSession::homelessGroups).size(), 2u) << "its files have no folder yet";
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


// Another destination of the same project confirmed while the first one's
// folders are still being made is made once that work is over: the offer
// closing is never the only answer. The same destination confirmed again is
// made once.
TEST_F(WhereFilesGo, AddFoldersConfirmedWhileTheProjectsFoldersAreMadeAreMadeToo) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const QString fx3 = whereLaunch + "/Video/FX3", fx6 = whereLaunch + "/Video/FX6";
    const Check1Result::Group fx3Group = whereGroup("FX3", "2024-05-02", {"F.MP4"}, Status::red, fx3);
    const Check1Result::Group fx6Group = whereGroup("FX6", "2024-05-02", {"S.MP4"}, Status::red, fx6);
    setCheck(m, "C1", checkOf({fx3Group, fx6Group}));
    ASSERT_TRUE(finished(m.openCard("C1").readFacts()));
    const auto confirm = [&](const Check1Result::Group& group) {
        m.shootForms().setAddFolders(askCard(m.card("C1"), &CardSession::missingDestination, group));
        EXPECT_TRUE(m.shootForms().addFolders().has_value());
        return m.shootForms().confirmAddFolders();
    };

    // Each is confirmed before the work of the one before has landed.
    const AppModel::Task first = confirm(fx3Group);
    const AppModel::Task again = confirm(fx3Group);
    const AppModel::Task other = confirm(fx6Group);
    EXPECT_FALSE(m.shootForms().addFolders().has_value());
    ASSERT_TRUE(finished(first) && finished(again) && finished(other));
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_TRUE(QFileInfo(root() + "/" + fx3).isDir());
    EXPECT_TRUE(QFileInfo(root() + "/" + fx6).isDir()) << "the second destination was dropped";
    EXPECT_FALSE(m.messages().sentence().has_value()) << m.messages().sentence().value_or("").toStdString();
    EXPECT_FALSE(m.shootForms().makingFolders());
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

// The project of Acme's launch shoot on 2 May 2024, below the drive's top.
QString acmeLaunch(const FolderTemplate& layout) {
    return "2024/Client work/Acme/" +
           layout.shootFolderName(Date::fromQDateTime(QDateTime(QDate(2024, 5, 2), QTime(12, 0))), "Launch");
}

}  // namespace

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
    const QString project = acmeLaunch(layout);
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

// On a btrfs working drive the folder question tells the drive by its mount:
// a project that is a subvolume of its own (its device number differs from the
// drive's top) is on the drive; a folder of the drive bound over one in the
// project (the drive's device number, but a mount of its own) is not.
TEST_F(WhereFilesGo, FolderQuestionTellsTheDriveByItsMount) {
    MountedVolume work(space.volumeRoot(), "FAKE-BTRFS", {}, 16, TestVolumes::Volume::Type::btrfs);
    REQUIRE_VOLUME(work);
    const QString w = work.mountPoint();
    const FolderTemplate layout = FolderTemplate::classic(NewShoot::DateStyle::ddmmyy);
    const QString project = acmeLaunch(layout);
    ASSERT_TRUE(QDir().mkpath(w + "/2024/Client work/Acme") && QDir().mkpath(w + "/Elsewhere"));
    ASSERT_TRUE(TestVolumes::makeSubvolume(w + "/" + project));
    ASSERT_TRUE(QDir().mkpath(w + "/" + project + "/Footage") && QDir().mkpath(w + "/" + project + "/Bound"));
    const TestVolumes::BoundFolder bound(w + "/Elsewhere", w + "/" + project + "/Bound");
    ASSERT_TRUE(bound.ok());
    DriveRecord drive;
    {
        Catalog c(space.catalogPath());
        drive = catalogueVolume(c, w, DriveRole::working);
        catalogueDrive(c, "C1", "FAKE A001", DriveRole::card);
    }
    AppModel& m = start();
    ASSERT_TRUE(finished(m.idle()));
    Check1Result check;
    check.cardUUID = "C1";
    check.targetUUID = drive.uuid;
    check.groups = {whereGroup("FX3", "2024-05-02", {"A.MP4"}, Status::red, std::nullopt, 2)};
    setCheck(m, "C1", check);
    std::optional<QString> answer;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString&) { return answer; };

    const struct {
        const char* name;
        QString answer;
        std::optional<QString> message;
        std::optional<QString> remembered;
    } cases[] = {
        {"a folder bound over one in the project", w + "/" + project + "/Bound", "Pick a folder on " + drive.name + ".", {}},
        {"a folder in the project's subvolume", w + "/" + project + "/Footage", std::nullopt, project + "/Footage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        answer = c.answer;
        m.messages().dismiss();
        m.card("C1")->chooseFolder(false);
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(m.messages().sentence(), c.message);
        EXPECT_EQ(m.catalog().setting(
                      DestinationKeys::destinationKey(DestinationKeys::destination, "C1", drive.uuid, check.groups[0])),
                  c.remembered);
    }
}

// The question is asked and its answer lands after looks at the drive, and
// the card may go meanwhile: a card still plugged in keeps the folder and,
// asked from the popover, brings it up again; a card whose session ended before
// the panel is not asked about, and one that went behind the panel gets no
// session back and no popover.
TEST_F(WhereFilesGo, AFolderQuestionForACardThatWentIsDropped) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    const Check1Result check = checkOf({whereGroup("A7", "2024-05-02", {"A.MP4"}, Status::red, std::nullopt)});
    enum class Goes { no, beforeThePanel, behindThePanel };
    for (const Goes goes : {Goes::no, Goes::beforeThePanel, Goes::behindThePanel}) {
        SCOPED_TRACE(static_cast<int>(goes));
        StandInDrives::mounts(m)["C1"] = "/nowhere/C1";
        setCheck(m, "C1", check);
        m.popover().setFocus(std::nullopt);
        const auto cardGoes = [&] {
            StandInDrives::mounts(m).erase("C1");
            m.endCardSession("C1");
        };
        int asked = 0;
        m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString&) {
            ++asked;
            if (goes == Goes::behindThePanel) cardGoes();
            return std::optional<QString>(root() + "/" + whereLaunch + "/Video/A7");
        };
        record->calls.clear();
        m.card("C1")->chooseFolder(true);
        // The panel comes once the drive was looked at, on a later turn.
        if (goes == Goes::beforeThePanel) cardGoes();
        ASSERT_TRUE(finished(m.idle()));
        EXPECT_EQ(asked, goes == Goes::beforeThePanel ? 0 : 1);
        EXPECT_EQ(m.cards().session("C1") != nullptr, goes == Goes::no);
        EXPECT_EQ(record->of("needsAttention"), goes == Goes::no ? QStringList{"needsAttention C1"} : QStringList{});
        EXPECT_EQ(m.popover().focus(), goes == Goes::no ? std::optional<QString>("C1") : std::nullopt);
        if (goes == Goes::no) {
            EXPECT_EQ(m.cards().values(&CardSession::check1).at("C1").groups[0].suggest, whereLaunch + "/Video/A7");
        }
        m.endCardSession("C1");
    }
}

// The working drive unplugged behind the panel: the answer cannot be on it any
// more, and the user reads that the drive is to be plugged in, not that the
// folder they picked on it is not on it.
TEST_F(WhereFilesGo, AFolderAnsweredAfterTheDriveWentAsksForTheDrive) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::mounts(m)["C1"] = "/nowhere/C1";
    setCheck(m, "C1", checkOf({whereGroup("A7", "2024-05-02", {"A.MP4"}, Status::red, std::nullopt)}));
    const QString answer = root() + "/" + whereLaunch + "/Video/A7";
    int asked = 0;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString&) {
        ++asked;
        StandInDrives::mounts(m).erase(working.uuid);
        work.reset();
        return std::optional<QString>(answer);
    };
    m.card("C1")->chooseFolder(false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(m.messages().sentence(), "Plug in your working drive first.");
    EXPECT_EQ(m.cards().values(&CardSession::check1).at("C1").groups[0].suggest, std::nullopt);
}

// A card whose name holds place markers (a label typed on the camera) is asked
// about by its whole name, the count and the drive where they belong.
TEST_F(WhereFilesGo, TheFolderQuestionKeepsACardNameWithPlaceMarkersWhole) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    StandInDrives::records(m).push_back(CatalogRows::drive("C2", "CARD %2 %3", DriveRole::card));
    StandInDrives::mounts(m)["C2"] = "/nowhere/C2";
    Check1Result check = checkOf({whereGroup("A7", "2024-05-02", {"A.MP4"}, Status::red, std::nullopt)});
    check.cardUUID = "C2";
    setCheck(m, "C2", check);
    QStringList questions;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString& message) {
        questions << message;
        return std::optional<QString>();
    };
    m.card("C2")->chooseFolder(false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(questions, QStringList{"Where should CARD %2 %3's 1 files go on " + working.name + "?"});
}

// The card's copy target changed behind the panel (picked on the card page, or
// another working drive plugged in): the folder was picked on the drive asked
// about, so it is kept for neither drive, and the question is asked again
// about the drive the card goes to now.
TEST_F(WhereFilesGo, AFolderAnsweredAfterTheTargetChangedIsAskedAgain) {
    AppModel& m = startWithWorkingDrive();
    REQUIRE_VOLUME(*work);
    MountedVolume other(space.volumeRoot(), "FAKE-SECOND");
    REQUIRE_VOLUME(other);
    ASSERT_TRUE(QDir().mkpath(other.mountPoint() + "/" + whereLaunch + "/Video/A7"));
    const DriveRecord second = catalogueVolume(m.catalog(), other.mountPoint(), DriveRole::working);
    StandInDrives::records(m).push_back(second);
    StandInDrives::mounts(m)[second.uuid] = other.mountPoint();
    StandInDrives::mounts(m)["C1"] = "/nowhere/C1";
    const Check1Result check = checkOf({whereGroup("A7", "2024-05-02", {"A.MP4"}, Status::red, std::nullopt)});
    setCheck(m, "C1", check);
    m.openCard("C1").setCardTarget({working.uuid, CopyTarget::Reason::of(CopyTarget::Reason::Case::picked)});
    QStringList questions;
    m.hooks().folderPicking.chooseFolder = [&](const QString&, const QString&, const QString& message) {
        questions << message;
        if (questions.size() > 1) return std::optional<QString>();
        m.openCard("C1").setCardTarget({second.uuid, CopyTarget::Reason::of(CopyTarget::Reason::Case::picked)});
        return std::optional<QString>(root() + "/" + whereLaunch + "/Video/A7");
    };
    m.card("C1")->chooseFolder(false);
    ASSERT_TRUE(finished(m.idle()));
    EXPECT_EQ(questions, (QStringList{"Where should FAKE A001's 1 files go on " + working.name + "?",
                                      "Where should FAKE A001's 1 files go on " + second.name + "?"}));
    for (const QString& drive : {working.uuid, second.uuid}) {
        SCOPED_TRACE(drive.toStdString());
        EXPECT_EQ(m.catalog().setting(
                      DestinationKeys::destinationKey(DestinationKeys::destination, "C1", drive, check.groups[0])),
                  std::nullopt);
    }
    EXPECT_FALSE(m.messages().sentence().has_value());
}
