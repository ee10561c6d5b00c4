/*
 * Builds two boards with fixed ids and dates, so that every run gets the same values where a
 * layout would give random ids. full() fills a production layout broadly, with several items per
 * list; lean() cuts a story layout down and packs its optional fields onto single elements. Parts
 * refer to each other by calling id() with the same number, so a number changed in one place must
 * change wherever it is used. nullableShapes() goes with them as a list of dotted field paths,
 * some of which spell out map keys used in the boards.
 */
#include "BoardSample.h"

#include "../Share/ShareFixtures.h"

using namespace wendle;

namespace BoardSample {

// Pads n with zeros to the twelve decimal digits of the last group: id(210) ends in 000000000210.
QUuid id(int n) { return QUuid(QStringLiteral("{00000000-0000-4000-8000-%1}").arg(n, 12, 10, QLatin1Char('0'))); }

namespace {

// Fills the fourth argument, the caption and the edits, which the MediaItems built directly below
// leave out.
MediaItem picture(int n, const char* file, double aspect) {
    MediaItem m(id(n), QString::fromUtf8(file), aspect, 3.5, false);
    m.caption = QStringLiteral("caption %1").arg(n);
    m.edits = PictureEdits(1, true, std::vector<double>{0.1, 0, 0.8, 1});
    return m;
}

// The second field is the path's last part: "/v/a.mov" gives "a.mov".
HeroVideo video(const char* path, std::optional<QString> copy) {
    return HeroVideo{QString::fromUtf8(path), QString::fromUtf8(path).section(u'/', -1), 12.5, 16.0 / 9, std::move(copy)};
}

FreeCard card(int n, FreeKind kind, double x, double y) { return FreeCard(id(n), kind, x, y); }

}  // namespace

// Relies on the production layout giving at least four sections and a first scene with at least
// one shot, since these are reached by index without a check.
Board full() {
    Board b(id(1), QStringLiteral("Harbour"), QStringLiteral("Port Authority"), LayoutKind::production,
            Date::fromReference(790000000.25));
    // Fractions such as .25 and .5 are exact in binary, so the dates' numbers carry no rounding of
    // their own.
    b.edited = Date::fromReference(790000100.5);
    // Fixed ids in place of the random ones.
    for (std::size_t i = 0; i < b.sections.size(); ++i) b.sections[i].id = id(100 + static_cast<int>(i));
    b.scenes[0].id = id(200);
    // Shots count up from 210, so the first is id(210), which the card at index 10 refers to
    // below.
    for (std::size_t i = 0; i < b.scenes[0].shots.size(); ++i) b.scenes[0].shots[i].id = id(210 + static_cast<int>(i));
    b.scenes[0].day = QStringLiteral("Tue 3 March");
    b.scenes[0].location = QStringLiteral("Pier");
    b.scenes[0].shots[0].frame = picture(220, "FRAME.jpg", 1.5);
    b.scenes[0].shots[0].setup = QStringLiteral("A");

    BoardSection& hero = b.sections[0];
    hero.text = {{"goal", "Sell the harbour"}, {"deliverables", "60s, 3 cut-downs"}};
    hero.x = 10;
    hero.y = -20.5;
    hero.width = 600;
    hero.height = 480;
    // One box gives a fifth value and the other leaves it out. The second key contains the path of
    // the first hero video set below, and nullableShapes() spells the same key, so the three must
    // change together.
    hero.boxes = std::map<QString, BoxFrame>{{"goal", BoxFrame{0, 0, 200, 100, 3}}, {"video:/v/a.mov", BoxFrame{1, 2, 3, 4}}};
    hero.fills = TextMap{{"goal", "rust"}};
    // SHARED.jpg appears again in section 3 under another item id, so one file name is held by two
    // items.
    b.sections[1].items = {picture(101, "A1.jpg", 0.75), picture(102, "SHARED.jpg", 1)};
    b.sections[2].text = {{"days", "Tue 3 March, call 7am\n4/3 Warehouse"}, {"kit", "Two lights"}};
    b.sections[2].removedRows = std::vector<QString>{"tone"};
    b.sections[3].items = {picture(103, "SHARED.jpg", 1)};
    BoardSection budget(id(150), SectionKind::budget, QStringLiteral("Budget"));
    budget.budget = Budget::starting();
    // The starting budget must have at least one line, as lines[0] is filled next.
    for (std::size_t i = 0; i < budget.budget->lines.size(); ++i) budget.budget->lines[i].id = id(160 + static_cast<int>(i));
    budget.budget->lines[0].text = {{"item", "Van"}};
    budget.budget->lines[0].amount = 120.5;
    budget.budget->lines[0].receipt = MediaItem(id(165), QStringLiteral("RECEIPT.pdf"), 1, std::nullopt, false);
    budget.budget->total = 900;
    budget.budget->currency = QStringLiteral("EUR");
    b.sections.push_back(budget);

    // One video has a copy and the other has none, so both states occur in one list.
    b.setHeroVideos({video("/v/a.mov", QStringLiteral("/store/videos/A-COPY.mp4")), video("/v/b.mov", std::nullopt)});

    // The size is read before the card is added: the first card is id(300) at x 0, the third
    // id(302) at x 20. The fixed indexes below therefore depend on the order of allFreeKinds, and
    // on it holding at least 13 kinds.
    for (FreeKind kind : allFreeKinds) b.free.push_back(card(300 + static_cast<int>(b.free.size()), kind, 10.0 * b.free.size(), 20));
    FreeCard& note = b.free[0];
    note.text = QStringLiteral("Bring ND filters");
    // The rich text breaks the line where the plain text has a space, so the two are not the same
    // string.
    note.rich = RichText::fromPlain(QStringLiteral("Bring ND\nfilters"));
    note.fill = QStringLiteral("none");
    note.z = 4;
    note.height = 140;
    b.free[2].media = picture(320, "CARD.jpg", 1.25);
    b.free[3].video = video("/v/c.mov", QStringLiteral("/store/videos/C-COPY.mp4"));
    b.free[4].fetched = QStringLiteral("https://example.org/look");
    b.free[5].title = QStringLiteral("Column");
    // Nothing else in this board has id(2); the link points outside it, as does the parent id(3)
    // below.
    b.free[6].link = id(2);
    b.free[7].items = {ListItem{"Permits", true}, ListItem{"", false}};
    b.free[10].shot = id(210);
    b.free[12].media = MediaItem(id(321), QStringLiteral("DOC.pdf"), 1, std::nullopt, false);
    b.free[12].title = QStringLiteral("brief.pdf");
    b.free[1].parent = b.free[5].id;

    Line joined(id(400), b.free[0].id, b.free[2].id, 0, 0, 100, 50);
    joined.arrows = QStringLiteral("both");
    joined.dashed = true;
    joined.weight = 3;
    joined.colour = QStringLiteral("rust");
    joined.curve = -0.25;
    joined.label = QStringLiteral("then");
    // The first line is tied to cards 0 and 2; the second has no card at either end, only
    // coordinates.
    b.lines = {joined, Line(id(401), std::nullopt, std::nullopt, 5, 6, 7, 8)};

    b.parent = id(3);
    // The cover is the frame picture of the first shot.
    b.cover = id(220);
    b.tagline = QStringLiteral("Dawn to dusk");
    b.share = ShareFixtures::fullState();
    b.showShotList = true;
    b.budgetShare = BudgetShare{true, true};
    b.phone = ShareFixtures::fullPhoneLink();

    TrashItem gone;
    gone.id = id(500);
    gone.deleted = Date::fromReference(789990000);
    gone.card = card(501, FreeKind::shot, 1, 2);
    gone.card->media = MediaItem(id(502), QStringLiteral("TRASHED-CARD.jpg"), 1, std::nullopt, false);
    // This copy is named nowhere else in the board, so code that gathers files without looking in
    // the trash misses it.
    gone.card->video = video("/v/d.mov", QStringLiteral("/store/videos/ONLY-IN-TRASH.mp4"));
    // The line starts at id(501), the card thrown away in the same item.
    gone.lines = {Line(id(503), id(501), std::nullopt, 1, 1, 2, 2)};
    gone.shot = Board::blankShot();
    gone.shot->id = id(504);
    gone.shot->frame = MediaItem(id(505), QStringLiteral("TRASHED-FRAME.jpg"), 1, std::nullopt, false);
    gone.scene = 0;
    TrashItem picked;
    picked.id = id(510);
    picked.deleted = Date::fromReference(789990001.5);
    picked.picture = MediaItem(id(511), QStringLiteral("TRASHED-PICTURE.jpg"), 1, std::nullopt, true);
    // This is the section at index 1, numbered 100 + 1 above. Its first picture has the same id,
    // so the id alone doesn't tell which is meant.
    picked.section = id(101);
    picked.index = 1;
    b.trash = std::vector<TrashItem>{gone, picked};
    b.backdrop = QStringLiteral("#F4F1EA");
    b.grid = Palette::Grid::lines;
    b.titleAt = std::vector<double>{40, 60.5};
    b.away = BoardAway{Date::fromReference(790000200)};
    return b;
}

// Puts nearly all optional card fields on one card whatever its kind, and card, picture and shot
// into one trash item.
Board lean() {
    Board b(id(1), QStringLiteral("Harbour"), QStringLiteral(""), LayoutKind::story, Date::fromReference(790000000.25));
    b.edited = Date::fromReference(790000100.5);
    b.sections.resize(1);
    BoardSection& s = b.sections[0];
    s.id = id(100);
    s.text = {{"goal", "Sell"}};
    s.items = {MediaItem(id(101), QStringLiteral("A.jpg"), 1.5, std::nullopt, false)};
    s.x = 1.5;
    s.y = 2;
    s.width = 3;
    s.height = 4;
    s.boxes = std::map<QString, BoxFrame>{{"goal", BoxFrame{0, 0.5, 200, 100, 3}}};
    s.fills = TextMap{{"goal", "rust"}};
    s.removedRows = std::vector<QString>{"tone"};
    s.budget = Budget{};
    b.scenes[0].id = id(200);
    b.scenes[0].shots.resize(1);
    b.scenes[0].shots[0].id = id(210);
    b.setHeroVideos({video("/v/a.mov", QStringLiteral("/s/A.mp4"))});
    FreeCard c = card(300, FreeKind::video, 1.5, 2.5);
    c.text = QStringLiteral("t");
    c.items = {ListItem{"Permits", true}};
    c.media = MediaItem(id(301), QStringLiteral("C.jpg"), 0.5, std::nullopt, false);
    c.video = video("/v/c.mov", QStringLiteral("/s/C.mp4"));
    c.parent = id(302);
    c.shot = id(210);
    c.link = id(2);
    c.z = 4.5;
    c.fill = QStringLiteral("none");
    c.rich = RichText::fromPlain(QStringLiteral("t"));
    c.height = 140.5;
    c.fetched = QStringLiteral("https://example.org/");
    b.free = {c};
    Line l(id(400), id(300), id(301), 0.5, 0, 100, 50);
    l.arrows = QStringLiteral("both");
    l.dashed = true;
    l.weight = 3;
    l.colour = QStringLiteral("rust");
    l.curve = -0.25;
    l.label = QStringLiteral("then");
    b.lines = {l};
    b.parent = id(3);
    b.cover = id(101);
    b.tagline = QStringLiteral("Dawn");
    b.share = ShareState(ShareOptions{});
    // Set to false, which is not the same as leaving it unset.
    b.showShotList = false;
    b.budgetShare = BudgetShare{true, false};
    b.phone = PhoneLink(QStringLiteral("phone-token"), Date::fromReference(790000000.5));
    TrashItem gone;
    gone.id = id(500);
    gone.deleted = Date::fromReference(789990000.5);
    gone.card = card(501, FreeKind::note, 1, 2);
    gone.lines = {Line(id(503), id(501), std::nullopt, 1, 1, 2, 2.5)};
    gone.picture = MediaItem(id(511), QStringLiteral("P.jpg"), 1, std::nullopt, true);
    gone.section = id(100);
    gone.index = 1;
    // Copied after the live shot got its id, so the shot in the trash is id(210) too.
    gone.shot = b.scenes[0].shots[0];
    gone.scene = 0;
    b.trash = std::vector<TrashItem>{gone};
    b.backdrop = QStringLiteral("#F4F1EA");
    b.grid = Palette::Grid::none;
    b.titleAt = std::vector<double>{40, 60.5};
    b.away = BoardAway{Date::fromReference(790000200.5)};
    return b;
}

// In these paths "[]" stands for the elements of a list, and a map key is written as a step of its
// own.
std::vector<std::string> nullableShapes() {
    std::vector<std::string> out{"hero", "heroList", "parent", "cover", "tagline", "share", "showShotList",
                                 "budgetShare", "phone", "trash", "backdrop", "grid", "titleAt", "away",
                                 "hero.copy", "heroList[].copy"};
    // Joins the two strings as they are, so a prefix must bring its own dot.
    const auto add = [&](const std::string& prefix, std::initializer_list<const char*> shapes) {
        for (const char* s : shapes) out.push_back(prefix + s);
    };
    const auto pictureFields = [&](const std::string& at) { add(at + ".", {"time", "caption", "edits", "edits.crop"}); };
    // Lists the picture itself and then its fields: "free[].media", "free[].media.time" and so on.
    // pictureFields alone is for places where the picture is a list element and not an optional
    // field.
    const auto media = [&](const std::string& at) {
        out.push_back(at);
        pictureFields(at);
    };
    const auto shot = [&](const std::string& at) {
        media(at + ".frame");
        out.push_back(at + ".setup");
    };
    // Doesn't list the card itself; for the trash, "card" is added separately below.
    const auto cardShapes = [&](const std::string& at) {
        media(at + ".media");
        add(at + ".", {"video", "video.copy", "parent", "shot", "link", "z", "fill", "rich", "height", "fetched",
                       "rich.paras[].size", "rich.paras[].centred", "rich.paras[].runs[].b", "rich.paras[].runs[].i",
                       "rich.paras[].runs[].u", "rich.paras[].runs[].s", "rich.paras[].runs[].colour",
                       "rich.paras[].runs[].mark"});
    };
    const auto lineShapes = [&](const std::string& at) {
        add(at + ".", {"from", "to", "arrows", "dashed", "weight", "colour", "curve", "label"});
    };
    // The key "video:/v/a.mov" has a dot of its own, so splitting this path at every dot would cut
    // the key in two.
    add("sections[].", {"x", "y", "width", "height", "boxes", "fills", "removedRows", "budget", "boxes.goal.z",
                        "boxes.video:/v/a.mov.z", "budget.total", "budget.hiddenBoxes", "budget.currency",
                        "budget.lines[].amount", "budget.lines[].tax"});
    pictureFields("sections[].items[]");
    media("sections[].budget.lines[].receipt");
    cardShapes("free[]");
    lineShapes("lines[]");
    shot("scenes[].shots[]");
    add("share.", {"link", "published", "sentVersion", "pdf", "pdfVersion", "preview", "options.password",
                   "link.revoked", "link.openings", "link.openings[].device"});
    add("phone.", {"revoked", "sent", "applied", "sentVersion"});
    add("trash[].", {"card", "picture", "section", "index", "shot", "scene"});
    cardShapes("trash[].card");
    lineShapes("trash[].lines[]");
    media("trash[].picture");
    shot("trash[].shot");
    return out;
}

}  // namespace BoardSample
