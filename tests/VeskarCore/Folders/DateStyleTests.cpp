/*
 * Checks how shoot dates are written, read and found in folder names, and which names a folder may
 * have. Most tests are tables of cases run through one loop, so a new rule usually means a new
 * row. Dates are built at noon when they are to be written and at the start of the day when they
 * are the expected result of reading. The tests share only those two helpers and can run in any
 * order; the last one alone works on disk, in temporary folders.
 */
#include "Common/Text.h"
#include "VeskarCore/Folders/DateStyle.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Uses startOfDay instead of a fixed 00:00, because in some zones a clock change skips midnight.
Date day(int y, int m, int d) { return Date::fromQDateTime(QDate(y, m, d).startOfDay()); }
// Midday, so the local calendar day is the same whatever the zone offset.
Date noon(int y, int m, int d) { return Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(12, 0))); }
}  // namespace

TEST(DateStyle, TextsPatternsAndWrittenDates) {
    // Here length counts the characters of the written date, separators included: 31.05.25 is 8
    // and 250531 is 6.
    struct Case { NewShoot::DateStyle style; const char* raw; const char* written; int length; };
    // The date is picked so that swapped fields show. Neither 31 nor 25 can be a month, and
    // 25.05.31 read day first would be 25 May 2031, not 31 May 2025.
    const Case cases[] = {
        {NewShoot::DateStyle::ddmmyy, "DD.MM.YY", "31.05.25", 8},   {NewShoot::DateStyle::yymmdd, "YY.MM.DD", "25.05.31", 8},
        {NewShoot::DateStyle::iso, "YYYY-MM-DD", "2025-05-31", 10}, {NewShoot::DateStyle::compact, "YYMMDD", "250531", 6},
        {NewShoot::DateStyle::mmddyy, "MM.DD.YY", "05.31.25", 8},   {NewShoot::DateStyle::ddmmyyDash, "DD-MM-YY", "31-05-25", 8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(NewShoot::DateStyles::rawValue(c.style), c.raw);
        EXPECT_EQ(NewShoot::DateStyles::fromRawValue(c.raw), c.style);
        EXPECT_EQ(NewShoot::DateStyles::example(c.style, noon(2025, 5, 31)), c.written);
        EXPECT_EQ(NewShoot::DateStyles::length(c.style), c.length);
        // Written from noon but read back as the start of the day: the time of day does not
        // survive the text.
        EXPECT_EQ(NewShoot::readDate(c.written, c.style), day(2025, 5, 31)) << c.raw;
        // Only the round trip through JSON is checked here, not the text that is stored.
        const Json j = c.style;
        EXPECT_EQ(j.get<NewShoot::DateStyle>(), c.style);
    }
    // Raw values match exactly: neither another case nor a leading space is forgiven.
    EXPECT_EQ(NewShoot::DateStyles::fromRawValue("dd.mm.yy"), std::nullopt);
    EXPECT_EQ(NewShoot::DateStyles::fromRawValue(" DD.MM.YY"), std::nullopt);
    // An unknown style in JSON throws instead of quietly becoming some default style.
    EXPECT_THROW(Json("yyyy-mm-dd").get<NewShoot::DateStyle>(), nlohmann::json::exception);
    // The year is padded to four digits, so the text keeps its length of 10.
    EXPECT_EQ(NewShoot::DateStyles::example(NewShoot::DateStyle::iso, noon(812, 1, 2)), "0812-01-02");
}

TEST(DateStyle, ReadingIsStrict) {
    struct Case { const char* text; NewShoot::DateStyle style; };
    // Each row breaks one rule: a day or month that doesn't exist, the wrong separator, a digit
    // too few or too many, a letter O for a zero, a plus sign that number parsers often accept,
    // full-width digits, and no text at all.
    for (const Case& c : {Case{"31.02.25", NewShoot::DateStyle::ddmmyy}, Case{"01.13.25", NewShoot::DateStyle::ddmmyy},
                          Case{"31-05-25", NewShoot::DateStyle::ddmmyy}, Case{"3.05.25", NewShoot::DateStyle::ddmmyy},
                          Case{"31.05.250", NewShoot::DateStyle::ddmmyy}, Case{"2024-04-31", NewShoot::DateStyle::iso},
                          Case{"2O25-05-31", NewShoot::DateStyle::iso}, Case{"+1.05.25", NewShoot::DateStyle::ddmmyy},
                          Case{"\uff13\uff11.05.25", NewShoot::DateStyle::ddmmyy}, Case{"", NewShoot::DateStyle::compact}})
        EXPECT_EQ(readDate(QString::fromUtf8(c.text), c.style), std::nullopt) << c.text;
    // Two-digit years are this century.
    EXPECT_EQ(NewShoot::readDate("01.05.99", NewShoot::DateStyle::ddmmyy), day(2099, 5, 1));
    // The day is checked against its own year: 2024 is a leap year, so 29 February stands.
    EXPECT_EQ(NewShoot::readDate("29.02.24", NewShoot::DateStyle::ddmmyy), day(2024, 2, 29));
}

TEST(DateStyle, ReadingOrder) {
    using V = std::vector<NewShoot::DateStyle>;
    using enum NewShoot::DateStyle;
    // The styles asked for come first, then ddmmyy, yymmdd, iso and compact in that order, without
    // those already listed.
    EXPECT_EQ(NewShoot::DateStyles::reading({iso}), (V{iso, ddmmyy, yymmdd, compact}));
    // Month first drops the two dotted fallbacks, which look the same but order the fields
    // differently. With ddmmyy kept, 13.05.25 could be taken for 13 May.
    EXPECT_EQ(NewShoot::DateStyles::reading({mmddyy}), (V{mmddyy, iso, compact}));
    EXPECT_EQ(NewShoot::DateStyles::reading({ddmmyyDash}), (V{ddmmyyDash, ddmmyy, yymmdd, iso, compact}));
    // A style given twice is kept once, at its first place.
    EXPECT_EQ(NewShoot::DateStyles::reading({compact, compact, yymmdd}), (V{compact, yymmdd, ddmmyy, iso}));
}

TEST(DateStyle, DateInName) {
    struct Case { const char* name; NewShoot::DateStyle style; std::optional<Date> date; };
    // A space or an underscore parts the date from the rest; a dash or nothing does not. The style
    // passed in decides what 05.06.07 means, while an iso date is found under ddmmyy too.
    const Case cases[] = {
        {"2025-05-31", NewShoot::DateStyle::iso, day(2025, 5, 31)},
        {"Shoot 2025-05-31", NewShoot::DateStyle::ddmmyy, day(2025, 5, 31)},
        {"Shoot-2025-05-31", NewShoot::DateStyle::iso, std::nullopt},
        {"2025-05-31Shoot", NewShoot::DateStyle::iso, std::nullopt},
        {"2025-05-31_Shoot", NewShoot::DateStyle::ddmmyy, day(2025, 5, 31)},
        {"Shoot_2025-05-31", NewShoot::DateStyle::ddmmyy, day(2025, 5, 31)},
        {"13.05.25 Shoot", NewShoot::DateStyle::mmddyy, std::nullopt},
        {"13.05.25 Shoot", NewShoot::DateStyle::ddmmyy, day(2025, 5, 13)},
        {"05.06.07 Shoot", NewShoot::DateStyle::ddmmyy, day(2007, 6, 5)},
        {"05.06.07 Shoot", NewShoot::DateStyle::yymmdd, day(2005, 6, 7)},
        {"05.06.07 Shoot", NewShoot::DateStyle::mmddyy, day(2007, 5, 6)},
        // A date at the start in a fallback style wins over one at the end in the drive's own style.
        {"250531 Shoot 31.05.24", NewShoot::DateStyle::ddmmyy, day(2025, 5, 31)},
        {"Wedding", NewShoot::DateStyle::iso, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(NewShoot::dateInName(c.name, c.style), c.date) << c.name;
    // Characters are user-perceived: an accent on the separator makes it no separator.
    EXPECT_FALSE(NewShoot::startsWithDate(QString::fromUtf8("2025-05-31 \u0301Shoot"), NewShoot::DateStyle::iso));
    EXPECT_TRUE(NewShoot::endsWithDate(QString::fromUtf8("Caf\u00e9 2025-05-31"), NewShoot::DateStyle::iso));
    // A name that is nothing but a date does not count as ending with one, though dateInName still
    // finds it, as the first row shows.
    EXPECT_FALSE(NewShoot::endsWithDate("2025-05-31", NewShoot::DateStyle::iso));
}

TEST(DateStyle, FolderNamesAndDateWords) {
    // A title of blanks alone leaves just the date, with no space trailing after it.
    EXPECT_EQ(NewShoot::folderName(noon(2025, 5, 31), " \t ", NewShoot::DateStyle::ddmmyy), "31.05.25");
    EXPECT_EQ(NewShoot::folderName(noon(2025, 5, 31), "  Wedding  ", NewShoot::DateStyle::iso), "2025-05-31 Wedding");
    EXPECT_TRUE(NewShoot::name("31.05.25", "31.05.25"));
    EXPECT_TRUE(NewShoot::name("31.05.25_Wedding", "31.05.25"));
    EXPECT_FALSE(NewShoot::name("31.05.25-Wedding", "31.05.25"));
    EXPECT_FALSE(NewShoot::name("Wedding 31.05.25", "31.05.25"));
    // The third argument also accepts the date at the end, where it still needs a separator before
    // it.
    EXPECT_TRUE(NewShoot::name("Wedding 31.05.25", "31.05.25", true));
    EXPECT_FALSE(NewShoot::name("Wedding31.05.25", "31.05.25", true));
}

TEST(DateStyle, NameProblems) {
    // The problem is the tail of a sentence about the name; nullopt means the name is accepted.
    struct Case { QString name; std::optional<QString> problem; };
    const QString emoji = QString::fromUtf8("\U0001F600");
    // The order of the checks shows in the second row: it holds a tab, yet is reported as empty.
    // At the byte limit, 63 emoji take 252 bytes and 64 take 256; 85 accented letters take exactly
    // 255 and 86 take 258.
    const Case cases[] = {
        {"", "can't be empty"},
        {" \t ", "can't be empty"},
        {"a/b", "can't contain / or :"},
        {"a:b", "can't contain / or :"},
        {".hidden", "can't start with a dot"},
        {" .hidden", std::nullopt},
        // Control characters: a line break that trimming leaves, a tab inside, a
        // null that would cut the path short, an escape and DEL.
        {"Wedding\n", "can't contain line breaks, tabs or other control characters"},
        {"Wed\tding", "can't contain line breaks, tabs or other control characters"},
        {QString("Acme") + QChar(u'\0') + "x", "can't contain line breaks, tabs or other control characters"},
        {"\x1b[31mRed", "can't contain line breaks, tabs or other control characters"},
        {"Del\x7f", "can't contain line breaks, tabs or other control characters"},
        {"\tWedding", "can't contain line breaks, tabs or other control characters"},
        // Their 8-bit and Unicode kin: NEL, the one-character escape, the line
        // and paragraph separators.
        {QString("Wed") + QChar(0x85) + "ding", "can't contain line breaks, tabs or other control characters"},
        {QString(QChar(0x9b)) + "31mRed", "can't contain line breaks, tabs or other control characters"},
        {QString("Day one") + QChar(0x2028) + "Day two", "can't contain line breaks, tabs or other control characters"},
        {QString("Shoot") + QChar(0x2029), "can't contain line breaks, tabs or other control characters"},
        {QString::fromUtf8("Caf\u00e9 \u00a0Ol\u00e9"), std::nullopt},
        {QString(200, u'x'), std::nullopt},
        {QString(201, u'x'), "is too long"},
        // Fewer than 200 characters, yet no folder can be named with more
        // than 255 bytes: an emoji is 4, "é" written as e and its accent 3.
        {emoji.repeated(63), std::nullopt},
        {emoji.repeated(64), "is too long"},
        {QString::fromUtf8("e\u0301").repeated(85), std::nullopt},
        {QString::fromUtf8("e\u0301").repeated(86), "is too long"},
    };
    // The name is cut to 20 characters so that a failure in a long row stays readable.
    for (const Case& c : cases) EXPECT_EQ(NewShoot::nameProblem(c.name), c.problem) << c.name.left(20).toStdString();
}

TEST(DateStyle, YearNames) {
    EXPECT_TRUE(NewShoot::isYearName("2025"));
    // Without a range, four ASCII digits are enough; with yearRange both ends, 1990 and 2100, are
    // included.
    EXPECT_TRUE(NewShoot::isYearName("0000"));
    EXPECT_FALSE(NewShoot::isYearName("0000", NewShoot::yearRange));
    EXPECT_FALSE(NewShoot::isYearName("1989", NewShoot::yearRange));
    EXPECT_TRUE(NewShoot::isYearName("1990", NewShoot::yearRange));
    EXPECT_TRUE(NewShoot::isYearName("2100", NewShoot::yearRange));
    EXPECT_FALSE(NewShoot::isYearName("2101", NewShoot::yearRange));
    for (const char* n : {"\uff12\uff10\uff12\uff15", "+202", "20250", "202", " 2025", "2O25"})
        EXPECT_FALSE(NewShoot::isYearName(QString::fromUtf8(n))) << n;
}

TEST(DateStyle, ExistingNameIgnoresCaseOnlyAndKeepsTheDiskSpelling) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    QDir(tmp.path()).mkdir("ACME");
    EXPECT_EQ(NewShoot::existingName("acme", tmp.path()), "ACME");
    // A second folder is needed: beside ACME, the search for acme below would find that instead of
    // nothing.
    QTemporaryDir other;
    // A plain file this time, so the lookup is not limited to folders.
    QFile f(other.path() + QString::fromUtf8("/Acm\u00e9"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    EXPECT_EQ(NewShoot::existingName("acme", other.path()), std::nullopt);
    // The accent is typed as a separate character but stored as one with its letter. They still
    // match, and the spelling returned is the one on disk.
    EXPECT_EQ(NewShoot::existingName(QString::fromUtf8("ACME\u0301"), other.path()), QString::fromUtf8("Acm\u00e9"));
    // A parent folder that doesn't exist gives no match, not an error.
    EXPECT_EQ(NewShoot::existingName("acme", tmp.path() + "/missing"), std::nullopt);
}
