/*
 * Checks the log of plugged-in volumes: how one line is worded, how lines are stored in the
 * catalog and how they are shown to people. PlugInNotes::add appends to a JSON array in the
 * "plugins.notes" setting, all reads it back as lines, and text puts a heading above them. Most
 * tests open a fresh NotesCatalog and pass the fixed time kNoon, so the results don't depend on
 * the clock.
 */
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Drives/PlugInNotes.h"
#include "DrivesTestSupport.h"
#include "Support/LogCatcher.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ctime>

namespace {

struct NotesCatalog {
    // Declared before the catalog, so the folder exists when the database is opened and is removed
    // only after the catalog is destroyed.
    QTemporaryDir dir;
    Catalog catalog{dir.path() + "/catalog.sqlite"};
};

const Date kNoon = Date::fromUnix(1781870400);  // 2026-06-19 12:00:00 UTC

}  // namespace

TEST(PlugInNotes, LinesAndTheirDate) {
    // The expected text shows noon in UTC, so the zone is set first and tzset makes the C library
    // take it up.
    ScopedEnvironment tz("TZ", "UTC");
    tzset();
    // The fraction is cut off, not rounded: 12:00:00.9 is still written as 12:00:00.
    EXPECT_EQ(PlugInNotes::line("Card A", "not checked", PlugInNotes::noIDWhy(), kNoon.addingSeconds(0.9)),
              QString::fromUtf8("2026-06-19 12:00:00 \xC2\xB7 Card A \xC2\xB7 not checked \xC2\xB7 "
                                "Linux gives it no ID number"));
    EXPECT_EQ(PlugInNotes::line("Card A", "card", std::nullopt, kNoon),
              QString::fromUtf8("2026-06-19 12:00:00 \xC2\xB7 Card A \xC2\xB7 card"));
    // An empty reason differs from none: it still adds the last separator, with nothing after it.
    EXPECT_EQ(PlugInNotes::line("Card A", "card", QString(""), kNoon),
              QString::fromUtf8("2026-06-19 12:00:00 \xC2\xB7 Card A \xC2\xB7 card \xC2\xB7 "));
}

TEST(PlugInNotes, LogKeepsTheNewestTwoHundred) {
    NotesCatalog c;
    PlugInNotes::add("Card 1", "card", std::nullopt, c.catalog, kNoon);
    const auto stored = c.catalog.setting("plugins.notes");
    ASSERT_TRUE(stored);
    EXPECT_EQ(Json::parse(stored->toStdString()).size(), 1u);
    EXPECT_FALSE(stored->contains('\n')) << "compact JSON";

    // Card 1 is already stored, so this makes 205 notes. The five oldest fall out, leaving Card 6
    // to Card 205.
    for (int i = 2; i <= 205; ++i) {
        PlugInNotes::add(QString("Card %1").arg(i), "card", std::nullopt, c.catalog, kNoon);
    }
    const QStringList lines = PlugInNotes::all(c.catalog);
    ASSERT_EQ(lines.size(), 200);
    // The separators on both sides keep "Card 6" from also matching "Card 60".
    EXPECT_TRUE(lines.first().contains(QString::fromUtf8("\xC2\xB7 Card 6 \xC2\xB7")));
    EXPECT_TRUE(lines.last().contains(QString::fromUtf8("\xC2\xB7 Card 205 \xC2\xB7")));
}

TEST(PlugInNotes, UnreadableLogStartsAfresh) {
    NotesCatalog c;
    LogCatcher log;
    // Three kinds of damage: text that isn't JSON, JSON that isn't an array, and an array holding
    // something other than text. The last one shows that a single bad entry discards the whole
    // list, "ok" included.
    for (const char* bad : {"not json", R"({"a":1})", R"(["ok", 3])"}) {
        c.catalog.setSetting("plugins.notes", QString(bad));
        EXPECT_TRUE(PlugInNotes::all(c.catalog).isEmpty()) << bad;
        PlugInNotes::add("Card", "drive", std::nullopt, c.catalog, kNoon);
        // Exactly one line means that add replaced the unreadable value instead of failing on it
        // or keeping part of it.
        EXPECT_EQ(PlugInNotes::all(c.catalog).size(), 1) << bad;
    }
    // What could not be read is logged, not dropped without a word.
    EXPECT_GE(log.count("veskar.drives", QtWarningMsg, "reading the stored plug-in notes"), 2);
}

TEST(PlugInNotes, TextForPeople) {
    NotesCatalog c;
    const QString heading = "What Veskar saw plugged in (newest last; drive names only, nothing about files):";
    EXPECT_EQ(PlugInNotes::text(c.catalog), heading + "\n(nothing yet)");
    PlugInNotes::add("A", "card", std::nullopt, c.catalog, kNoon);
    PlugInNotes::add("B", "ignored", "a disk image", c.catalog, kNoon);
    const QStringList lines = PlugInNotes::all(c.catalog);
    EXPECT_EQ(PlugInNotes::text(c.catalog), heading + "\n" + lines.join("\n"));
}

TEST(PlugInNotes, CardPopoverTexts) {
    EXPECT_EQ(PlugInNotes::twinWhy(), "another card with the same ID number is plugged in");
    EXPECT_EQ(PlugInNotes::noIDLine("A"),
              (PlugInNotes::CardLine{"Can't be checked",
                                     "Linux gives this card no ID number, so Veskar can't tell it apart from other "
                                     "cards. Copy it in your file manager for now."}));
    EXPECT_EQ(PlugInNotes::twinLine("A"),
              (PlugInNotes::CardLine{"Can't be checked",
                                     "Another card with the same ID number is plugged in, so Veskar can't tell them "
                                     "apart. Take one out and Veskar checks the other."}));
    // The card's name doesn't change either text.
    EXPECT_EQ(PlugInNotes::noIDLine("B"), PlugInNotes::noIDLine("A"));
    EXPECT_EQ(PlugInNotes::twinLine("B"), PlugInNotes::twinLine("A"));
}
