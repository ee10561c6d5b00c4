// The sort window's sentences and choices, as tables: ages, the tick header,
// the list message, the put column's states, the project short list, search
// and trail, the footer's destination, clash and copy texts, and the result's
// title, place, file notes and status.
#include "VeskarUI/Sorting/SortPickWording.h"
#include "VeskarUI/Sorting/SortResultWording.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace {

using namespace SortPickWording;
using SortDownloads::Shoot;

// Builds a download with only its path and name set; the name is whatever follows the last slash,
// so "/d/a" is named "a".
SortDownloads::Download listed(const QString& path) {
    SortDownloads::Download d;
    d.path = path;
    d.name = path.section(u'/', -1);
    return d;
}

// An empty name falls back to the last path component, so "p/1" is named "1". Pass a client to get
// the wording that leads with it.
Shoot shootAt(const QString& path, const QString& client = {}, const QString& name = {}) {
    Shoot s;
    s.path = path;
    s.client = client;
    s.name = name.isEmpty() ? path.section(u'/', -1) : name;
    return s;
}

// Reduces shoots to their paths, so one comparison checks which shoots came back and in what
// order.
QStringList pathsOf(const std::vector<Shoot>& shoots) {
    QStringList out;
    for (const auto& s : shoots) out << s.path;
    return out;
}

}  // namespace

TEST(SortWording, AgeCountsInTheGivenZoneAndLocale) {
    const QTimeZone zone("Europe/Berlin");
    const QLocale english(QLocale::English, QLocale::UnitedKingdom);
    // The early hour matters: 40 minutes before is 23:50 on the previous day, so a rule that
    // looked at the calendar first would say "Yesterday".
    const QDateTime now(QDate(2025, 6, 11), QTime(0, 30), zone);  // a Wednesday, half past midnight
    struct Case {
        QDateTime modified;
        QString age;
    };
    // The edges: 59 seconds is still "Just now" and 60 is a minute, while 3599 seconds rounds down
    // to 59 minutes. Three days back gives a weekday; seven days back is a Wednesday again, so the
    // date is given instead.
    const std::vector<Case> cases{
        {now.addSecs(-59), "Just now"},
        {now.addSecs(-60), "1 min ago"},
        {now.addSecs(-3599), "59 min ago"},
        {now.addSecs(-2400), "40 min ago"},  // 23:50 yesterday: still minutes
        {now.addSecs(3600), "Just now"},     // in the future
        {now.addSecs(-3 * 86400), "Sun"},
        {now.addSecs(-7 * 86400), "4 Jun"},
    };
    // Passing UTC proves that days are counted in the zone of now. Three days back is Sunday 00:30
    // in Berlin but Saturday 22:30 in UTC, and the answer must be "Sun".
    for (const Case& c : cases) EXPECT_EQ(ageText(c.modified.toUTC(), now, english), c.age) << c.modified.toString().toStdString();
    const QDateTime later(QDate(2025, 6, 11), QTime(13, 0), zone);
    // An hour and a half is cut down to one hour, not rounded up.
    EXPECT_EQ(ageText(later.addSecs(-90 * 60), later, english), "1 hr ago");
    const QDateTime oneThirty(QDate(2025, 6, 11), QTime(1, 30), zone);
    // 100 minutes apart, but across midnight: past the first hour the change of day wins over "1
    // hr ago".
    EXPECT_EQ(ageText(QDateTime(QDate(2025, 6, 10), QTime(23, 50), zone), oneThirty, english), "Yesterday");
    // The same instant in another zone is another day.
    const QDateTime tokyoNow = now.toTimeZone(QTimeZone("Asia/Tokyo"));
    // It is 07:30 in Tokyo, so two hours earlier is 05:30 on the same day there, though it was
    // 22:30 the day before in Berlin.
    EXPECT_EQ(ageText(now.addSecs(-7200), tokyoNow, english), "2 hr ago");
    EXPECT_EQ(ageText(now.addSecs(-3 * 86400), now, QLocale(QLocale::German)), "So.");
}

TEST(SortWording, TickHeaderAndListMessage) {
    const std::vector<SortDownloads::Download> three{listed("/d/a"), listed("/d/b"), listed("/d/c")};
    EXPECT_FALSE(tickHeader({}, {}).listed);
    // Ticks are matched to downloads by path, and the list still has a header when nothing is
    // ticked.
    EXPECT_EQ(tickHeader(three, {}).ticked, 0);
    EXPECT_EQ(tickHeader(three, {"/d/b"}).countText(), "1 ticked");
    EXPECT_EQ(tickHeader(three, {"/gone"}).ticked, 0);  // picks no longer listed don't count

    // With the last flag false there is no message. With it true, the middle flag decides between
    // the test mode sentence and the one that names the source.
    EXPECT_EQ(listMessage(SortDownloads::Source::desktop, false, true), "Test mode: no fake Desktop folder.");
    EXPECT_EQ(listMessage(SortDownloads::Source::documents, true, true), "Nothing new in Documents in the last 14 days.");
    EXPECT_FALSE(listMessage(SortDownloads::Source::downloads, true, false));
    // A count of zero is decided first: the state is noDrive even with the flag true. Otherwise
    // the flag chooses between drives and projects.
    EXPECT_EQ(putState(0, true), PutState::noDrive);
    EXPECT_EQ(putState(2, false), PutState::drives);
    EXPECT_EQ(putState(1, true), PutState::projects);
}

TEST(SortWording, ShortListSearchAndTrail) {
    const std::vector<Shoot> five{shootAt("p/1"), shootAt("p/2"), shootAt("p/3"), shootAt("p/4"), shootAt("Q/Five")};
    // The short list holds three, in the order given. A chosen path already among them moves
    // nothing.
    EXPECT_EQ(pathsOf(projectShortlist(five, std::nullopt)), (QStringList{"p/1", "p/2", "p/3"}));
    EXPECT_EQ(pathsOf(projectShortlist(five, "p/2")), (QStringList{"p/1", "p/2", "p/3"}));
    // A choice from further down takes the third place, so the list stays at three and "p/3" drops
    // out.
    EXPECT_EQ(pathsOf(projectShortlist(five, "Q/Five")), (QStringList{"p/1", "p/2", "Q/Five"}));
    // A chosen path that matches no shoot is ignored.
    EXPECT_EQ(pathsOf(projectShortlist(five, "elsewhere")), (QStringList{"p/1", "p/2", "p/3"}));
    const std::vector<Shoot> three(five.begin(), five.begin() + 3);
    EXPECT_EQ(pathsOf(projectShortlist(three, std::nullopt)), (QStringList{"p/1", "p/2", "p/3"}));

    // The search trims spaces and tabs, ignores case and looks at the whole path: "q/F" matches
    // across the slash in "Q/Five".
    EXPECT_EQ(pathsOf(searchFilter(five, " \tq/F ")), QStringList{"Q/Five"});
    EXPECT_EQ(pathsOf(searchFilter(five, "/")).size(), 5);
    // A blank search filters nothing out.
    EXPECT_EQ(pathsOf(searchFilter(five, "  ")).size(), 5);

    struct Case {
        Shoot shoot;
        QString title, trail;
    };
    // A client becomes the title and pushes the name into the trail, ahead of the parent folders.
    // A folder named after the client is left out when it directly holds the shoot, as in the
    // first case; in the last case "2024" lies between them, so Acme stays.
    const std::vector<Case> cases{
        {shootAt("Clients/Acme/2024-05-01 Launch", "Acme", "2024-05-01 Launch"), "Acme", "2024-05-01 Launch · Clients"},
        {shootAt("2024/Work/2024-05-01 Launch"), "2024-05-01 Launch", "2024 › Work"},
        {shootAt("Top"), "Top", ""},
        {shootAt("Top", "Acme", "Top"), "Acme", "Top"},
        {shootAt("Jobs/Acme/2024/Launch", "Acme", "Launch"), "Acme", "Launch · Jobs › Acme › 2024"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(projectTitle(c.shoot), c.title);
        EXPECT_EQ(projectTrail(c.shoot), c.trail) << c.shoot.path.toStdString();
    }
}

TEST(SortWording, FooterTexts) {
    // Three folders are shown in full; with four, only the last two remain behind an ellipsis.
    // Outer slashes add no empty steps, and the closing arrow leaves room for what follows.
    EXPECT_EQ(destinationTrail("Work", "Clients/Acme/Launch"), "Work › Clients › Acme › Launch › ");
    EXPECT_EQ(destinationTrail("Work", "/2025/Clients/Acme/Launch/"), "Work › … › Acme › Launch › ");

    // One clash puts the name in the sentence. Several are counted, with up to three names in
    // brackets and an ellipsis from the fourth on.
    EXPECT_EQ(clashSentence({"a.wav"}, "Assets"), "A file called a.wav is already in Assets. Veskar never overwrites.");
    EXPECT_EQ(clashSentence({"a", "b", "c"}, "Stuff"),
              "3 files with these names are already in Stuff (a, b, c). Veskar never overwrites.");
    EXPECT_EQ(clashSentence({"a", "b", "c", "d"}, "Assets"),
              "4 files with these names are already in Assets (a, b, c…). Veskar never overwrites.");

    // Zero has its own wording with no count in it, and one takes the singular.
    const std::vector<std::tuple<int, QString, QString>> picks{
        {0, "Copy", "Opens both folders"},
        {1, "Copy 1 file", "Opens both folders with the 1 ticked file selected"},
        {2, "Copy 2 files", "Opens both folders with the 2 ticked files selected"},
    };
    for (const auto& [n, label, tip] : picks) {
        EXPECT_EQ(copyLabel(n), label);
        EXPECT_EQ(sideBySideTip(n), tip);
    }
    // A current file number of 0 means none has begun, so neither count nor name is shown. The
    // last two numbers do not appear in either line.
    EXPECT_EQ(progressLine({0, 3, {}, 0, 10}), "Starting…");
    EXPECT_EQ(progressLine({2, 3, "b.wav", 5, 10}), "Copying 2 of 3 · b.wav");
    // Without a source the sentence falls back to Downloads.
    EXPECT_EQ(staysText(std::nullopt), "Downloads stays as it is.");
    EXPECT_EQ(staysText(SortDownloads::Source::desktop), "Desktop stays as it is.");
}

TEST(SortWording, ResultTexts) {
    using namespace SortResultWording;
    EXPECT_EQ(title(0), "Nothing was copied");
    EXPECT_EQ(title(1), "1 file copied and checked");
    EXPECT_EQ(title(3), "3 files copied and checked");
    EXPECT_EQ(place("Acme", "Launch", "Assets"), "Acme › Launch › Assets");
    // An empty client leaves no stray arrow at the front.
    EXPECT_EQ(place("", "Launch", "Assets"), "Launch › Assets");
    EXPECT_EQ(moveLabel(1), "Move original to Bin");
    EXPECT_EQ(moveLabel(2), "Move 2 originals to Bin");
    // Zero days is worded as "within an hour", not as a count. The first pair spells out its type
    // so the others can be plain braces.
    for (const auto& [days, when] : {std::pair{30, "after 30 days"}, {1, "after 1 day"}, {0, "within an hour"}})
        EXPECT_EQ(binWarning("Work", days),
                  QString("Your Bin empties itself %1. After that, the copy on Work will be the only one.").arg(when));

    const auto binned = Tidy::Result::binned();
    const auto kept = Tidy::Result::kept("It changed after the copy.");
    struct Case {
        std::optional<std::vector<Tidy::Outcome>> outcomes;
        QString status;
    };
    // Having no outcomes differs from having outcomes that were all kept: the first says where the
    // originals are, the second that nothing moved. The kept count is added only when something
    // was kept, and "it" turns to "them" from two binned files on.
    const std::vector<Case> cases{
        {std::nullopt, "The originals are still in Downloads."},
        {std::vector<Tidy::Outcome>{{"a", binned}}, "1 original moved to the Bin. You can put it back from there."},
        {std::vector<Tidy::Outcome>{{"a", binned}, {"b", binned}, {"c", kept}},
         "2 originals moved to the Bin. You can put them back from there. 1 kept in Downloads."},
        {std::vector<Tidy::Outcome>{{"a", kept}, {"b", kept}}, "Nothing was moved to the Bin. 2 kept in Downloads."},
    };
    for (const Case& c : cases) EXPECT_EQ(statusText("Downloads", c.outcomes), c.status);

    const std::optional<std::vector<Tidy::Outcome>> outcomes = std::vector<Tidy::Outcome>{{"a", binned}, {"b", kept}};
    EXPECT_EQ(fileNote(outcomes, "a")->text, "· original in the Bin");
    EXPECT_FALSE(fileNote(outcomes, "a")->kept);
    // The reason given to kept() is carried into the note word for word.
    EXPECT_EQ(fileNote(outcomes, "b")->text, "· original kept: It changed after the copy.");
    EXPECT_TRUE(fileNote(outcomes, "b")->kept);
    // A file without an outcome gets no note.
    EXPECT_FALSE(fileNote(outcomes, "c"));
    EXPECT_TRUE(inBin(outcomes, "a"));
    EXPECT_FALSE(inBin(std::nullopt, "a"));
}
