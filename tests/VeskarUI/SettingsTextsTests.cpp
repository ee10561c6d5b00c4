// The settings window's words that are pure functions of their inputs: the
// drive-notes header from the kernel's version, the web-mail link, the page
// it opens on, and the wording of a drive's row, line, note and removal.
#include "Harness.h"
#include "VeskarUI/StdText.h"

#include "Common/StatusWords.h"
#include "VeskarModel/Drives/DriveList.h"
#include "VeskarUI/Settings/SettingsTexts.h"

#include <QDateTime>
#include <QUrlQuery>

namespace {

// Checks the settings wording by calling the static SettingsTexts functions directly, with no
// window, model or catalog. Most tests walk a table of inputs beside the exact text expected, so a
// changed word, dot or ellipsis fails the row it belongs to. Drives come from record(), which
// fixes the id to "D1" and defaults to an ext4 file system; passing "Mac folder" instead is what
// makes a drive count as a folder on this computer. Tests that need sizes, a medium or dates set
// them on the returned record afterwards.
DriveRecord record(const QString& name, DriveRole role, const QString& fileSystem = "ext4") {
    DriveRecord d = CatalogRows::drive("D1", name, role);
    d.fileSystem = fileSystem;
    return d;
}

TEST(SettingsTexts, DriveNotesHeaderNamesTheKernelPatchOnlyAboveZero) {
    const struct {
        // A zero patch number is dropped and anything from the dash on is cut: "6.1.0-18-amd64"
        // gives 6.1, while "6.1.76-1" keeps its 76. Text with no version in it passes through as
        // it stands.
        QString kernel, header;
    } cases[] = {{"6.1.0-18-amd64", "Veskar 2.3 · Linux 6.1"},
                 {"6.1.76-1", "Veskar 2.3 · Linux 6.1.76"},
                 {"5.15", "Veskar 2.3 · Linux 5.15"},
                 {"weird", "Veskar 2.3 · Linux weird"}};
    for (const auto& c : cases) EXPECT_EQ(SettingsTexts::driveNotesHeader("2.3", c.kernel), c.header) << s(c.kernel);
}

TEST(SettingsTexts, WebMailLinkCarriesItsItemsInOrderAndTheHeaderAtTheFoot) {
    // Has to come before the link is built, because the "to" item is expected to carry this
    // address.
    const EnvironmentValue address("VeskarSupportAddress", QString("help@veskar.test"));
    const QUrl link = SettingsTexts::webMailLink("2.3", "6.1.4");
    EXPECT_EQ(link.scheme(), "https");
    // Decoded in full, so line breaks, the dash and the middle dot compare as plain characters and
    // not as percent codes.
    const QList<std::pair<QString, QString>> items = QUrlQuery(link).queryItems(QUrl::FullyDecoded);
    // Stops the test on a wrong count, since the lines below index items 0 to 4.
    ASSERT_EQ(items.size(), 5);
    const QStringList keys{items[0].first, items[1].first, items[2].first, items[3].first, items[4].first};
    EXPECT_EQ(keys, (QStringList{"view", "fs", "to", "su", "body"}));
    EXPECT_EQ(items[0].second, "cm");
    EXPECT_EQ(items[1].second, "1");
    EXPECT_EQ(items[2].second, "help@veskar.test");
    EXPECT_EQ(items[3].second, "Veskar support");
    // The leading line breaks leave room to write above the header.
    EXPECT_EQ(items[4].second, QString("\n\n\n\u2014\nVeskar 2.3 · Linux 6.1.4"));
}

TEST(SettingsTexts, OpeningPageIsHelpOnlyWhenAsked) {
    const SettingsPage drive = SettingsPage::drive("D1");
    EXPECT_EQ(SettingsTexts::openingPage(true, drive), SettingsPage::help());
    EXPECT_EQ(SettingsTexts::openingPage(false, drive), drive);
    // Pages must differ by drive id, or the comparison above would also accept another drive's
    // page.
    EXPECT_NE(SettingsPage::drive("D1"), SettingsPage::drive("D2"));
}

// A folder on this computer is worded as one whatever its stored role.
TEST(SettingsTexts, DriveRowsNotesAndRemovalFollowTheKindOfDrive) {
    const struct {
        DriveRecord drive;
        QString symbol, subtitle;
        // No value means no note at all. The role still matters here: a folder kept for backup has
        // the backup note, an ignored one has none.
        std::optional<QString> note;
        QString button, title, confirm;
    } cases[] = {
        {record("Home", DriveRole::backup, "Mac folder"), "laptopcomputer", "Folder on this computer",
         "Veskar only ever adds checked copies to backup drives and never changes or removes what is there.", "Stop using this folder…", "Stop using Home?", "Stop using it"},
        {record("Home", DriveRole::ignore, "Mac folder"), "laptopcomputer", "Folder on this computer", std::nullopt,
         "Stop using this folder…", "Stop using Home?", "Stop using it"},
        {record("Vault", DriveRole::backup), "externaldrive.badge.checkmark", "Backup",
         "Veskar only ever adds checked copies to backup drives and never changes or removes what is there.", "Remove from Veskar…", "Remove Vault from Veskar?", "Remove"},
        {record("Junk", DriveRole::ignore), "externaldrive", "Ignored",
         "Drives are remembered by the drive itself, not its name. Veskar only adds folders and copies to working "
         "drives.",
         "Remove from Veskar…", "Remove Junk from Veskar?", "Remove"},
        {record("<b>Work</b>", DriveRole::working), "externaldrive", "Working",
         "Drives are remembered by the drive itself, not its name. Veskar only adds folders and copies to working "
         "drives.",
         "Remove from Veskar…", "Remove <b>Work</b> from Veskar?", "Remove"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.drive.name + " " + c.drive.fileSystem));
        EXPECT_EQ(SettingsTexts::driveSymbol(c.drive), c.symbol);
        EXPECT_EQ(SettingsTexts::driveSubtitle(c.drive), c.subtitle);
        EXPECT_EQ(SettingsTexts::driveNote(c.drive), c.note);
        EXPECT_EQ(SettingsTexts::removeButton(c.drive), c.button);
        // The name is expected letter for letter, so "<b>Work</b>" keeps its tags in the title.
        EXPECT_EQ(SettingsTexts::removeTitle(c.drive, DriveList::shownName(c.drive)), c.title);
        EXPECT_EQ(SettingsTexts::removeConfirm(c.drive), c.confirm);
    }
    // The working role is passed on purpose: the folder wording must win over it.
    EXPECT_TRUE(SettingsTexts::removeMessage(record("Home", DriveRole::working, "Mac folder"))
                    .contains("never moves or deletes them"));
    EXPECT_TRUE(SettingsTexts::removeMessage(record("Vault", DriveRole::backup)).contains("Nothing on the drive changes"));
}

TEST(SettingsTexts, DriveLineSaysSizeKindWhereAndWhenAdded) {
    // Noon keeps both dates well away from midnight, where a small time shift could change the day
    // shown.
    const Date march3 = Date::fromQDateTime(QDateTime(QDate(2026, 3, 3), QTime(12, 0)));
    const Date may9 = Date::fromQDateTime(QDateTime(QDate(2026, 5, 9), QTime(12, 0)));
    DriveRecord ssd = record("Work", DriveRole::working);
    ssd.capacity = 2'000'000'000'000;
    ssd.medium = MediumType::ssd;
    ssd.added = march3;
    ssd.lastSeen = may9;
    // With no capacity, medium or added date set, the line falls back to "Drive" and leaves those
    // parts out.
    DriveRecord bare = record("Old", DriveRole::backup);
    bare.lastSeen = may9;
    // Copied after lastSeen is set, so its row shows that "plugged in" replaces the last seen
    // date.
    DriveRecord hdd = bare;
    hdd.medium = MediumType::hdd;
    DriveRecord folder = record("Footage", DriveRole::working, "Mac folder");
    // Free space and capacity differ so the rows show which is used: free space when the folder's
    // root is given and found, capacity when there is no root.
    folder.free = 5'000'000'000;
    folder.capacity = 9'000'000'000;
    folder.lastSeen = may9;
    ComputerFolders::Root root;
    root.id = "D1";
    root.path = "/home/user/Pictures/Footage";
    root.place = ComputerFolders::Place::pictures;
    // The expected sizes come from the same formatter, so these rows check where a size stands,
    // not how it is rounded.
    const QString twoTB = Summary::bytes(ssd.capacity);
    const struct {
        DriveRecord drive;
        bool plugged, mounted;
        std::optional<ComputerFolders::Root> root;
        QString line;
    } cases[] = {
        {ssd, true, true, std::nullopt, twoTB + " SSD · plugged in · added 3 Mar"},
        {ssd, true, false, std::nullopt, twoTB + " SSD · plugged in · added 3 Mar"},  // among the other volumes
        {ssd, false, false, std::nullopt, twoTB + " SSD · last seen 9 May · added 3 Mar"},
        {bare, false, false, std::nullopt, "Drive · last seen 9 May"},
        {hdd, true, true, std::nullopt, "HDD · plugged in"},
        {folder, true, true, root, "In " + root.placeWords() + " · " + Summary::bytes(folder.free) + " free"},
        {folder, false, false, root, "In " + root.placeWords() + " · can't find it"},
        {folder, false, false, std::nullopt, Summary::bytes(folder.capacity) + " Drive · last seen 9 May"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(s(c.line));
        EXPECT_EQ(SettingsTexts::driveDetail(c.drive, c.plugged, c.mounted, c.root), c.line);
    }
}

}  // namespace
