#include "PlanningFixture.h"

#include "WendleUI/Canvas/CardFace.h"

#include <gtest/gtest.h>

using namespace wendle;
using namespace PlanningFixture;

namespace {

FreeCard card(FreeKind kind, QString text = {}, QString title = {}, QString detail = {}) {
    FreeCard c(QUuid::createUuid(), kind, 0, 0, std::nullopt, std::move(text), std::move(title), std::move(detail));
    return c;
}

std::shared_ptr<const Board> shared(Board b) { return std::make_shared<const Board>(std::move(b)); }

// One face of the table: what it must show and what it must not.
struct FaceCase {
    const char* name;
    FreeCard card;
    FaceContext context;
    QStringList shown;
    QStringList hidden;
};

Board boardWithShot() {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    Shot shot = Board::blankShot();
    shot.id = id(70);
    shot.number = QStringLiteral("7");
    shot.summary = QStringLiteral("Hands on the rope");
    shot.framing = Framing::mediumClose;
    shot.movement = Movement::dollyBack;
    b.scenes = {ShotScene{QUuid::createUuid(), QStringLiteral("Quay"), {}, {}, {shot}}};
    return b;
}

FaceContext readOnly() {
    FaceContext c;
    c.readOnly = true;
    return c;
}

FaceContext editing() {
    FaceContext c;
    c.editing = true;
    return c;
}

TEST(CardFaces, EachKindShowsItsTextsEditableAndReadOnly) {
    FreeCard list = card(FreeKind::list, {}, QStringLiteral("Kit"));
    list.items = {ListItem{QStringLiteral("Gaffer tape"), true}, ListItem{QString(), false}};
    FreeCard shot = card(FreeKind::shot, QStringLiteral("Own words"));
    shot.shot = id(70);
    FaceContext onShotBoard;
    onShotBoard.board = shared(boardWithShot());
    FaceContext readOnlyShotBoard = onShotBoard;
    readOnlyShotBoard.readOnly = true;
    FreeCard unlinked = card(FreeKind::shot, {}, QStringLiteral("12"));
    FreeCard talent = card(FreeKind::talent, QStringLiteral("https://www.instagram.com/ana.m/"), QStringLiteral("Ana"),
                           QStringLiteral("Lead · Size 10 · EU 42"));
    const std::vector<FaceCase> cases{
        {"empty note", card(FreeKind::note), {}, {QStringLiteral("Type something…")}, {}},
        {"empty note, read-only", card(FreeKind::note), readOnly(), {}, {QStringLiteral("Type something…")}},
        {"empty heading", card(FreeKind::heading), {}, {QStringLiteral("Heading")}, {}},
        {"empty heading, read-only", card(FreeKind::heading), readOnly(), {}, {QStringLiteral("Heading")}},
        {"image", card(FreeKind::image), {}, {QStringLiteral("Drop a photo here")}, {QStringLiteral("Add a caption")}},
        {"image, edited", card(FreeKind::image), editing(), {QStringLiteral("Add a caption")}, {}},
        {"video", card(FreeKind::video), {}, {QStringLiteral("Video missing")}, {}},
        {"link, read-only", card(FreeKind::link), readOnly(), {}, {QStringLiteral("Title"), QStringLiteral("Paste or type a web address")}},
        {"document", card(FreeKind::file), {}, {QStringLiteral("Document"), QStringLiteral("Double-click to read it in full")}, {}},
        {"column", card(FreeKind::column), {}, {QStringLiteral("Column"), QStringLiteral("Drag cards in here")}, {}},
        {"column, read-only", card(FreeKind::column), readOnly(), {}, {QStringLiteral("Drag cards in here")}},
        {"board without a board inside", card(FreeKind::board), {},
         {QStringLiteral("Board name"), QStringLiteral("A board inside this one · double-click to open")}, {}},
        {"list", list, {}, {QStringLiteral("Kit"), QStringLiteral("Gaffer tape"), QStringLiteral("Item"), QStringLiteral("Add item")}, {}},
        {"list, read-only", list, readOnly(), {QStringLiteral("Gaffer tape")}, {QStringLiteral("Item"), QStringLiteral("Add item")}},
        {"swatch", card(FreeKind::swatch, QStringLiteral("#1a2b3c")), {}, {QStringLiteral("#1A2B3C"), QStringLiteral("Name")},
         {QStringLiteral("Pick a colour")}},
        {"empty swatch", card(FreeKind::swatch), {}, {QStringLiteral("Pick a colour"), QStringLiteral("—")}, {}},
        {"empty swatch, read-only", card(FreeKind::swatch), readOnly(), {QStringLiteral("—")},
         {QStringLiteral("Pick a colour"), QStringLiteral("Name")}},
        {"place", card(FreeKind::place), {}, {QStringLiteral("Place name"), QStringLiteral("Address, permits, notes")}, {}},
        {"linked shot", shot, onShotBoard,
         {QStringLiteral("Shot 7"), QStringLiteral("Hands on the rope"), QStringLiteral("Medium close · Dolly back"), QStringLiteral("Shot list")},
         {QStringLiteral("Own words")}},
        {"linked shot, read-only", shot, readOnlyShotBoard, {QStringLiteral("Shot 7")}, {QStringLiteral("Shot list")}},
        {"unlinked shot", unlinked, onShotBoard, {QStringLiteral("Shot 12"), QStringLiteral("What's the shot?")},
         {QStringLiteral("Medium close · Dolly back")}},
        {"talent", talent, {}, {QStringLiteral("Ana"), QStringLiteral("Lead · Size 10 · EU 42"), QStringLiteral("@ana.m")}, {}},
        {"talent, read-only without sizes", talent, readOnly(), {QStringLiteral("Lead")}, {QStringLiteral("Lead · Size 10 · EU 42")}},
        {"talent, edited", talent, editing(), {QStringLiteral("https://www.instagram.com/ana.m/")}, {QStringLiteral("@ana.m")}},
    };
    for (const FaceCase& c : cases) {
        const CardFace face = CardFaces::layOut(c.card, c.context);
        for (const QString& text : c.shown) EXPECT_TRUE(face.text(text)) << c.name << ": " << text.toStdString();
        for (const QString& text : c.hidden) EXPECT_FALSE(face.text(text)) << c.name << ": " << text.toStdString();
        EXPECT_GT(face.height, 0) << c.name;
    }
}

TEST(CardFaces, PlaceholdersAreGreyAndWellsKeepTheirShape) {
    const CardFace note = CardFaces::layOut(card(FreeKind::note), {});
    EXPECT_EQ(note.text(QStringLiteral("Type something…"))->role, FaceRole::placeholder);
    const CardFace written = CardFaces::layOut(card(FreeKind::note, QStringLiteral("Fog at dawn")), {});
    EXPECT_EQ(written.text(QStringLiteral("Fog at dawn"))->role, FaceRole::ink);

    // The well of an image without a photo is 4:3; a missing video's box 16:9, both at the card's width.
    const FreeCard image = card(FreeKind::image);
    const CardFace imageFace = CardFaces::layOut(image, {});
    const FacePiece* well = imageFace.action(QStringLiteral("well"));
    ASSERT_TRUE(well);
    EXPECT_NEAR(well->rect.width() / well->rect.height(), 4.0 / 3.0, 1e-9);
    EXPECT_EQ(well->rect.width(), image.width);
    const FreeCard video = card(FreeKind::video);
    const CardFace videoFace = CardFaces::layOut(video, {});
    EXPECT_NEAR(videoFace.pieces.front().rect.width() / videoFace.pieces.front().rect.height(), 16.0 / 9.0, 1e-9);

    // A done row is struck through in grey.
    FreeCard list = card(FreeKind::list);
    list.items = {ListItem{QStringLiteral("Gaffer tape"), true}};
    const CardFace listFace = CardFaces::layOut(list, {});
    const FacePiece* row = listFace.text(QStringLiteral("Gaffer tape"));
    EXPECT_TRUE(row->struck);
    EXPECT_EQ(row->role, FaceRole::placeholder);

    // A document's name stops after two lines.
    FreeCard file = card(FreeKind::file, {}, QString(40, QLatin1Char('w')) + QStringLiteral(" ") + QString(40, QLatin1Char('v')) +
                                             QStringLiteral(" ") + QString(40, QLatin1Char('x')) + QStringLiteral(".pdf"));
    const CardFace document = CardFaces::layOut(file, {});
    EXPECT_EQ(document.text(file.title)->maxLines, 2);
    EXPECT_EQ(document.pieces.front().text, QStringLiteral("doc.richtext"));

    // A height the user gave is kept when the content is shorter.
    FaceContext sized;
    sized.shownHeight = 300;
    EXPECT_EQ(CardFaces::layOut(card(FreeKind::note), sized).height, 300);
}

TEST(CardFaces, ABoardCardCountsWhatIsInside) {
    Board inside = board(2, QStringLiteral("Cut-downs"), LayoutKind::blank);
    inside.sections.clear();
    FreeCard boardCard = card(FreeKind::board, {}, QStringLiteral("Own title"));
    boardCard.link = inside.id;
    const auto countWith = [&](std::vector<FreeCard> cards) {
        Board b = inside;
        b.free = std::move(cards);
        FaceContext context;
        context.inside = shared(b);
        return CardFaces::layOut(boardCard, context).texts();
    };
    EXPECT_TRUE(countWith({}).contains(QStringLiteral("Empty · double-click to open")));
    EXPECT_TRUE(countWith({card(FreeKind::note)}).contains(QStringLiteral("1 thing inside · double-click to open")));
    FreeCard photo = card(FreeKind::image);
    photo.media = MediaItem(QUuid::createUuid(), QStringLiteral("a.jpg"), 1.5, std::nullopt, false);
    // A photo on a card is a card and a picture.
    const QStringList two = countWith({photo});
    EXPECT_TRUE(two.contains(QStringLiteral("2 things inside · double-click to open")));
    EXPECT_TRUE(two.contains(QStringLiteral("Cut-downs")));
    EXPECT_FALSE(two.contains(QStringLiteral("Own title")));
}

TEST(CardFaces, AColumnDrawsItsChildrenInBoardOrder) {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    FreeCard column = card(FreeKind::column, {}, QStringLiteral("Day one"));
    FreeCard later = card(FreeKind::note, QStringLiteral("Second in the list"));
    later.y = -500;  // above the other on the board, after it in the list
    FreeCard first = card(FreeKind::note, QStringLiteral("First in the list"));
    FreeCard empty = card(FreeKind::note);
    for (FreeCard* child : {&first, &later, &empty}) child->parent = column.id;
    b.free = {column, first, later, empty};
    FaceContext context;
    context.board = shared(b);
    const QStringList shown = CardFaces::layOut(column, context).texts();
    EXPECT_LT(shown.indexOf(QStringLiteral("First in the list")), shown.indexOf(QStringLiteral("Second in the list")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Drag cards in here")));
    EXPECT_TRUE(shown.contains(QStringLiteral("Type something…")));
    // Read-only: the child without content is left out.
    context.readOnly = true;
    EXPECT_FALSE(CardFaces::layOut(column, context).texts().contains(QStringLiteral("Type something…")));
}

}  // namespace
