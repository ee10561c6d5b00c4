/*
 * Checks what a board search finds, in which order, and how it behaves while boards change or a
 * newer query comes. SetUp writes three boards and three pictures to the store before a test opens
 * its model on them. Queries mostly go through landedHits, since a search first returns nothing,
 * runs on a worker and then announces its hits with the changed signal. The hits are turned into
 * short strings by shown, so one comparison covers kind, id, label, text and point. Texts, ids and
 * positions in the fixture are tied to the expected strings, so a change to one needs a change to
 * the other.
 */
#include "Harness.h"
#include "WendleCore/Layout/SectionFrames.h"
#include "WendleCore/Writing/HouseStyleFields.h"
#include "WendleModel/Cards/BoardCards.h"
#include "WendleModel/SubBoards/SubBoards.h"

#include <QMetaEnum>
#include <QSemaphore>
#include <QThread>
#include <atomic>
#include <map>

using namespace wendle;
using namespace WendleHarness;

namespace {

using Kind = SearchHit::Place::Kind;

// Words "read" from a picture: the picture's bytes name them.
class WordsByBytes : public PictureWordReader {
public:
    explicit WordsByBytes(std::map<QByteArray, QString> words) : words_(std::move(words)) {}
    QString read(const QByteArray& picture) override {
        const auto found = words_.find(picture);
        // Bytes that are not in the map read as an empty string, a picture without words.
        return found == words_.end() ? QString() : found->second;
    }

private:
    std::map<QByteArray, QString> words_;
};

// With no caption given the item's caption stays nullopt, so such a picture can be found by the
// words read from it alone.
MediaItem picture(int n, const QString& file, std::optional<QString> caption = std::nullopt) {
    MediaItem item(id(n), file, 1.5, std::nullopt, false);
    item.caption = std::move(caption);
    return item;
}

// Starts from a blank shot, so summary and talent are the only words a test puts into it.
Shot shot(int n, const QString& summary, const QString& talent) {
    Shot s = Board::blankShot();
    s.id = id(n);
    s.summary = summary;
    s.talent = talent;
    return s;
}

// One hit as "place n|kind|text|x,y" with n the number the ids were made from.
QString shown(const SearchHit& hit) {
    // The kind's integer value is the index, unchecked, so these names must stand in the order of
    // Kind's enumerators and a new kind needs its name at the matching place.
    static const char* const places[] = {"card", "picture", "section", "shot", "line", "board"};
    // The last 12 digits of the id are parsed as a decimal number: an id ending in 000000000040
    // shows as 40. An id that is not made from a small number, such as one with letters there,
    // shows as 0, because toInt gives 0 on failure.
    QString out = QString::fromLatin1(places[int(hit.place.kind)]) + u' ' +
                  QString::number(hit.place.id.toString(QUuid::WithoutBraces).right(12).toInt()) + u'|' + hit.kind +
                  u'|' + hit.text;
    // Only a hit with a point gets the fourth field. Shot and board hits have none, so their
    // strings end after the text.
    if (hit.at) out += QStringLiteral("|%1,%2").arg(hit.at->x).arg(hit.at->y);
    return out;
}

QStringList shown(const std::vector<SearchHit>& hits) {
    QStringList out;
    for (const SearchHit& h : hits) out << shown(h);
    return out;
}

class SearchTest : public ModelTest {
protected:
    // Board 1 with a placed picture section, cards, a line and shots; board 2
    // untitled with a matching client; board 3 matching nothing.
    void SetUp() override {
        ModelTest::SetUp();
        const auto storage = openStore();
        // The saved bytes are what WordsByBytes looks up later, so these three words must stay the
        // same as the keys in modelWithWords.
        const QString slide = storage->saveMedia("slide", QStringLiteral("png"));
        const QString receipt = storage->saveMedia("receipt", QStringLiteral("png"));
        const QString poster = storage->saveMedia("poster", QStringLiteral("png"));

        Board b = board(1);
        // The boxes are given in the order c, a, d, b, yet their hits are expected as one, two,
        // three, which is the order of the keys a, b, c. Box d has no match. Picture 41 matches by
        // its caption and by its words, but is expected once, from the caption.
        BoardSection s(id(40), SectionKind::references, QStringLiteral("Café plans"),
                       {picture(41, receipt, QStringLiteral("café receipt")), picture(42, slide)},
                       {{QStringLiteral("c"), QStringLiteral("cafe three")},
                        {QStringLiteral("a"), QStringLiteral("cafe one")},
                        {QStringLiteral("d"), QStringLiteral("nothing")},
                        {QStringLiteral("b"), QStringLiteral("cafe two")}});
        // A section at 0,0 of 800 by 600 has its middle at 400,300, the point expected for its
        // hits.
        s.x = 0;
        s.y = 0;
        s.width = 800;
        s.height = 600;
        b.sections = {s};
        // A card's hit points at its middle: card 21 at x 900 and 200 wide gives 1000. Card 23
        // lies in column 22 and its own 0,0 does not count; its point is the column's, 1000 + 300
        // / 2 = 1150. Card 26 names a parent, 99, that is not on the board, and is still found at
        // its own place. Card 21 matches in title and text but is one hit, from the title.
        b.free = {
            FreeCard(id(21), FreeKind::note, 900, 40, 200, QStringLiteral("cafe text"), QStringLiteral("cafe title")),
            FreeCard(id(22), FreeKind::column, 1000, 100, 300),
            FreeCard(id(23), FreeKind::note, 0, 0, 200, QStringLiteral("cafe child"), {}, {}, {}, {}, {}, id(22)),
            FreeCard(id(24), FreeKind::image, 1400, 100, 200, {}, {}, {}, {}, picture(60, poster)),
            FreeCard(id(25), FreeKind::shot, 1700, 100, 200, {}, {}, {}, {}, {}, {}, {}, id(31)),
            FreeCard(id(26), FreeKind::note, 1900, 100, 200, QStringLiteral("cafe stray"), {}, {}, {}, {}, {}, id(99)),
        };
        // The line runs from 0,0 to 100,50, so its hit is expected halfway, at 50,25.
        Line line(id(50), std::nullopt, std::nullopt, 0, 0, 100, 50);
        line.label = QStringLiteral("to the cafe");
        b.lines = {line};
        ShotScene scene;
        scene.id = id(30);
        // Shot 31 is also shown by card 25, so its match is expected as that card's hit and not
        // again as a shot. Shot 32 is on no card and comes up as a shot.
        scene.shots = {shot(31, QStringLiteral("cafe scene"), QStringLiteral("Cafe talent")),
                       shot(32, QStringLiteral("walk"), QStringLiteral("Café owner"))};
        b.scenes = {scene};

        Board untitled = board(2);
        // A board without a title is listed under "Untitled board", while the hit's text comes
        // from the client.
        untitled.title.clear();
        untitled.client = QStringLiteral("Cafe Ltd");
        storeBoards({b, untitled, board(3)});
    }

    // The hits for a query once the search has landed them (search() gives none
    // while it looks).
    static std::vector<SearchHit> landedHits(WendleModel& m, const QString& query, const QUuid& board) {
        // This call either starts a search or answers from kept hits. When nothing is being looked
        // for afterwards, as with a query too short to search, the answer is final and there is no
        // signal to wait for.
        std::vector<SearchHit> hits = m.search().search(query, board);
        if (!m.search().finding()) return hits;
        bool landed = false;
        // A changed signal counts as the landing only once finding() is false, as the signal alone
        // does not say that the search is over.
        const QMetaObject::Connection heard =
            QObject::connect(&m.search(), &BoardSearch::changed, [&] { landed = !m.search().finding(); });
        EXPECT_TRUE(waitFor([&] { return landed; })) << query.toStdString();
        // The handler holds a reference to the local landed, so it must be gone before this
        // function returns.
        QObject::disconnect(heard);
        // Asking again with the same query and board hands out the hits that have just landed.
        return m.search().search(query, board);
    }

    // The landed hits for the query on board 1 that name another board.
    QStringList otherBoardHits(WendleModel& m, const QString& query) {
        QStringList out;
        // Relies on the first word that shown writes: hits on board 1 itself begin with card,
        // section, shot and so on, and drop out here.
        for (const QString& hit : shown(landedHits(m, query, id(1))))
            if (hit.startsWith(QLatin1String("board"))) out << hit;
        return out;
    }

    WendleModel& modelWithWords() {
        store = openStore();
        WendleModel::Setup s = setup();
        s.pictureWords = std::make_shared<WordsByBytes>(std::map<QByteArray, QString>{
            {"slide", QStringLiteral("CAFE SLIDE")},
            {"receipt", QStringLiteral("cafe words too")},
            {"poster", QStringLiteral("cafe poster")}});
        model = std::make_unique<WendleModel>(store, std::move(s));
        // The words are read in the background. Without waiting for the three pictures of board 1,
        // a search could run before their words are there and miss those hits.
        model->search().readPictureWords(id(1));
        EXPECT_TRUE(waitFor([&] { return model->search().pictureWords().size() == 3; }));
        return *model;
    }
};

TEST_F(SearchTest, HitsComeInBoardOrder) {
    WendleModel& m = modelWithWords();
    // The shot's label holds the number the board gives it, so the number is taken from the model
    // and not written into the expected text.
    const QString two = m.board(id(1))->shots()[1].number;
    // The order is sections with their boxes, pictures, cards, lines, shots, then other boards.
    // The query "CAFE" also finds "Café" and "cafe", so neither case nor accents count.
    const QStringList all{
        "section 40|Section|Café plans|400,300",
        "section 40|Café plans|cafe one|400,300",
        "section 40|Café plans|cafe two|400,300",
        "section 40|Café plans|cafe three|400,300",
        "picture 41|Caption|café receipt",
        "picture 42|Words in a picture|CAFE SLIDE",
        "card 21|Note|cafe title|1000,100",
        "card 23|Note|cafe child|1150,160",
        "card 24|Words in a picture|cafe poster|1500,160",
        "card 25|Shot|cafe scene|1800,160",
        "card 26|Note|cafe stray|2000,160",
        "line 50|Line|to the cafe|50,25",
        "shot 32|Shot " + two + "|Café owner",
        "board 2|Untitled board|Cafe Ltd",
    };
    QStringList found = shown(landedHits(m, QStringLiteral("CAFE"), id(1)));
    // The pictures' points follow the mosaic; only their order and texts are checked.
    for (QString& line : found)
        if (line.startsWith(QLatin1String("picture"))) line = line.section(u'|', 0, 2);
    EXPECT_EQ(found, all);

    struct Case {
        const char* query;
        int hits;
    };
    // The query is trimmed before it is measured: " c " is one character and too short, while "zq"
    // is long enough but matches nothing.
    for (const Case c : {Case{"", 0}, Case{"   \n ", 0}, Case{" c ", 0}, Case{"zq", 0}})
        EXPECT_EQ(landedHits(m, QString::fromUtf8(c.query), id(1)).size(), std::size_t(c.hits)) << c.query;
    EXPECT_EQ(shown(landedHits(m, QStringLiteral("  ow  "), id(1))),
              shown(landedHits(m, QStringLiteral("ow"), id(1))));
    // Keeps the comparison above from passing with two empty lists; "ow" does match, in "Café
    // owner".
    EXPECT_FALSE(landedHits(m, QStringLiteral("ow"), id(1)).empty());
    // Board 77 does not exist, so there are no hits, although the stored boards hold the word.
    EXPECT_TRUE(landedHits(m, QStringLiteral("cafe"), id(77)).empty());
}

// The two-character rule counts what the user sees: one emoji, however many
// code units or code points it takes, is one character and searches nothing.
TEST_F(SearchTest, AQueryCountsCharactersAsTheUserSeesThem) {
    WendleModel& m = modelWithWords();
    // Each emoji stands twice in a row in the title, so a query of two characters has something to
    // match.
    m.cards().updateCard(id(21), id(1), [](FreeCard& c) { c.title = QStringLiteral("🎬🎬 👍🏽👍🏽 ok"); });
    struct Case {
        const char* query;
        bool searched;
    };
    // The clapper is one code point but two UTF-16 units, the thumb with its skin tone two code
    // points, and the e with its combining accent two as well. Each is one character to the user
    // and must not be searched, though a count by units or code points would give two or more.
    const Case cases[] = {{"🎬", false},   {" 👍🏽 ", false}, {"e\xcc\x81", false},
                          {"🎬🎬", true}, {"👍🏽👍🏽", true}, {"ok", true}};
    for (const Case& c : cases) {
        const std::vector<SearchHit> hits = landedHits(m, QString::fromUtf8(c.query), id(1));
        EXPECT_EQ(!hits.empty(), c.searched) << c.query;
        if (c.searched) {
            EXPECT_EQ(shown(hits), QStringList{"card 21|Note|🎬🎬 👍🏽👍🏽 ok|1000,100"}) << c.query;
        }
    }
}

TEST_F(SearchTest, AnEditOfTheBoardIsFoundAtOnce) {
    WendleModel& m = modelWithWords();
    // Lands an empty result for "zebra" first, so the same query after the edit must search anew
    // and not hand back the kept emptiness.
    EXPECT_TRUE(landedHits(m, QStringLiteral("zebra"), id(1)).empty());
    m.cards().updateCard(id(21), id(1), [](FreeCard& c) { c.text = QStringLiteral("a zebra"); });
    EXPECT_EQ(shown(landedHits(m, QStringLiteral("zebra"), id(1))),
              QStringList{"card 21|Note|a zebra|1000,100"});
}

// The kept hits are for the boards there are: after one board goes and
// another comes, as many as before, no hit names the one gone.
TEST_F(SearchTest, ABoardGoneIsNoHitEvenWhenAnotherCame) {
    WendleModel& m = modelWithWords();
    const auto boardHits = [&] { return otherBoardHits(m, QStringLiteral("cafe")); };
    EXPECT_EQ(boardHits(), QStringList{"board 2|Untitled board|Cafe Ltd"});
    m.subBoards().deleteBoard(id(2));
    // Neither the new title nor the empty client matches "cafe", so a board hit after this could
    // only be a kept one for the deleted board.
    m.createBoard(QStringLiteral("Bakery"), QString(), LayoutKind::production);
    ASSERT_EQ(m.boards().size(), 3u);
    EXPECT_EQ(boardHits(), QStringList{});
}

// Another board's hit is read from its title, client and cards: an edit to
// any of them searches again; the same boards reuse the kept hits.
TEST_F(SearchTest, AnEditOfAnotherBoardIsFoundAndTheSameBoardsReuseTheHits) {
    WendleModel& m = modelWithWords();
    const auto boardHits = [&] { return otherBoardHits(m, QStringLiteral("cafe")); };
    EXPECT_EQ(boardHits(), QStringList{"board 2|Untitled board|Cafe Ltd"});
    // Asks search() directly, because landedHits would wait for a new search and so hide that one
    // had started.
    EXPECT_FALSE(m.search().search(QStringLiteral("cafe"), id(1)).empty());
    EXPECT_FALSE(m.search().finding()) << "nothing changed: the kept hits, no new search";

    // The new title does not match, but it is the hit's label, so the kept hit would show the old
    // name.
    m.update(id(2), [](Board& b) { b.title = QStringLiteral("Bakery"); });
    EXPECT_EQ(boardHits(), QStringList{"board 2|Bakery|Cafe Ltd"});
    // Now neither title nor client matches and the board drops out. The hits on board 1 itself
    // remain, as the check below shows.
    m.update(id(2), [](Board& b) { b.client = QStringLiteral("Bread Ltd"); });
    EXPECT_EQ(boardHits(), QStringList{});
    EXPECT_TRUE(m.search().search(QStringLiteral("cafe"), id(1)).size() > 0u);
    EXPECT_FALSE(m.search().finding());
}

// A section's title of any length: its hit and the label over its text's hits
// are cut as every snippet is, the hit around the match.
TEST_F(SearchTest, AHugeSectionTitleIsCutLikeTheSnippets) {
    WendleModel& m = modelWithWords();
    // The title is 6 * 20000 + 8 = 120008 characters with the match at its very end, so a snippet
    // cut from the start would not show it.
    const QString title = QStringLiteral("Plans ").repeated(20000) + QStringLiteral("cafe end");
    m.update(id(1), [&](Board& b) { b.sections.front().title = title; });
    const std::vector<SearchHit> hits = landedHits(m, QStringLiteral("cafe"), id(1));
    // The loop below reads up to hits[3]: the title's own hit, then the three boxes that match.
    ASSERT_GE(hits.size(), 4u);
    EXPECT_EQ(hits[0].kind, QStringLiteral("Section"));
    EXPECT_LE(hits[0].text.size(), 100);
    EXPECT_TRUE(hits[0].text.endsWith(QStringLiteral("cafe end")));
    // These hits carry the section's title as their label. The match is in the box's text, so the
    // label is cut from the title's start and begins with "Plans Plans".
    for (std::size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(hits[i].place.kind, Kind::section);
        EXPECT_LE(hits[i].kind.size(), 100);
        EXPECT_TRUE(hits[i].kind.startsWith(QStringLiteral("Plans Plans")));
    }
}

// Beside a box's text a section keeps what the writer last put into it; only
// what the box holds now is on the board, on this board and the others.
TEST_F(SearchTest, WhatTheWriterOnceWroteIntoABoxIsNotFound) {
    WendleModel& m = modelWithWords();
    m.update(id(1), [](Board& b) {
        b.sections.front().text[QStringLiteral("goal")] = QStringLiteral("Zebra bakers at dawn");
        // Both texts hold "zebra" but only this one holds "quagga". One hit for "zebra" and none
        // for "quagga" show that the entry under the written key is passed over.
        b.sections.front().text[HouseStyle::writtenKey(QStringLiteral("goal"))] = QStringLiteral("A zebra film, quagga");
    });
    EXPECT_EQ(shown(landedHits(m, QStringLiteral("zebra"), id(1))),
              QStringList{"section 40|Café plans|Zebra bakers at dawn|400,300"});
    EXPECT_TRUE(landedHits(m, QStringLiteral("quagga"), id(1)).empty());
    EXPECT_TRUE(landedHits(m, QStringLiteral("quagga"), id(3)).empty());
    // Seen from board 3, board 1 is another board and gives a single hit for the box's present
    // text.
    EXPECT_EQ(landedHits(m, QStringLiteral("zebra"), id(3)).size(), 1u);
}

// A budget's lines are words on the board like a box's: a line whose item,
// group or other words match is a hit on its section (one a line, from the
// first of its words that match), here and on the other boards; its sums are
// not words.
TEST_F(SearchTest, ABudgetsLinesAreFoundOnTheirSection) {
    WendleModel& m = modelWithWords();
    // The lines take the two ids after the section's, so 70 uses 70 to 72 and 80 uses 80 to 82; a
    // further caller must leave that room.
    const auto withBudget = [](Board& b, int section) {
        BoardSection s(id(section), SectionKind::budget, QStringLiteral("Money"));
        Budget budget = Budget::starting();
        // addColumn gives back the new column's key, under which the lines below store their
        // notes.
        const QString notes = *budget.addColumn(BudgetColumn::Kind::text, QStringLiteral("Notes"));
        budget.lines = {
            BudgetLine(id(section + 1), {{QStringLiteral("item"), QStringLiteral("Catering van")},
                                         {QStringLiteral("group"), QStringLiteral("Crew")},
                                         {notes, QStringLiteral("Paid by Zebra Café")}},
                       1250, std::nullopt, std::nullopt),
            BudgetLine(id(section + 2), {{QStringLiteral("item"), QStringLiteral("Zebra costume")},
                                         {notes, QStringLiteral("zebra again")}},
                       1250, std::nullopt, std::nullopt),
        };
        s.budget = budget;
        b.sections.push_back(s);
    };
    m.update(id(1), [&](Board& b) { withBudget(b, 70); });
    m.update(id(3), [&](Board& b) { withBudget(b, 80); });
    const Board b = *m.board(id(1));
    // The section is given no place of its own, so its middle is worked out from the laid out
    // frames. All the sections are passed in, as the fixture's section 40 is on the board too.
    const Rect frame = sectionFrames(b.sections, b).value(id(70));
    const QString at = QStringLiteral("|%1,%2").arg(frame.midX()).arg(frame.midY());
    // The second line has "zebra" without "cafe" after it, so only the first matches the whole
    // phrase.
    EXPECT_EQ(shown(landedHits(m, QStringLiteral("ZEBRA CAFE"), id(1))),
              (QStringList{"section 70|Money|Paid by Zebra Café" + at, "board 3|Board 3|Paid by Zebra Café"}));
    // The second line matches in its item and its notes but is one hit, from the item. Board 3 has
    // two matching lines and still gives one hit, from the first.
    EXPECT_EQ(shown(landedHits(m, QStringLiteral("zebra"), id(1))),
              (QStringList{"section 70|Money|Paid by Zebra Café" + at, "section 70|Money|Zebra costume" + at,
                           "board 3|Board 3|Paid by Zebra Café"}));
    EXPECT_EQ(shown(landedHits(m, QStringLiteral("crew"), id(1))),
              (QStringList{"section 70|Money|Crew" + at, "board 3|Board 3|Crew"}));
    EXPECT_TRUE(landedHits(m, QStringLiteral("1250"), id(1)).empty());
}

// The boards are walked on a worker. While it is held there the GUI thread
// goes on; a newer query stops the search before, whose hits never land; the
// latest search's hits land once, with `changed`.
TEST_F(SearchTest, TheBoardsAreSearchedOffTheGuiThreadAndOnlyTheLatestSearchLands) {
    WendleModel& m = modelWithWords();
    // The hook below runs on the worker and can outlive this function if an ASSERT leaves it
    // early, so what it uses is shared and not captured by reference.
    auto entered = std::make_shared<QSemaphore>();
    auto release = std::make_shared<QSemaphore>();
    auto onGui = std::make_shared<std::atomic<bool>>(false);
    QThread* const gui = QThread::currentThread();
    // Each run reports that it has started and then waits for a permit, which lets the test hold a
    // search in the middle.
    m.search().setRunStart([entered, release, onGui, gui] {
        if (QThread::currentThread() == gui) onGui->store(true);
        entered->release();
        release->tryAcquire(1, 30'000);  // a fail-safe only
    });
    int announced = 0;
    std::vector<std::string> landed;
    const QMetaObject::Connection heard = QObject::connect(&m.search(), &BoardSearch::changed, &m.search(), [&] {
        ++announced;
        // Asks for "owner", the latest query, once nothing is being looked for, so it reads the
        // kept hits and starts no search.
        if (!m.search().finding()) landed.push_back(shown(m.search().search(QStringLiteral("owner"), id(1))).join(u'/').toStdString());
    });

    EXPECT_TRUE(m.search().search(QStringLiteral("cafe"), id(1)).empty()) << "nothing found yet";
    EXPECT_TRUE(m.search().finding());
    // From here the search for "cafe" is known to be running, so the query for "owner" below has
    // to stop a live search, not one still waiting to start.
    ASSERT_TRUE(entered->tryAcquire(1, 30'000)) << "the worker holds the search for \"cafe\"";
    // The GUI thread goes on while the worker is held: asking again starts nothing new.
    EXPECT_TRUE(m.search().search(QStringLiteral("cafe"), id(1)).empty());
    EXPECT_TRUE(m.search().search(QStringLiteral("owner"), id(1)).empty()) << "no hits of another query";
    EXPECT_TRUE(m.search().finding());
    // One permit for each of the two runs. With a single one, the second would sit in the hook
    // until its time limit.
    release->release(2);
    ASSERT_TRUE(waitFor([&] { return !m.search().finding(); }));
    const QString two = m.board(id(1))->shots()[1].number;
    const QString owner = "shot 32|Shot " + two + "|Café owner";
    EXPECT_EQ(landed, std::vector<std::string>{owner.toStdString()}) << "only the latest search landed";
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(onGui->load());
    // Two runs entered and the test took one permit, which leaves 1. It also shows that asking for
    // "cafe" a second time started no run of its own.
    EXPECT_EQ(entered->available(), 1) << "the search for \"owner\" went through the worker too";

    // The search for "cafe" was stopped, not kept: asking for it again searches anew.
    QObject::disconnect(heard);
    // No permits are left, so with the hook in place the next run would wait out its time limit.
    m.search().setRunStart({});
    EXPECT_TRUE(m.search().search(QStringLiteral("cafe"), id(1)).empty());
    EXPECT_TRUE(m.search().finding());
    // The same 14 hits that HitsComeInBoardOrder lists.
    EXPECT_EQ(landedHits(m, QStringLiteral("cafe"), id(1)).size(), 14u);
}

TEST_F(SearchTest, GoingToAHitBringsItIntoView) {
    WendleModel& m = makeModel();
    m.setScreen(WendleModel::Screen::board(id(1)));
    const auto hits = landedHits(m, QStringLiteral("cafe"), id(1));
    // Gives the first hit of a kind, such as card 21 for cards. The result of find_if is not
    // checked, so a kind asked for here must be among the hits for "cafe".
    const auto hit = [&](Kind kind) {
        return *std::find_if(hits.begin(), hits.end(), [&](const SearchHit& h) { return h.place.kind == kind; });
    };
    // What the model should hold after goTo. A zoom of 0.2 or 0.3 is raised to 0.75 for a hit on
    // the board, while 0.5 and 1.2 are kept. A shot opens the shots tab, closes the search and
    // leaves zoom and camera alone.
    struct Case {
        const char* name;
        Kind kind;
        double zoomBefore, zoomAfter;
        std::optional<QUuid> selection;
        bool camera, searching;
        WendleModel::BoardTab tab;
    };
    const Case cases[] = {
        {"a section at zoom 0.3", Kind::section, 0.3, 0.75, std::nullopt, true, true, WendleModel::BoardTab::board},
        {"a section at zoom 0.5", Kind::section, 0.5, 0.5, std::nullopt, true, true, WendleModel::BoardTab::board},
        {"a card", Kind::card, 1.2, 1.2, id(21), true, true, WendleModel::BoardTab::board},
        {"a line", Kind::line, 0.2, 0.75, id(50), true, true, WendleModel::BoardTab::board},
        {"a shot", Kind::shot, 0.3, 0.3, id(32), false, false, WendleModel::BoardTab::shots},
    };
    for (const Case& c : cases) {
        // Everything goTo may touch is set afresh for each case, as the one before has moved it.
        // The selected card 24 and the camera at 5,5 are not the expected result of any hit with a
        // point, so a goTo that did nothing would show.
        m.setTab(WendleModel::BoardTab::board);
        m.search().setSearching(true);
        m.setSelection(id(24));
        m.setMarked({id(21), id(23)});
        m.setZoom(c.zoomBefore);
        m.setCamera({5, 5});
        const SearchHit chosen = hit(c.kind);
        m.search().goTo(chosen);
        EXPECT_EQ(m.zoom(), c.zoomAfter) << c.name;
        EXPECT_EQ(m.selection(), c.selection) << c.name;
        const Point unmoved{5, 5};
        // A shot's hit has no point, so chosen.at may be read only where the camera is expected to
        // move.
        EXPECT_EQ(m.camera(), c.camera ? *chosen.at : unmoved) << c.name;
        EXPECT_EQ(m.search().searching(), c.searching) << c.name;
        EXPECT_EQ(m.tab(), c.tab) << c.name;
        if (c.kind != Kind::shot) {
            EXPECT_TRUE(m.marked().empty()) << c.name;
        }
    }

    // The last case left the shots tab open and the search closed. Searching is turned on again so
    // that its closing can be seen, and the tab has to go back to the board when board 2 opens.
    m.search().setSearching(true);
    m.search().goTo(hit(Kind::board));
    EXPECT_EQ(m.screen(), WendleModel::Screen::board(id(2)));
    EXPECT_EQ(m.tab(), WendleModel::BoardTab::board);
    EXPECT_FALSE(m.search().searching());
}

}  // namespace
