// The client page of a board: the same board gives the same bytes, what the
// read-only board hides stays off the page, no local name leaves in what is
// sent, and the encoder writes every field as the service reads it.
#include "../Board/BoardSample.h"
#include "../Layout/StoredBoard.h"

#include "Common/JsonKit.h"
#include "Platform/Folders.h"
#include "WendleCore/Layout/BudgetMeasures.h"
#include "WendleCore/Layout/SectionSize.h"
#include "WendleCore/Layout/SheetLayout.h"
#include "WendleCore/Share/SharePage.h"
#include "WendleCore/Share/SharePageCards.h"

#include <QDir>
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

using namespace wendle;
using BoardParts::uid;

namespace {

// Has both a name and a logo, so the tests that search for local names also meet the logo's file.
StudioSettings studio() {
    StudioSettings s;
    s.studioName = QStringLiteral("Studio Nord");
    s.logo = MediaItem(uid(9001), QStringLiteral("logo.png"), 2, std::nullopt, false);
    return s;
}

// Builds and encodes in one step. A failure is recorded with EXPECT, since ASSERT can't be used in
// a function that returns a value, and gives empty bytes. Empty bytes contain no words at all, so
// a caller looking for absence would pass, but the test has already failed here.
QByteArray pageBytes(const Board& board, const StudioSettings& settings, const QString& videos,
                     const CardHeights& heights = {}) {
    const auto bytes = SharePage::encode(SharePage::build(board, settings, heights, videos));
    EXPECT_TRUE(bytes.ok()) << bytes.problem().text().toStdString();
    return bytes.ok() ? *bytes : QByteArray();
}

// Every string of a JSON value, with the key it stands under ("" in arrays).
void eachString(const JsonKit::Json& j, const std::string& key,
                const std::function<void(const std::string& key, const std::string& value)>& visit) {
    // Goes through objects and arrays to any depth and visits values only: the names of keys are
    // not passed on, and numbers, booleans and nulls are skipped.
    if (j.is_string()) visit(key, j.get<std::string>());
    else if (j.is_object())
        for (const auto& [k, v] : j.items()) eachString(v, k, visit);
    else if (j.is_array())
        for (const auto& v : j) eachString(v, key, visit);
}

// The sample board, and a board whose videos and pictures are named by paths
// of the home folder and of the store.
std::vector<Board> pathBoards(const QString& storeRoot) {
    // The widest budget share and the shot list are switched on so that as much of the sample as
    // possible reaches the page and is searched.
    Board sample = BoardSample::full();
    sample.budgetShare = BudgetShare::make(true, true);
    sample.showShotList = true;
    Board homeBoard = BoardParts::board(40, LayoutKind::production);
    HeroVideo hero = BoardParts::video(Platform::homeFolder() + QStringLiteral("/Movies/harbour.mov"), 16.0 / 9);
    // This copy lies in the store's video folder, whereas the clip's copy below lies outside it.
    // The two take different routes to their source, which the test of video sources relies on.
    hero.copy = storeRoot + QStringLiteral("/videos/COPY.mp4");
    homeBoard.setHeroVideos({hero});
    homeBoard.sections = {BoardParts::section(42, SectionKind::hero)};
    FreeCard clip = BoardParts::card(41, FreeKind::video, 0, 0);
    clip.video = BoardParts::video(Platform::homeFolder() + QStringLiteral("/Desktop/clip.mov"), 1);
    clip.video->copy = QStringLiteral("/tmp/elsewhere/clip.mp4");
    homeBoard.free = {clip};
    // The order counts: one test takes the home board by index 1.
    return {sample, homeBoard};
}

}  // namespace

class SharePageTest : public StoredBoardTest {
protected:
    // The folder passed to SharePage::build as the store's own. A video's copy is used as its
    // source when it lies in here.
    QString videos() const { return at(QStringLiteral("videos")); }
};

// Builds one page as the yardstick, then compares it with a second build, with a build after
// storing and loading again, and with builds of slightly changed boards.
TEST_F(SharePageTest, TheSameBoardGivesTheSameBytes) {
    const Board board = stored(BoardSample::full());
    const StudioSettings settings = studio();
    const CardHeights heights{{BoardSample::id(300), 140}};
    const QByteArray bytes = pageBytes(board, settings, videos(), heights);
    // Without this, two failed encodings would both be empty and would count as equal.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(pageBytes(board, settings, videos(), heights), bytes) << "built twice";
    EXPECT_EQ(pageBytes(stored(board), settings, videos(), heights), bytes) << "written and read again";

    // An empty change leaves the board as it is, for the row that varies only the heights. The
    // flag says whether the bytes must stay equal or must differ.
    struct Variant {
        const char* what;
        std::function<void(Board&)> change;
        CardHeights heights;
        bool same;
    };
    // The first three rows change things the client doesn't see and must leave the bytes alone.
    // The last two must alter them, which shows that the comparison can notice a change at all: a
    // card height of 141 instead of 140 is enough.
    const std::vector<Variant> variants{
        {"another edited date", [](Board& b) { b.edited = Date::fromReference(800000000); }, heights, true},
        {"a card in the trash",
         [](Board& b) {
             TrashItem gone;
             gone.id = uid(77);
             gone.deleted = Date::fromReference(790000500);
             gone.card = BoardParts::card(78, FreeKind::note, 5, 5);
             gone.card->text = QStringLiteral("thrown away");
             b.trash = std::vector<TrashItem>{gone};
         },
         heights, true},
        {"the share state sent", [](Board& b) { b.share = ShareState(ShareOptions()); }, heights, true},
        {"another card height", {}, CardHeights{{BoardSample::id(300), 141}}, false},
        {"another caption", [](Board& b) { b.sections[1].items[0].caption = QStringLiteral("Dawn"); }, heights, false},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.what);
        // A fresh copy for each row, so changes don't add up from one to the next.
        Board changed = board;
        if (v.change) v.change(changed);
        const QByteArray other = pageBytes(stored(changed), settings, videos(), v.heights);
        if (v.same) {
            EXPECT_EQ(other, bytes);
        } else {
            EXPECT_NE(other, bytes);
        }
    }
}

// One board holds everything that can be hidden, and each row of the table names words to search
// for in the encoded page. Most rows are checked both ways, once hidden and once shown.
TEST_F(SharePageTest, WhatTheReadOnlyBoardHidesStaysOffThePage) {
    Board board = BoardParts::board(1);
    BoardSection call = BoardParts::section(2, SectionKind::logistics,
                                            {{QStringLiteral("talent"), QStringLiteral("Ana · lead · Size 10")},
                                             {QStringLiteral("days"), QStringLiteral("Wed 18 Nov · call 5:10 am")}});
    BoardSection money = BoardParts::section(3, SectionKind::budget);
    // A budget with a total, one line and a receipt, but no budgetShare on the board: without one,
    // the client gets no budget.
    money.budget = Budget::starting();
    money.budget->total = 900;
    money.budget->lines[0].text[QStringLiteral("item")] = QStringLiteral("Camera hire");
    money.budget->lines[0].amount = 100;
    money.budget->lines[0].receipt = MediaItem(uid(4), QStringLiteral("receipt.jpg"), 1, std::nullopt, false);
    BoardSection shots = BoardParts::section(5, SectionKind::shots);
    board.sections = {call, money, shots};
    ShotScene scene;
    scene.id = uid(6);
    // The shot has a summary, so once the list is shown it isn't dropped for being blank.
    Shot shot = Board::blankShot();
    shot.summary = QStringLiteral("Wide of the pier");
    scene.shots = {shot};
    board.scenes = {scene};
    FreeCard talent = BoardParts::card(7, FreeKind::talent, 0, 0);
    talent.title = QStringLiteral("Ben");
    talent.detail = QStringLiteral("Extra · Shoe: 9");
    FreeCard document = BoardParts::card(8, FreeKind::file, 0, 0);
    document.title = QStringLiteral("contract-signed.pdf");
    FreeCard clip = BoardParts::card(9, FreeKind::video, 0, 0);
    clip.video = BoardParts::video(QStringLiteral("/v/clip.mov"), 1);
    // The clip itself may be named on the page but this copy may not, as it lies outside the
    // folder given as the store's.
    clip.video->copy = QStringLiteral("/tmp/not-the-store/clip-copy.mp4");
    board.free = {talent, document, clip};

    // The words are searched for in the encoded JSON, so they must be text that the encoder writes
    // unchanged; a quotation mark, for instance, would be escaped there. An empty hide means that
    // the board and the default settings already keep the words off.
    struct Hidden {
        const char* what;
        QByteArray words;
        std::function<void(Board&, StudioSettings&)> hide;
        // How the board shows it after all; none: it never shows.
        std::function<void(Board&, StudioSettings&)> show;
    };
    // The shoot days row has a show that does nothing, because the default settings show the days.
    // It can't be left empty: an empty show skips the second check, as in the last two rows, whose
    // words have no setting that brings them out.
    const std::vector<Hidden> table{
        {"talent sizes of the call sheet", "Size 10", {}, [](Board&, StudioSettings& s) { s.showTalentSizes = true; }},
        {"talent sizes of a talent card", "Shoe: 9", {}, [](Board&, StudioSettings& s) { s.showTalentSizes = true; }},
        {"shoot days switched off", "call 5:10 am", [](Board&, StudioSettings& s) { s.showShootDays = false; },
         [](Board&, StudioSettings&) {}},
        {"a budget not shared", "Spent", {}, [](Board& b, StudioSettings&) { b.budgetShare = BudgetShare::totals(); }},
        {"budget lines of a totals share", "Camera hire",
         [](Board& b, StudioSettings&) { b.budgetShare = BudgetShare::totals(); },
         [](Board& b, StudioSettings&) { b.budgetShare = BudgetShare::make(true, false); }},
        {"receipts of a lines share", "receipt.jpg",
         [](Board& b, StudioSettings&) { b.budgetShare = BudgetShare::make(true, false); },
         [](Board& b, StudioSettings&) { b.budgetShare = BudgetShare::make(true, true); }},
        {"a shot list not shown", "Wide of the pier", {}, [](Board& b, StudioSettings&) { b.showShotList = true; }},
        {"a document card's file name", "contract-signed", {}, {}},
        {"a video copy outside the store", "not-the-store", {}, {}},
    };
    for (const Hidden& row : table) {
        SCOPED_TRACE(row.what);
        // Hiding and showing each start from the untouched board and default settings, so neither
        // sees what the other, or an earlier row, has switched.
        Board hidden = board;
        StudioSettings settings;
        if (row.hide) row.hide(hidden, settings);
        EXPECT_FALSE(pageBytes(stored(hidden), settings, videos()).contains(row.words));
        if (!row.show) continue;
        Board shown = board;
        StudioSettings showing;
        row.show(shown, showing);
        // Shows that the words can be found when they are allowed. Without it, a misspelt entry
        // would pass the first check for the wrong reason.
        EXPECT_TRUE(pageBytes(stored(shown), showing, videos()).contains(row.words)) << "shown after all";
    }
}

// Takes the page through forServer, the form that leaves the computer, and searches each string
// value in it for the home folder, the store's folder and absolute paths.
TEST_F(SharePageTest, WhatIsSentNamesNoLocalFile) {
    const QString home = Platform::homeFolder();
    // A QString contains the empty string always, so an empty home folder would make every check
    // below fail without telling why.
    ASSERT_FALSE(home.isEmpty());
    for (const Board& board : pathBoards(rootPath)) {
        SCOPED_TRACE(board.title.toStdString());
        const ShareSnapshot page = SharePage::build(stored(board), studio(), {}, videos());
        // Makes sure that there are sources to clear, as the loop over the media would pass on an
        // empty table.
        ASSERT_FALSE(page.media.empty());
        const ShareSnapshot sent = page.forServer();
        for (const auto& [key, entry] : sent.media) EXPECT_TRUE(entry.source.isEmpty()) << key.toStdString();
        // Counts the visited strings, so that a walk which found nothing can't pass as a clean
        // result.
        std::size_t strings = 0;
        eachString(sent.toJson(), "", [&](const std::string& key, const std::string& value) {
            ++strings;
            const QString text = QString::fromStdString(value);
            EXPECT_FALSE(text.contains(home)) << key << ": " << value;
            EXPECT_FALSE(text.contains(rootPath)) << key << ": " << value;
            // Catches paths that lie under neither folder, such as the clip's copy in the
            // temporary folder.
            EXPECT_FALSE(text.startsWith(u'/')) << key << ": " << value;
            // The logo's file goes only once publishing has uploaded it.
            if (key == "source") {
                EXPECT_TRUE(text.isEmpty() || text == QStringLiteral("logo.png")) << value;
            }
        });
        EXPECT_GT(strings, 0u);
    }
}

// Both videos are listed under a key made from the path of the user's file, whichever file is
// played. The hero's copy is in the store and becomes its source; the clip's copy is elsewhere, so
// its source stays the user's own file.
TEST_F(SharePageTest, VideosNameTheStoresCopyOrTheUsersFile) {
    const ShareSnapshot page = SharePage::build(stored(pathBoards(rootPath)[1]), studio(), {}, videos());
    const ShareMedia& hero =
        page.media.at(ShareMedia::videoName(Platform::homeFolder() + QStringLiteral("/Movies/harbour.mov")));
    EXPECT_EQ(hero.source, rootPath + QStringLiteral("/videos/COPY.mp4"));
    EXPECT_EQ(hero.kind, ShareMedia::Kind::video);
    const ShareMedia& clip =
        page.media.at(ShareMedia::videoName(Platform::homeFolder() + QStringLiteral("/Desktop/clip.mov")));
    EXPECT_EQ(clip.source, Platform::homeFolder() + QStringLiteral("/Desktop/clip.mov"));
}

// Two videos of one path, each with its own copy (the clips of two camera
// cards share a name): the client sees each film; the first keeps the key of
// its path, and a video of that path playing the same file shares it.
TEST_F(SharePageTest, TwoVideosOfOnePathShowTheirOwnFilms) {
    const QString path = QStringLiteral("/media/card/C0001.MP4");
    Board board = BoardParts::board(1);
    board.sections = {BoardSection(uid(10), SectionKind::hero, QStringLiteral("Hero video"))};
    HeroVideo first = BoardParts::video(path, 16.0 / 9);
    first.copy = videos() + QStringLiteral("/FIRST.mp4");
    // Copied from the first, so path and aspect are equal and only the copy tells the two apart.
    HeroVideo second = first;
    second.copy = videos() + QStringLiteral("/SECOND.mp4");
    board.setHeroVideos({first, second});
    FreeCard again = BoardParts::card(9, FreeKind::video, 0, 0);
    // A third video, on a card, that plays the first film again and so should share its entry.
    again.video = first;
    board.free = {again};
    const ShareSnapshot page = SharePage::build(stored(board), studio(), {}, videos());
    std::vector<QString> shown;  // the source of each video element, in page order
    // Looks up each element's key in the media table, since the element itself doesn't say which
    // file is played.
    for (const ShareElement& e : page.elements)
        if (e.media && page.media.at(*e.media).kind == ShareMedia::Kind::video) shown.push_back(page.media.at(*e.media).source);
    // As a set, the three sources must come down to two files. The count after it is needed as
    // well, because a set would hide an element that had been dropped or doubled.
    EXPECT_EQ(std::set<QString>(shown.begin(), shown.end()), (std::set<QString>{*first.copy, *second.copy}));
    EXPECT_EQ(shown.size(), 3u);
    // The key made from the path alone belongs to the first film; the second has to be listed
    // under some other key.
    EXPECT_EQ(page.media.at(ShareMedia::videoName(path)).source, *first.copy);
}

// Checks both directions: a key without an entry would leave an element with nothing to show, and
// an entry without an element would be a file listed for no purpose.
TEST_F(SharePageTest, EveryMediaKeyIsListedAndEveryEntryUsed) {
    for (const Board& board : pathBoards(rootPath)) {
        SCOPED_TRACE(board.title.toStdString());
        const ShareSnapshot page = SharePage::build(stored(board), studio(), {}, videos());
        std::set<QString> used;
        for (const ShareElement& e : page.elements)
            if (e.media) {
                used.insert(*e.media);
                EXPECT_TRUE(page.media.count(*e.media)) << e.media->toStdString();
            }
        for (const auto& [key, entry] : page.media) EXPECT_TRUE(used.count(key)) << key.toStdString();
        // Keeps a page without any media from passing both loops unchecked.
        EXPECT_FALSE(used.empty());
    }
}

TEST(SharePageWebAddress, OnlyWebAddressesWithAHostReachAClient) {
    // Spaces around the address are dropped, scheme and host are put in lower case, and a space
    // inside becomes %20. An address without a scheme is refused here, although a link card
    // accepts one: the card has to complete it before it gets this far.
    const std::vector<std::pair<QString, std::optional<QString>>> table{
        {QStringLiteral("https://example.com/a b"), QStringLiteral("https://example.com/a%20b")},
        {QStringLiteral("  HTTP://Example.com  "), QStringLiteral("http://example.com")},
        {QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("file:///etc/passwd"), std::nullopt},
        {QStringLiteral("https:///no-host"), std::nullopt},
        {QStringLiteral("example.com"), std::nullopt},
        {QStringLiteral("ftp://example.com/x"), std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& [text, want] : table) EXPECT_EQ(SharePageCards::webAddress(text), want) << text.toStdString();
}

// A link card sends the client where the board's own card opens: an address
// typed without its scheme, or kept in the title, as well as a whole one.
TEST_F(SharePageTest, ALinkCardLinksWhereTheBoardsCardOpens) {
    // Columns are title, detail and expected address. The third row has its address in the title
    // with no detail; the last two have a title and a detail that isn't a web address, and get no
    // link.
    const std::vector<std::tuple<QString, QString, std::optional<QString>>> table{
        {QString(), QStringLiteral("example.com"), QStringLiteral("https://example.com")},
        {QString(), QStringLiteral("  www.example.com/menu  "), QStringLiteral("https://www.example.com/menu")},
        {QStringLiteral("example.org"), QString(), QStringLiteral("https://example.org")},
        {QStringLiteral("Title"), QStringLiteral("http://example.net/a"), QStringLiteral("http://example.net/a")},
        {QStringLiteral("Title"), QStringLiteral("javascript:alert(1)"), std::nullopt},
        {QStringLiteral("Notes"), QStringLiteral("no address here"), std::nullopt},
    };
    int n = 0;
    for (const auto& [title, detail, want] : table) {
        Board board = BoardParts::board(60);
        // The number goes up with each row, so each card has an id of its own, from 61 to 66.
        FreeCard card = BoardParts::card(61 + n++, FreeKind::link, 0, 0, 240);
        card.title = title;
        card.detail = detail;
        board.free = {card};
        const ShareSnapshot page = SharePage::build(stored(board), studio(), {}, videos());
        // The board has one card, so the first element of that kind is the right one. It must be
        // there even when no link is expected: the card stays and only its address is left out.
        const auto element = std::find_if(page.elements.begin(), page.elements.end(),
                                           [](const ShareElement& e) { return e.kind == ShareElement::Kind::card; });
        ASSERT_NE(element, page.elements.end()) << detail.toStdString();
        EXPECT_EQ(element->url, want) << title.toStdString() << " | " << detail.toStdString();
    }
}

// A note's formatting goes to the client only while it holds the note's
// words, as the board shows it: words stored since without it (a boards file
// written elsewhere) are what the client reads, not the formatted words before.
TEST_F(SharePageTest, ANotesFormattingGoesOnlyWhileItHoldsTheNotesWords) {
    // Runs once with formatting that matches the note's words and once with formatting left over
    // from older words.
    for (const bool same : {true, false}) {
        Board board = BoardParts::board(70);
        FreeCard note = BoardParts::card(71, FreeKind::note, 0, 0, 240);
        note.text = QStringLiteral("Old words");
        // Made from the old words before the text is replaced below; reversing the two steps would
        // make both runs match.
        RichText rich = RichText::fromPlain(note.text);
        rich.paras[0].runs[0].b = true;
        note.rich = rich;
        if (!same) note.text = QStringLiteral("New words");
        board.free = {note};
        const ShareSnapshot page = SharePage::build(stored(board), studio(), {}, videos());
        const auto element = std::find_if(page.elements.begin(), page.elements.end(),
                                           [](const ShareElement& e) { return e.kind == ShareElement::Kind::card; });
        ASSERT_NE(element, page.elements.end());
        // The plain text must be the note's current words in both runs, with or without
        // formatting.
        EXPECT_EQ(element->text, note.text);
        EXPECT_EQ(element->rich.has_value(), same) << (same ? "formatted words left out" : "old formatted words sent");
        if (same) {
            EXPECT_EQ(element->rich->plain(), note.text);
        }
    }
}

// Places two filled cards, a blank one and the column itself, with one card outside, and checks
// that the cards are laid out from the column's frame and not from their own positions.
TEST_F(SharePageTest, ACardsColumnCarriesItsCardsInItsFrame) {
    Board board = BoardParts::board(1);
    FreeCard column = BoardParts::card(2, FreeKind::column, 500, 400, 260);
    column.title = QStringLiteral("Kit");
    // Its own position is far from the column at 500, 400, and must not count while it has a
    // parent.
    FreeCard lens = BoardParts::card(3, FreeKind::note, 0, 900);
    lens.text = QStringLiteral("Lens kit");
    lens.parent = column.id;
    // Has neither words nor a height below, and is expected to take no room in the column.
    FreeCard blank = BoardParts::card(4, FreeKind::note, 0, 0);
    blank.parent = column.id;
    FreeCard tripod = BoardParts::card(5, FreeKind::note, 0, 0);
    tripod.text = QStringLiteral("Tripod");
    tripod.parent = column.id;
    FreeCard outside = BoardParts::card(6, FreeKind::note, 900, 0);
    outside.text = QStringLiteral("Outside");
    // The first card is listed before its column, so the page can't simply follow this order: the
    // column has to be drawn before the cards it holds.
    board.free = {lens, column, blank, tripod, outside};
    const CardHeights heights{{column.id, 260}, {lens.id, 70}, {tripod.id, 90}, {outside.id, 80}};

    const ShareSnapshot page = SharePage::build(stored(board), StudioSettings(), heights, videos());
    // Gives a pointer into page.elements, or null when no element has the text. It stays valid
    // because the page is const and its elements don't move.
    const auto find = [&](const QString& text) -> const ShareElement* {
        const auto it = std::find_if(page.elements.begin(), page.elements.end(),
                                     [&](const ShareElement& e) { return e.text == text; });
        return it == page.elements.end() ? nullptr : &*it;
    };
    const auto col = std::find_if(page.elements.begin(), page.elements.end(),
                                  [](const ShareElement& e) { return e.style == QStringLiteral("column"); });
    ASSERT_NE(col, page.elements.end());
    const ShareElement* first = find(QStringLiteral("Lens kit"));
    const ShareElement* second = find(QStringLiteral("Tripod"));
    // Both pointers are dereferenced below, so the test must stop here if either is missing.
    ASSERT_TRUE(first && second) << "both cards of the column are on the page";
    for (const ShareElement* e : {first, second}) {
        EXPECT_EQ(e->kind, ShareElement::Kind::card);
        EXPECT_EQ(e->style, QStringLiteral("note"));
        // The cards sit 10 in from each side, so a column 260 wide leaves them 240, whatever width
        // they were given.
        EXPECT_EQ(e->x, col->x + 10);
        EXPECT_EQ(e->w, col->w - 20);
        EXPECT_GT(e->y, col->y) << "below the column's title";
        EXPECT_LE(e->y + e->h, col->y + col->h);
        // An equal stacking order is allowed, because the place in the list then decides; the last
        // checks make sure that the cards come after their column.
        EXPECT_GE(e->z, col->z) << "drawn over their column";
    }
    EXPECT_EQ(first->h, 70);
    EXPECT_EQ(second->h, 90);
    // The first card is 70 high and the gap is 8, so the second starts 78 below it. Room kept for
    // the blank card between them would push it further down.
    EXPECT_EQ(second->y, first->y + 70 + 8) << "in the column's order, one below the other";
    // Turns the pointers into positions in the list, which works because both point into the same
    // vector.
    EXPECT_LT(first - &*page.elements.begin(), second - &*page.elements.begin());
    EXPECT_GT(first - &*page.elements.begin(), col - page.elements.begin()) << "after their column";
    const auto cards = std::count_if(page.elements.begin(), page.elements.end(),
                                     [](const ShareElement& e) { return e.kind == ShareElement::Kind::card; });
    EXPECT_EQ(cards, 4) << "the column, its two cards with content and the card outside";
}

// Compares two ways of arriving at the height of a shared budget, for each width of sharing.
TEST(SharePageBudget, TheClientsBudgetHeightIsTheReadOnlyBlocks) {
    Budget budget = Budget::starting();
    budget.total = 900;
    budget.lines[0].text[QStringLiteral("item")] = QStringLiteral("Camera hire");
    budget.lines[0].amount = 100;
    // An unshared budget takes no room at all on the client's page, though it has a total and a
    // line.
    EXPECT_EQ(clientBudgetHeight(budget, std::nullopt, 600), 0);
    for (const BudgetShare share : {BudgetShare::totals(), BudgetShare::make(true, false), BudgetShare::make(true, true)}) {
        const double client = clientBudgetHeight(budget, share, 600);
        // The height depends on whether lines are shared and not on receipts: the two shares with
        // lines are held to the same value here.
        EXPECT_EQ(client, budgetSectionHeight(budget, true, share.lines));
        // The section the board stores holds the client's block below its title strip.
        BoardSection section(uid(1), SectionKind::budget, QStringLiteral("Budget"));
        section.budget = budget;
        // At least, not exactly: the stored section may be taller, but a smaller one would let the
        // client's block run out of its frame.
        EXPECT_GE(sectionHeight(section, nullptr), client + SectionSize::titleStrip);
    }
}

// Encodes a board with two cards and checks the text, the top-level fields, the elements in
// drawing order and, at the end, a page that must be refused.
TEST_F(SharePageTest, TheEncoderWritesEveryFieldAsTheServiceReadsIt) {
    Board board = BoardParts::board(3);
    board.title = QStringLiteral("Harbour \"dawn\"");
    board.client = QStringLiteral("Port Authority");
    board.backdrop = QStringLiteral("#1A1A1A");
    FreeCard note = BoardParts::card(4, FreeKind::note, 10, 20, 240);
    // The line break must be written as an escape: the check for a raw line break in the bytes
    // below depends on it.
    note.text = QStringLiteral("Line one\nLine two");
    note.z = 2.5;
    note.fill = QStringLiteral("none");
    RichText rich = RichText::fromPlain(note.text);
    rich.paras[0].runs[0].b = true;
    note.rich = rich;
    FreeCard image = BoardParts::card(5, FreeKind::image, 300, 20, 200);
    // The last argument is true, and the page is expected to list this picture as a loop for it,
    // despite the file's ending.
    image.media = MediaItem(uid(6), QStringLiteral("A.jpg"), 1.5, std::nullopt, true);
    board.free = {note, image};
    StudioSettings settings = studio();
    settings.showStudioName = false;

    const auto bytes = SharePage::encode(SharePage::build(stored(board), settings, {{uid(4), 90}}, videos()));
    ASSERT_TRUE(bytes.ok());
    EXPECT_FALSE(bytes->contains('\n'));
    // Works only as long as no text on this board has a colon followed by a space.
    EXPECT_FALSE(bytes->contains(": ")) << "compact";
    const auto read = JsonKit::parse(bytes->toStdString());
    ASSERT_TRUE(read.ok());
    const JsonKit::Json& j = *read;
    // Keys sorted in every object, as the text has them.
    std::function<void(const JsonKit::Json&)> sorted = [&](const JsonKit::Json& v) {
        if (v.is_object()) {
            std::string last;
            for (const auto& [key, value] : v.items()) {
                // Strictly less, so a key that came twice in a row would fail too.
                EXPECT_LT(last, key);
                last = key;
                sorted(value);
            }
        } else if (v.is_array()) {
            for (const auto& e : v) sorted(e);
        }
    };
    sorted(j);

    EXPECT_EQ(j.at("version"), 1);
    // The service reads the board's id in capitals and without braces.
    EXPECT_EQ(j.at("boardID"), uid(1003).toString(QUuid::WithoutBraces).toUpper().toStdString());
    EXPECT_EQ(j.at("title"), "Harbour \"dawn\"");
    EXPECT_EQ(j.at("client"), "Port Authority");
    EXPECT_EQ(j.at("studio"), "Studio Nord");
    EXPECT_EQ(j.at("backdrop"), "#1A1A1A");
    EXPECT_EQ(j.at("dark"), true);
    // Hiding the name doesn't remove it: the studio is still sent, with this flag beside it.
    EXPECT_EQ(j.at("hideStudio"), true);
    EXPECT_EQ(j.at("logo"), JsonKit::Json({{"aspect", 2}, {"source", "logo.png"}}));
    // Fields without a value are left out altogether, not written as null.
    EXPECT_FALSE(j.contains("pdf"));
    EXPECT_FALSE(j.contains("preview"));
    // Laid out with the same settings and card heights as the page; other heights could give a
    // different sheet and fail the comparison.
    const Sheet sheet = SheetLayout::of(stored(board), settings, {{uid(4), 90}});
    EXPECT_EQ(j.at("width"), sheet.width);
    EXPECT_EQ(j.at("height"), sheet.height);

    const JsonKit::Json& elements = j.at("elements");
    ASSERT_EQ(elements.size(), 3u);
    EXPECT_EQ(elements[0].at("kind"), "title");
    EXPECT_EQ(elements[0].at("text"), "Harbour \"dawn\"");
    EXPECT_EQ(elements[0].at("w"), 900);
    EXPECT_EQ(elements[0].at("h"), 60);
    EXPECT_FALSE(elements[0].contains("group"));
    // Drawing order: the picture (stacked by its place, 1) under the note (2.5).
    const JsonKit::Json& picture = elements[1];
    // The picture was added second but comes first, since 1 is lower than the note's 2.5. Elements
    // run from the bottom of the stack to the top.
    EXPECT_EQ(picture.at("style"), "image");
    EXPECT_EQ(picture.at("z"), 1);
    EXPECT_EQ(picture.at("media"), "m:A.jpg");
    EXPECT_EQ(j.at("media").at("m:A.jpg"), JsonKit::Json({{"aspect", 1.5}, {"kind", "loop"}, {"source", "A.jpg"}}));
    const JsonKit::Json& card = elements[2];
    EXPECT_EQ(card.at("kind"), "card");
    EXPECT_EQ(card.at("style"), "note");
    EXPECT_EQ(card.at("text"), "Line one\nLine two");
    EXPECT_EQ(card.at("fill"), "none");
    EXPECT_EQ(card.at("z"), 2.5);
    EXPECT_EQ(card.at("w"), 240);
    // The height passed in for this card, not one worked out from its text.
    EXPECT_EQ(card.at("h"), 90);
    EXPECT_EQ(card.at("rich").at("paras")[0].at("runs")[0].at("b"), true);
    for (const char* absent : {"url", "media", "rows", "bullets", "group", "label"})
        EXPECT_FALSE(card.contains(absent)) << absent;

    // A number that is not finite fails the encoding, naming where.
    ShareSnapshot broken = SharePage::build(board, settings, {}, videos());
    broken.elements[0].w = std::numeric_limits<double>::infinity();
    const auto refused = SharePage::encode(broken);
    ASSERT_FALSE(refused.ok());
    // The problem's path leads to the element, so a refused page can be traced to its cause. JSON
    // has no infinity, so writing the number in some other form would change the page silently.
    EXPECT_NE(refused.problem().path.find("elements"), std::string::npos) << refused.problem().path;
}
