/*
 * These tests check what folder layouts, the date style and project-day records leave in the
 * catalog's settings, and what is read back from them. Layouts sit under "template." plus the
 * drive, the date style under "dateStyle" and day records under "shoots.days." plus the drive.
 * Each test gets its own catalog file, so a setting written by one cannot show up in another.
 * Several tests write raw text with setSetting and then read it through the typed functions, which
 * pins down how unreadable text is treated.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Folders/FolderTemplate.h"
#include "VeskarCore/Folders/ProjectDays.h"
#include "VeskarCore/Folders/ShootError.h"

#include "VeskarCore/Media/QtPrinters.h"
#include <QTemporaryDir>
#include <gtest/gtest.h>

using Folder = FolderTemplate::Folder;
using Level = FolderTemplate::Level;
using NewShoot::DateStyle;

namespace {
class CatalogFixture : public ::testing::Test {
protected:
    // The order of these two members matters: the catalog's initializer asks this directory for
    // its path, so the directory must be constructed first. Members are destroyed in reverse, so
    // the catalog goes before its directory is removed.
    QTemporaryDir folder;
    Catalog catalog{folder.filePath("catalog.sqlite")};
};
using LayoutStorage = CatalogFixture;
using DateStyleSetting = CatalogFixture;
using ProjectDayRecord = CatalogFixture;
}  // namespace

TEST_F(LayoutStorage, DrivesWithoutALayoutGetTheClassicOneInTheCommonStyle) {
    // saved() reports whether the drive has a stored layout, while forDrive() fills the gap with a
    // default built from the common date style.
    EXPECT_EQ(FolderTemplate::saved("D1", catalog), std::nullopt);
    EXPECT_EQ(FolderTemplate::forDrive("D1", catalog), FolderTemplate::classic(DateStyle::ddmmyy));
    catalog.setSetting("dateStyle", QString("YYYY-MM-DD"));
    EXPECT_EQ(FolderTemplate::forDrive("D1", catalog), FolderTemplate::classic(DateStyle::iso));
    // The style text is matched by letter case, so this spelling is not taken as iso and the
    // default style returns.
    catalog.setSetting("dateStyle", QString("yyyy-mm-dd"));
    EXPECT_EQ(FolderTemplate::forDrive("D1", catalog), FolderTemplate::classic(DateStyle::ddmmyy));

    // Stored texts that do not decode count as no layout and are left untouched.
    for (const char* bad : {"{}", "not json", R"({"levels":[],"date":"DD.MM.YY","shootName":true,"inside":[{"name":"V","when":"video","role":"video","children":[]}],"source":"s"})"}) {
        catalog.setSetting("template.D1", QString(bad));
        EXPECT_EQ(FolderTemplate::saved("D1", catalog), std::nullopt) << bad;
        EXPECT_EQ(FolderTemplate::forDrive("D1", catalog), FolderTemplate::classic(DateStyle::ddmmyy));
        EXPECT_EQ(catalog.setting("template.D1"), QString(bad));
    }
}

TEST_F(LayoutStorage, SaveReadBackAndForget) {
    FolderTemplate layout = FolderTemplate::presets().front().template_;
    // The extra year level makes the layout differ from the preset it started from, so an equal
    // result must come from the catalog.
    layout.levels.insert(layout.levels.begin(), Level::year());
    layout.save("D2", catalog);
    EXPECT_EQ(FolderTemplate::saved("D2", catalog), layout);
    EXPECT_EQ(FolderTemplate::forDrive("D2", catalog), layout);
    EXPECT_EQ(catalog.setting("template.D2"), layout.encoded());
    EXPECT_FALSE(catalog.setting("template.D2")->contains("separator"));
    EXPECT_EQ(FolderTemplate::saved("D1", catalog), std::nullopt);  // per drive

    // Forgetting removes the setting itself; it does not leave an empty text behind.
    FolderTemplate::forget("D2", catalog);
    EXPECT_EQ(FolderTemplate::saved("D2", catalog), std::nullopt);
    EXPECT_EQ(catalog.setting("template.D2"), std::nullopt);
}

TEST_F(LayoutStorage, ALayoutWithProblemsIsNotSaved) {
    FolderTemplate good = FolderTemplate::classic(DateStyle::iso);
    good.save("D3", catalog);
    FolderTemplate bad = good;
    // This level is the second client level and also lies below the first, so one push breaks two
    // rules. The folder pushed next repeats a name the classic layout already has, which gives the
    // third sentence of the message.
    bad.levels.push_back(Level::client());
    bad.inside.push_back(Folder("footage", Folder::When::always, Folder::Role::plain));
    try {
        bad.save("D3", catalog);
        FAIL() << "saved a layout with problems";
    } catch (const NewShoot::ShootError& e) {
        EXPECT_EQ(e.description, "Not saved: Only one client level. Below the client, only fixed folder names. "
                                 "Two folders with the same name.");
    }
    // The refusal must come before anything is written: the layout saved earlier is still there.
    EXPECT_EQ(FolderTemplate::saved("D3", catalog), good);
}

TEST_F(DateStyleSetting, StoredAsTextReadStrictly) {
    EXPECT_EQ(NewShoot::dateStyle(catalog), DateStyle::ddmmyy);
    NewShoot::setDateStyle(DateStyle::mmddyy, catalog);
    EXPECT_EQ(catalog.setting("dateStyle"), "MM.DD.YY");
    EXPECT_EQ(NewShoot::dateStyle(catalog), DateStyle::mmddyy);
    // Unreadable text leads to the default style, not to the month-first one that was stored
    // before it.
    catalog.setSetting("dateStyle", QString("dd.mm.yy"));
    EXPECT_EQ(NewShoot::dateStyle(catalog), DateStyle::ddmmyy);
}

TEST_F(ProjectDayRecord, RecordsAndReadsBackPerDriveAndProject) {
    ProjectDays::record("2025/Acme/31.05.25 Shoot", "2025-05-31", 1, catalog, "D1");
    ProjectDays::record("2025/Acme/31.05.25 Shoot", "2025-06-01", 2, catalog, "D1");
    ProjectDays::record("Other", "2025-06-01", 1, catalog, "D2");
    EXPECT_EQ(ProjectDays::known(catalog, "D1", "2025/Acme/31.05.25 Shoot"),
              (ProjectDays::Days{{"2025-05-31", 1}, {"2025-06-01", 2}}));
    // Projects are counted here, not days: the two days recorded on D1 belong to one project.
    EXPECT_EQ(ProjectDays::all(catalog, "D1").size(), 1u);
    EXPECT_TRUE(ProjectDays::known(catalog, "D1", "Other").empty());

    // An unreadable record reads as empty and is replaced by the next record.
    catalog.setSetting("shoots.days.D3", QString("[1,2]"));
    EXPECT_TRUE(ProjectDays::all(catalog, "D3").empty());
    ProjectDays::record("P", "2025-01-01", 3, catalog, "D3");
    EXPECT_EQ(ProjectDays::all(catalog, "D3"), (ProjectDays::Record{{"P", {{"2025-01-01", 3}}}}));
}
