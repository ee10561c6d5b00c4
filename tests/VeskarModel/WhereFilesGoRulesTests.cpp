// Don't-count rules, copy options, the date style and set-aside suggestions,
// over a real catalog and a real working drive.
#include "WhereFilesGo.h"

// A proposal counts the card's files of that extension in any letter case;
// only the file name's last dot counts, and a name that only starts with a dot
// has no extension (the rule would not match it).
TEST_F(WhereFilesGo, AskDontCountCountsTheCardsFiles) {
    AppModel& m = start();
    Check1Result check;
    for (const char* path : {"A001.MXF", "CLIP/A002.mxf", "B.MOV", "NOEXT", "X.MXF/INSIDE", "Y.LRV.mxf", "CLIP/.mxf",
                             ".MOV"}) {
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
