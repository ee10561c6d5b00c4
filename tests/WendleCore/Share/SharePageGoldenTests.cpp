// Client pages of small real boards, each written by a real store and loaded
// back, compared key by key with its recorded page under
// fixtures/share-pages. Run with VESKAR_RECORD_SHARE_PAGES=1 to record them
// afresh (and read every changed line of the diff before keeping it).
#include "../Layout/StoredBoard.h"

#include "Common/JsonKit.h"
#include "WendleCore/Share/SharePage.h"

#include <QFile>
#include <QLocale>
#include <cmath>
#include <functional>
#include <limits>

using namespace wendle;
using BoardParts::uid;

namespace {

// The macro has to expand to a string literal, since it is joined to the folder name while
// compiling. The closing slash lets the test append a file name directly.
const QString kPages = QStringLiteral(VESKAR_TEST_FIXTURES "/share-pages/");

// Where two JSON values differ, one path a line; objects compared key by key
// whatever their order.
void jsonDifferences(const JsonKit::Json& want, const JsonKit::Json& got, const std::string& path,
                     std::vector<std::string>& out) {
    // Two passes: the wanted keys find what is missing or different, then the keys received find
    // what is extra. Keys on both sides are compared in the first pass only, so no difference is
    // listed twice.
    if (want.is_object() && got.is_object()) {
        for (const auto& [key, value] : want.items()) {
            if (!got.contains(key)) out.push_back(path + "." + key + ": missing");
            else jsonDifferences(value, got.at(key), path + "." + key, out);
        }
        for (const auto& [key, value] : got.items())
            if (!want.contains(key)) out.push_back(path + "." + key + ": not expected, " + value.dump());
        return;
    }
    if (want.is_array() && got.is_array()) {
        // A difference in length is one line of its own, and the entries both arrays have are
        // still compared by index. With 3 wanted and 4 received it reports the count and compares
        // entries 0 to 2. An entry inserted at the front therefore shows up as differences in
        // those after it as well.
        if (want.size() != got.size())
            out.push_back(path + ": " + std::to_string(got.size()) + " entries, not " + std::to_string(want.size()));
        for (std::size_t i = 0; i < std::min(want.size(), got.size()); ++i)
            jsonDifferences(want[i], got[i], path + "[" + std::to_string(i) + "]", out);
        return;
    }
    // Numbers are compared as doubles, so 2 and 2.0 are equal and rounding in the last digits
    // doesn't fail a record. The tolerance is absolute, not relative to the size of the number.
    if (want.is_number() && got.is_number()) {
        if (std::abs(want.get<double>() - got.get<double>()) > 1e-9)
            out.push_back(path + ": " + got.dump() + ", not " + want.dump());
        return;
    }
    // Strings, booleans and nulls end here, and so do two values of different kinds, such as an
    // object against a null, which are reported whole.
    if (want != got) out.push_back(path + ": " + got.dump() + ", not " + want.dump());
}

// The number n becomes the card's id, so it has to differ from the others on the same board. The
// cases below use the board's number followed by a digit, such as 41 and 42 on board 4.
FreeCard goldenCard(int n, FreeKind kind, double x, double y, const QString& title, const QString& detail) {
    FreeCard c = BoardParts::card(n, kind, x, y, 240);
    c.title = title;
    c.detail = detail;
    return c;
}

// The crop is left, top, width and height as fractions of the picture: {0.5, 0, 0.5, 1} is its
// right half. The aspect is 1.5 whatever the crop.
MediaItem cropped(int n, const QString& file, std::vector<double> crop) {
    MediaItem m(uid(n), file, 1.5, std::nullopt, false);
    m.edits = PictureEdits(0, false, std::move(crop));
    return m;
}

// The fixed id replaces whatever blankShot gave, so the board is the same on each run.
Shot goldenShot(int n, const QString& number, const QString& summary) {
    Shot s = Board::blankShot();
    s.id = uid(n);
    s.number = number;
    s.summary = summary;
    return s;
}

BoardSection logistics(int n, TextMap text) { return BoardParts::section(n, SectionKind::logistics, std::move(text)); }

// Writes to the first two lines by index, so Budget::starting has to supply at least two. They
// come to 1200 + 180.5 = 1380.5 of a total of 5000. Only the first has a receipt, which is what
// can set the case with receipts apart from the one with lines alone.
Budget goldenBudget() {
    Budget b = Budget::starting();
    b.currency = QStringLiteral("EUR");
    b.total = 5000;
    b.lines[0].text[QStringLiteral("item")] = QStringLiteral("Camera hire");
    b.lines[0].amount = 1200;
    MediaItem receipt(uid(7001), QStringLiteral("receipt.jpg"), 0.75, std::nullopt, false);
    b.lines[0].receipt = receipt;
    b.lines[1].text[QStringLiteral("item")] = QStringLiteral("Lunch");
    b.lines[1].amount = 180.5;
    return b;
}

// One row of the golden test: the board is stored and loaded, damaged if the row says so, then
// built into a page with these settings. Names must be unique, because each is also a file name
// and a second case of the same name would overwrite the first one's record.
struct GoldenCase {
    const char* name;  // the fixture's file name, without ".json"
    Board board;
    StudioSettings settings;
    std::function<void(Board&)> damage;  // done to the loaded board: what boards.json cannot hold
};

// Boards are copied into the list, so one that is changed after its push_back gives the next case
// without touching the one before. That is how a single budget board serves four cases.
std::vector<GoldenCase> goldenCases() {
    std::vector<GoldenCase> cases;
    const StudioSettings plain = [] {
        StudioSettings s;
        s.studioName = QStringLiteral("Studio Nord");
        return s;
    }();

    Board empty = BoardParts::board(1);
    empty.title.clear();
    cases.push_back({"empty-board", empty, plain, {}});

    Board mood = BoardParts::board(2);
    BoardSection moodboard = BoardParts::section(21, SectionKind::moodboard);
    // Both items name the same file and differ in their crop, so a page that told its media apart
    // by file name alone would show one half twice.
    moodboard.items = {cropped(22, QStringLiteral("same.jpg"), {0, 0, 0.5, 1}),
                       cropped(23, QStringLiteral("same.jpg"), {0.5, 0, 0.5, 1})};
    moodboard.items[0].caption = QStringLiteral(" Left half ");
    mood.sections = {moodboard};
    cases.push_back({"picture-twice-two-crops", mood, plain, {}});

    Board shots = BoardParts::board(3);
    shots.sections = {BoardParts::section(31, SectionKind::shots)};
    ShotScene scene;
    scene.id = uid(32);
    scene.title = QStringLiteral("Scene 1");
    // The middle shot has a number but only spaces for its summary, which is what makes it count
    // as blank.
    scene.shots = {goldenShot(33, QStringLiteral("1"), QStringLiteral("Wide of the pier")), goldenShot(34, QStringLiteral("2"), QStringLiteral("  ")),
                   goldenShot(35, QStringLiteral("3"), QStringLiteral("Hands on the rope"))};
    shots.scenes = {scene};
    // Copied once the scenes are in place, so the two cases differ in showShotList and nothing
    // else.
    Board hiddenShots = shots;
    hiddenShots.showShotList = false;
    shots.showShotList = true;
    cases.push_back({"shot-list-hidden", hiddenShots, plain, {}});
    cases.push_back({"shot-list-shown-blank-shots-left-out", shots, plain, {}});

    Board talent = BoardParts::board(4);
    // Sizes stand in two places, a call sheet row (there running on to a second line) and a talent
    // card, so one setting has to act on both.
    talent.sections = {logistics(41, {{QStringLiteral("talent"), QStringLiteral("Ana · lead · Size 10\nEU 42")},
                                      {QStringLiteral("days"), QStringLiteral("Wed 18 Nov · call 5:10 am")}})};
    talent.free = {goldenCard(42, FreeKind::talent, 200, 1200, QStringLiteral("Ana"), QStringLiteral("Lead · M"))};
    StudioSettings sizes = plain;
    sizes.showTalentSizes = true;
    StudioSettings noDays = plain;
    noDays.showShootDays = false;
    cases.push_back({"talent-sizes-hidden", talent, plain, {}});
    cases.push_back({"talent-sizes-shown", talent, sizes, {}});
    cases.push_back({"shoot-days-hidden", talent, noDays, {}});

    Board rows = BoardParts::board(5);
    // Three different rows: one with spaces around its text, one of spaces only, and one with text
    // that is listed as removed just below.
    rows.sections = {logistics(51, {{QStringLiteral("location"), QStringLiteral("  The old pier  ")},
                                    {QStringLiteral("kit"), QStringLiteral("   ")},
                                    {QStringLiteral("tone"), QStringLiteral("Raw")}})};
    rows.sections[0].removedRows = std::vector<QString>{QStringLiteral("tone")};
    cases.push_back({"call-sheet-empty-rows", rows, plain, {}});

    Board budget = BoardParts::board(6);
    BoardSection money = BoardParts::section(61, SectionKind::budget);
    money.budget = goldenBudget();
    budget.sections = {money};
    cases.push_back({"budget-unshared", budget, plain, {}});
    // The share widens a step at a time on the same budget: none, totals, lines, lines with
    // receipts. The first argument of make is for the lines, the second for the receipts.
    budget.budgetShare = BudgetShare::totals();
    cases.push_back({"budget-totals", budget, plain, {}});
    budget.budgetShare = BudgetShare::make(true, false);
    cases.push_back({"budget-lines", budget, plain, {}});
    budget.budgetShare = BudgetShare::make(true, true);
    cases.push_back({"budget-lines-receipts", budget, plain, {}});

    Board links = BoardParts::board(7);
    // Only the second card holds a web address, and the space in it has to be encoded. The others
    // carry a script and a local file, which must not become links a client can follow.
    links.free = {goldenCard(71, FreeKind::link, 0, 0, QStringLiteral("evil"), QStringLiteral("javascript:alert(1)")),
                  goldenCard(72, FreeKind::link, 0, 0, QStringLiteral("example.com"),
                             QStringLiteral("https://example.com/a b")),
                  goldenCard(73, FreeKind::link, 0, 0, QStringLiteral("local"), QStringLiteral("file:///etc/passwd"))};
    cases.push_back({"link-cards-web-addresses-only", links, plain, {}});

    Board damaged = BoardParts::board(8);
    FreeCard note = BoardParts::card(81, FreeKind::note, 300, 300);
    note.text = QStringLiteral("Kept");
    FreeCard broken = BoardParts::card(82, FreeKind::note, 600, 300);
    broken.text = QStringLiteral("Damaged");
    // The undamaged note stands beside the broken one to show that a single bad card doesn't take
    // the others off the page.
    damaged.free = {note, broken};
    cases.push_back({"card-of-nan-width-left-out", damaged, plain, [](Board& b) {
                         // The cards are copied out, changed and put back as a new list. The width
                         // is spoiled only after loading because JSON has no way to write NaN.
                         // Index 1 is the second note, so this relies on the cards being loaded in
                         // the order they were stored.
                         std::vector<FreeCard> cards(b.free.begin(), b.free.end());
                         cards[1].width = std::numeric_limits<double>::quiet_NaN();
                         b.free = SharedList<FreeCard>(std::move(cards));
                     }});

    Board logo = BoardParts::board(9);
    FreeCard hello = BoardParts::card(91, FreeKind::note, 0, 0);
    hello.text = QStringLiteral("Hello");
    logo.free = {hello};
    StudioSettings named = plain;
    named.logo = MediaItem(uid(92), QStringLiteral("logo.png"), 2, std::nullopt, false);
    // Copied from the settings that already have the logo, so only the name's visibility differs
    // between the two cases.
    StudioSettings unnamed = named;
    unnamed.showStudioName = false;
    cases.push_back({"logo-with-name", logo, named, {}});
    cases.push_back({"logo-without-name", logo, unnamed, {}});

    // The goal placed by hand with a stacking order of its own comes after the sections.
    Board hero = BoardParts::board(10);
    BoardSection heroSection = BoardParts::section(101, SectionKind::hero,
                                                   {{QStringLiteral("goal"), QStringLiteral("Sell the harbour at dawn")},
                                                    {QStringLiteral("deliverables"), QStringLiteral("Hero film\n\nCut-downs")}});
    // The 7 is the goal's own stacking order. The deliverables get no frame here, so one section
    // has a box placed by hand beside one that isn't.
    heroSection.boxes = std::map<QString, BoxFrame>{{QStringLiteral("goal"), BoxFrame{0, 0, 300, 120, 7}}};
    HeroVideo harbour = BoardParts::video(QStringLiteral("/v/harbour.mov"), 16.0 / 9);
    hero.setHeroVideos({harbour});
    hero.sections = {heroSection, BoardParts::section(102, SectionKind::idea, {{QStringLiteral("body"), QStringLiteral("  One line  ")}})};
    cases.push_back({"hero-boxes-video-and-text-panel", hero, plain, {}});

    Board brief = BoardParts::board(11);
    // No boxes are set on this section, and the blank deliverables stand between two filled texts,
    // so the record also shows how a gap in the middle is treated.
    brief.sections = {BoardParts::section(111, SectionKind::brief,
                                          {{QStringLiteral("goal"), QStringLiteral("A film for the port")},
                                           {QStringLiteral("deliverables"), QStringLiteral("  ")},
                                           {QStringLiteral("wants"), QStringLiteral("Bright daylight\nLabels clear")}})};
    cases.push_back({"brief-never-placed", brief, plain, {}});

    // Reuses the board of the logo cases with the plain settings, so this page has the note and
    // the backdrop but no logo.
    Board dark = logo;
    dark.backdrop = QStringLiteral("#1A1A1A");
    cases.push_back({"dark-backdrop", dark, plain, {}});
    return cases;
}

}  // namespace

// Money is written in the computer's language; the records hold British English.
class SharePageGoldenTest : public StoredBoardTest {
protected:
    // The base class prepares its store first. The locale is set before any page is built, because
    // the budget cases would otherwise depend on the machine's language.
    void SetUp() override {
        StoredBoardTest::SetUp();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        // Put back even when the test has failed, so that tests run later in this process don't
        // inherit British English.
        QLocale::setDefault(locale_);
        StoredBoardTest::TearDown();
    }

private:
    // A default-constructed QLocale takes the default of that moment. The fixture is constructed
    // before SetUp runs, so this holds the locale from before the change.
    QLocale locale_;
};

// Compares the encoded bytes after parsing them again, so the check covers the encoder as well as
// the page builder. A failed ASSERT ends the whole test, while differences are only expected away,
// so one changed page doesn't hide the others.
TEST_F(SharePageGoldenTest, PagesOfStoredBoardsMatchTheirRecords) {
    const bool record = qEnvironmentVariableIsSet("VESKAR_RECORD_SHARE_PAGES");
    for (GoldenCase& c : goldenCases()) {
        SCOPED_TRACE(c.name);
        Board board = stored(c.board);
        // Has to follow stored(), which would otherwise have to write the damaged value to disk.
        if (c.damage) c.damage(board);
        const ShareSnapshot page = SharePage::build(board, c.settings, {}, at(QStringLiteral("videos")));
        const auto bytes = SharePage::encode(page);
        ASSERT_TRUE(bytes.ok()) << bytes.problem().text().toStdString();
        const QString file = kPages + QString::fromLatin1(c.name) + QStringLiteral(".json");
        // Recording writes the page indented, so that a diff shows single lines, and then skips
        // the comparison. Such a run checks only that each page can be encoded.
        if (record) {
            const auto pretty = JsonKit::dump(page.toJson(), JsonKit::Layout::indented);
            StoreFiles::write(file, QByteArray::fromStdString(*pretty) + '\n');
            continue;
        }
        const auto want = JsonKit::parse(StoreFiles::read(file).toStdString());
        ASSERT_TRUE(want.ok()) << file.toStdString();
        const auto got = JsonKit::parse(bytes->toStdString());
        ASSERT_TRUE(got.ok());
        std::vector<std::string> differences;
        jsonDifferences(*want, *got, "", differences);
        // Joined into one message, so a failure lists all the paths that differ at once.
        std::string all;
        for (const std::string& d : differences) all += d + "\n";
        EXPECT_TRUE(differences.empty()) << all;
    }
}
