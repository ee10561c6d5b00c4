/*
 * Builds free cards in memory, lays each out as a face and checks the pieces that come back: their
 * texts, roles, rectangles and heights. Several tests go on to paint the face into an offscreen
 * image and read pixels. The path is card and context into CardFaces::layOut, then the same card
 * with the resulting face into CardFaces::paint, so a face must be laid out again whenever its
 * card or context changes. The context carries what the card itself doesn't hold, such as the
 * board around it, the board inside it, and whether it is read-only or being edited. The helpers
 * at the top keep no state, so the tests can run in any order.
 */
#include "PlanningFixture.h"

#include "Common/JsonKit.h"
#include "WendleUI/Canvas/CardFace.h"

#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>
#include <gtest/gtest.h>

using namespace wendle;
using namespace PlanningFixture;

namespace {

// The width is passed as nullopt, so the card gets whatever width FreeCard settles on. Tests that
// need to know it read it back from card.width, and tests that sample fixed pixels set it
// themselves.
FreeCard card(FreeKind kind, QString text = {}, QString title = {}, QString detail = {}) {
    FreeCard c(QUuid::createUuid(), kind, 0, 0, std::nullopt, std::move(text), std::move(title), std::move(detail));
    return c;
}

// Takes the board by value and freezes it behind a const pointer, the form a FaceContext holds.
// Changes made to the caller's board afterwards don't reach the face, so a board has to be
// complete before it is passed in.
std::shared_ptr<const Board> shared(Board b) { return std::make_shared<const Board>(std::move(b)); }

// One face of the table: what it must show and what it must not.
struct FaceCase {
    const char* name;
    FreeCard card;
    FaceContext context;
    QStringList shown;
    QStringList hidden;
};

// Shot id(70) is the link target: a shot card whose shot field holds that id draws its words from
// here. Number 7 becomes "Shot 7", and the framing and movement together become "Medium close ·
// Dolly back".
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

// Everything but the flag keeps its default, so a face laid out with this knows no board. A test
// that needs both sets the flag on its own context.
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

// Placeholders and buttons are invitations to act, so most kinds appear twice in the table: once
// editable, where the invitation must show, and once read-only, where it must be gone while real
// content stays.
TEST(CardFaces, EachKindShowsItsTextsEditableAndReadOnly) {
    FreeCard list = card(FreeKind::list, {}, QStringLiteral("Kit"));
    // The second row has no text on purpose. Editable, it shows the placeholder "Item"; read-only,
    // that placeholder must vanish while "Gaffer tape" remains.
    list.items = {ListItem{QStringLiteral("Gaffer tape"), true}, ListItem{QString(), false}};
    // The card has words of its own as well as a link. Once the link resolves, the shot's summary
    // must take their place, which is why "Own words" is among the hidden texts.
    FreeCard shot = card(FreeKind::shot, QStringLiteral("Own words"));
    shot.shot = id(70);
    FaceContext onShotBoard;
    onShotBoard.board = shared(boardWithShot());
    // The copy shares the same board pointer, so the two linked-shot cases differ in nothing but
    // the read-only flag.
    FaceContext readOnlyShotBoard = onShotBoard;
    readOnlyShotBoard.readOnly = true;
    // This card has no link but is still laid out on the board that has a shot. It must number
    // itself from its own title, "12" giving "Shot 12", and borrow nothing from shot 7.
    FreeCard unlinked = card(FreeKind::shot, {}, QStringLiteral("12"));
    // The handle is given as a full profile address. At rest the face shortens it to "@ana.m";
    // while the card is edited the address shows as typed, so that the user edits what is stored.
    FreeCard talent = card(FreeKind::talent, QStringLiteral("https://www.instagram.com/ana.m/"), QStringLiteral("Ana"),
                           QStringLiteral("Lead · Size 10 · EU 42"));
    // Each row gives the name, the card, the context, the texts that must show and those that must
    // not. An empty context means an editable card that nobody is editing at the moment.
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
        // Holds for the read-only empty cards too: with every placeholder gone, the face must
        // still have some height.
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
    // Compared exactly, not nearly: the well runs from edge to edge of the card with no inset.
    EXPECT_EQ(well->rect.width(), image.width);
    const FreeCard video = card(FreeKind::video);
    const CardFace videoFace = CardFaces::layOut(video, {});
    // The box is found by position, as the first piece of the face. A piece laid out ahead of it
    // would break this check and the one on odd video shapes below.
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
    // The limit travels on the piece as maxLines, while its text stays the whole title, which is
    // why looking it up by the full name still works.
    EXPECT_EQ(document.text(file.title)->maxLines, 2);
    EXPECT_EQ(document.pieces.front().text, QStringLiteral("doc.richtext"));

    // A height the user gave is kept when the content is shorter.
    FaceContext sized;
    sized.shownHeight = 300;
    EXPECT_EQ(CardFaces::layOut(card(FreeKind::note), sized).height, 300);
}

// A video's facts may give no shape (a size that could not be read, a damaged
// board) or an absurd one: its box is then 16:9, or held between 1:20 and 20:1.
TEST(CardFaces, AVideoBoxKeepsASaneShapeWhateverItsFactsSay) {
    const double inf = std::numeric_limits<double>::infinity();
    // NaN needs a row of its own because every ordered comparison with it is false, so a plain "is
    // it zero or less" test would let it through. The bounds are inclusive: 1e9 is held to 20 and
    // 1e-9 to 0.05, which is 1:20, while 2.39 passes unchanged.
    const struct {
        double aspect;
        double shown;
    } cases[] = {{std::nan(""), 16.0 / 9.0}, {inf, 16.0 / 9.0}, {-inf, 16.0 / 9.0}, {0, 16.0 / 9.0},
                 {-2, 16.0 / 9.0},           {1e9, 20},         {1e-9, 0.05},       {2.39, 2.39}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        FreeCard video = card(FreeKind::video);
        video.video = HeroVideo{QStringLiteral("/films/a.mov"), QStringLiteral("a.mov"), 12, c.aspect, std::nullopt};
        const CardFace face = CardFaces::layOut(video, {});
        const QRectF box = face.pieces.front().rect;
        // Checked before the ratio, since an infinite height would make the division below give 0
        // and hide what went wrong. Without the lower bound, a card 200 wide with an aspect of
        // 1e-9 would get a box 2e11 tall.
        ASSERT_TRUE(std::isfinite(box.height()));
        EXPECT_EQ(box.width(), video.width);
        EXPECT_NEAR(box.width() / box.height(), c.shown, 1e-9);
        EXPECT_TRUE(std::isfinite(face.height));
    }
}

// A picture's aspect is read from its file or a board: one that is no shape
// gives its well the empty well's 4:3, an absurd one is held between 1:20 and 20:1.
TEST(CardFaces, APictureWellKeepsASaneShapeWhateverItsAspectSays) {
    const double inf = std::numeric_limits<double>::infinity();
    // The same inputs as for a video, but with the fallback of a well: 4:3 in place of 16:9. An
    // ordinary portrait picture of 0.8 must come through untouched.
    const struct {
        double aspect;
        double shown;
    } cases[] = {{std::nan(""), 4.0 / 3.0}, {inf, 4.0 / 3.0}, {-inf, 4.0 / 3.0}, {0, 4.0 / 3.0},
                 {-2, 4.0 / 3.0},           {1e9, 20},        {1e-9, 0.05},      {0.8, 0.8}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.aspect);
        FreeCard image = card(FreeKind::image);
        image.media = MediaItem(QUuid::createUuid(), QStringLiteral("a.jpg"), c.aspect, std::nullopt, false);
        const CardFace face = CardFaces::layOut(image, {});
        const FacePiece* well = face.action(QStringLiteral("well"));
        ASSERT_TRUE(well);
        ASSERT_TRUE(std::isfinite(well->rect.height()));
        EXPECT_NEAR(well->rect.width() / well->rect.height(), c.shown, 1e-9);
        EXPECT_TRUE(std::isfinite(face.height));
    }
}

TEST(CardFaces, ABoardCardCountsWhatIsInside) {
    // The sections are emptied so that the count starts from nothing and the free cards handed to
    // countWith are what raises it.
    Board inside = board(2, QStringLiteral("Cut-downs"), LayoutKind::blank);
    inside.sections.clear();
    FreeCard boardCard = card(FreeKind::board, {}, QStringLiteral("Own title"));
    boardCard.link = inside.id;
    // Works on a fresh copy of the inner board each time, so cards from one call don't add to the
    // count of the next.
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
    // The linked board's title wins over the title stored on the card, so renaming the inner board
    // shows on every card that opens it.
    EXPECT_TRUE(two.contains(QStringLiteral("Cut-downs")));
    EXPECT_FALSE(two.contains(QStringLiteral("Own title")));
}

// A column keeps a place for each child in board order, as tall as the child
// is drawn; the children draw themselves there.
TEST(CardFaces, AColumnKeepsAPlaceForEachChildInBoardOrder) {
    Board b = board(1, QStringLiteral("Launch film"), LayoutKind::blank);
    FreeCard column = card(FreeKind::column, {}, QStringLiteral("Day one"));
    FreeCard later = card(FreeKind::note, QStringLiteral("Second in the list"));
    later.y = -500;  // above the other on the board, after it in the list
    FreeCard first = card(FreeKind::note, QStringLiteral("First in the list"));
    FreeCard empty = card(FreeKind::note);
    for (FreeCard* child : {&first, &later, &empty}) child->parent = column.id;
    // The order of this list decides the places, not the cards' y. The second child sits at -500,
    // above its siblings, and must still come second.
    b.free = {column, first, later, empty};
    FaceContext context;
    context.board = shared(b);
    // Only this child's drawn height is handed in. The other two have no entry and must get a
    // place all the same.
    context.childHeights.insert(later.id, 300);
    // Captures the context by reference, so the read-only flag set further down takes effect on
    // the second call. The two checks on texts inside run on both calls.
    const auto places = [&] {
        std::vector<std::pair<QUuid, QRectF>> found;
        const CardFace face = CardFaces::layOut(column, context);
        for (const FacePiece& piece : face.pieces)
            if (piece.kind == FacePiece::Kind::slot) found.emplace_back(piece.child, piece.rect);
        EXPECT_FALSE(face.texts().contains(QStringLiteral("Drag cards in here")));
        EXPECT_FALSE(face.texts().contains(QStringLiteral("First in the list")));  // drawn by the child itself
        return found;
    };
    const auto shown = places();
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[0].first, first.id);
    EXPECT_EQ(shown[1].first, later.id);
    EXPECT_EQ(shown[2].first, empty.id);
    EXPECT_DOUBLE_EQ(shown[1].second.height(), 300);
    // The child is inset 10 points on each side, so a column 260 wide would give its children 240.
    EXPECT_DOUBLE_EQ(shown[1].second.width(), column.width - 2 * 10);
    // At least 8 points separate neighbours: with the second place starting at y, the third can't
    // start before y + 300 + 8.
    EXPECT_GE(shown[2].second.top(), shown[1].second.bottom() + 8);
    // Read-only: the child without content has no place.
    context.readOnly = true;
    // The two notes with words keep their places; the empty one would show nothing but a
    // placeholder, which a read-only face leaves out.
    EXPECT_EQ(places().size(), 2u);
}

// Cards have square corners and the edge their fill asks for: white at 12 %
// on a dark fill, black at 10 % on a light one, whatever the board's look.
TEST(CardFaces, ACardIsSquareWithTheEdgeOfItsFill) {
    struct Case {
        const char* fill;
        bool darkBoard;
        QColor background;
        QColor edge;
    };
    // Works out the opaque colour that a translucent line leaves on the fill. For the dark card
    // each channel is 32 × 0.88 + 255 × 0.12, about 59; for the red of slate it is 217 × 0.9,
    // about 195.
    const auto over = [](QColor under, QColor line, double alpha) {
        return QColor::fromRgbF(float(under.redF() * (1 - alpha) + line.redF() * alpha),
                                float(under.greenF() * (1 - alpha) + line.greenF() * alpha),
                                float(under.blueF() * (1 - alpha) + line.blueF() * alpha));
    };
    const QColor dark(0x20, 0x20, 0x20), slate(0xD9, 0xDD, 0xE2);
    // Each fill is paired with the opposite board look, dark on a light board and light on a dark
    // one, so an edge chosen from the board instead of the fill fails both cases.
    for (const Case& c : {Case{"#202020", false, dark, over(dark, Qt::white, 0.12)},
                          Case{"slate", true, slate, over(slate, Qt::black, 0.1)}}) {
        SCOPED_TRACE(c.fill);
        FreeCard note = card(FreeKind::note);
        note.fill = QString::fromLatin1(c.fill);
        note.width = 100;
        // The face has a height and no pieces, so nothing but the card's own ground and edge is
        // painted and the centre pixel can't land on a letter.
        CardFace face;
        face.height = 60;
        // 400 by 240 is the 100 by 60 card at the painter's scale of 4. The magnification gives a
        // thin edge more pixels, so the sample at the border reads the edge's colour.
        QImage image(400, 240, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(4, 4);
        CardFaces::paint(painter, note, face, CanvasLook::forAppearance(c.darkBoard));
        painter.end();
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 3 && std::abs(a.green() - b.green()) <= 3 && std::abs(a.blue() - b.blue()) <= 3;
        };
        // The corner pixel is the card's, not the board's.
        EXPECT_EQ(qAlpha(image.pixel(0, 0)), 255);
        EXPECT_TRUE(near(image.pixelColor(200, 120), c.background)) << image.pixelColor(200, 120).name().toStdString();
        EXPECT_TRUE(near(image.pixelColor(0, 120), c.edge)) << image.pixelColor(0, 120).name().toStdString();
    }
}

// Wells and the board card's strip draw their pictures from the picture
// source, filling the well; while it has none the well stays muted.
TEST(CardFaces, WellsDrawTheirPicturesFromThePictureSource) {
    FreeCard photo = card(FreeKind::image);
    photo.width = 100;
    // An aspect of 2 on a card 100 wide makes a well 100 by 50, whose centre is the (50, 25)
    // sampled below.
    photo.media = MediaItem(QUuid::createUuid(), QStringLiteral("a.jpg"), 2.0, std::nullopt, false);
    Board inside = board(2, QStringLiteral("Cut-downs"), LayoutKind::blank);
    FreeCard within = card(FreeKind::image);
    within.media = MediaItem(QUuid::createUuid(), QStringLiteral("b.jpg"), 1.0, std::nullopt, false);
    inside.free = {within};
    FreeCard boardCard = card(FreeKind::board);
    boardCard.width = 100;
    FaceContext withInside;
    withInside.inside = shared(inside);
    const CanvasLook look = CanvasLook::forAppearance(false);
    std::vector<QUuid> asked;
    // Shared between the two lambdas: centreOf fills it from the face before painting, and the
    // picture source checks each frame it is asked for against it. Filling it after the paint call
    // would make every request fail.
    std::vector<QRectF> wells;  // the face's picture pieces
    const CardFaces::Pictures red = [&](const MediaItem& item, const QRectF& frame) {
        asked.push_back(item.id);
        // Asked for where it is drawn, in the face's points.
        EXPECT_NE(std::find(wells.begin(), wells.end(), frame), wells.end()) << frame.width() << " x " << frame.height();
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::red);
        return image;
    };
    // Lays out and paints one card at two pixels a point, then returns the colour at a position
    // given in the face's points: (50, 25) is read at pixel (100, 50).
    const auto centreOf = [&](const FreeCard& c, const FaceContext& context, const CardFaces::Pictures& pictures,
                              QPointF at) {
        const CardFace face = CardFaces::layOut(c, context);
        wells.clear();
        for (const FacePiece& piece : face.pieces)
            if (piece.kind == FacePiece::Kind::picture) wells.push_back(piece.rect);
        QImage image(200, int(face.height * 2), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(2, 2);
        CardFaces::paint(painter, c, face, look, false, false, pictures);
        painter.end();
        return image.pixelColor((at * 2).toPoint());
    };
    EXPECT_EQ(centreOf(photo, {}, red, {50, 25}), QColor(Qt::red));
    // An empty picture source must be accepted and leave the muted ground showing.
    EXPECT_EQ(centreOf(photo, {}, {}, {50, 25}), look.muted());
    EXPECT_EQ(centreOf(boardCard, withInside, red, {50, 48}), QColor(Qt::red));
    // Two ids in this order mean one request for each painting that had a source. For the board
    // card, the picture asked for is the one on the card inside it.
    EXPECT_EQ(asked, (std::vector<QUuid>{photo.media->id, within.media->id}));
}

}  // namespace

// A heading's frame follows its text: a long heading is as tall as all its
// lines (never the 60 points a heading is first taken to be), its last line is
// drawn inside the frame, and nothing is drawn below it.
TEST(CardFaces, AHeadingIsAsTallAsItsLines) {
    FreeCard heading = card(FreeKind::heading, QStringLiteral("Opening on the quay at first light, long lens, fog if we get it"));
    heading.width = 220;
    const CardFace face = CardFaces::layOut(heading, {});
    // The 200 spare rows under the frame are there to catch text that runs past it; an image of
    // just the frame's height would clip the overflow and hide it.
    QImage image(220, int(face.height) + 200, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CardFaces::paint(painter, heading, face, CanvasLook::forAppearance(false));
    painter.end();
    // Rows are scanned from the top, so the last one with ink is what remains. If nothing was
    // painted this stays at -1 and the last check fails.
    int lowest = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0) lowest = y;
    ASSERT_GT(face.height, 3 * 60) << "several lines";
    EXPECT_LT(lowest, face.height) << "nothing below the frame";
    EXPECT_GT(lowest, face.height - 60) << "the last line is drawn, not cut";
}

// A card read from a board file may be any width: its face, zoomed out to
// bars, is drawn and the drawing ends, whatever the caption's place on it.
TEST(CardFaces, FarOutCardsDrawAsBarsAndEnd) {
    struct Case {
        const char* name;
        const char* json;
    };
    // The widths are chosen against the precision of a double. Near 1e18 neighbouring values lie
    // 128 apart and near 1e20 they lie 16384 apart, so a loop that moves along by a few points
    // would stay where it is and never finish.
    const Case cases[] = {
        {"a photo 1e20 wide with a caption",
         R"({"id":"00000000-0000-4000-8000-000000000001","kind":"image","x":0,"y":0,"width":1e20,"text":"",
             "title":"Quay at dawn","detail":"","items":[],
             "media":{"id":"00000000-0000-4000-8000-000000000002","file":"A.jpg","aspect":0.0001,"isLoop":false}})"},
        {"a photo 1e300 wide with a caption",
         R"({"id":"00000000-0000-4000-8000-000000000001","kind":"image","x":0,"y":0,"width":1e300,"text":"",
             "title":"Quay at dawn","detail":"","items":[]})"},
        {"a document 1e18 wide",
         R"({"id":"00000000-0000-4000-8000-000000000001","kind":"file","x":0,"y":0,"width":1e18,"text":"",
             "title":"Script.pdf","detail":"","items":[]})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto parsed = JsonKit::parse(c.json);
        ASSERT_TRUE(parsed) << parsed.problem().text().toStdString();
        const FreeCard hostile = FreeCard::fromJson(*parsed);
        const CardFace face = CardFaces::layOut(hostile, readOnly());
        // A face without text would have no bars to draw, and the case would pass without testing
        // anything.
        ASSERT_FALSE(face.texts().isEmpty());
        QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.scale(1e-6, 1e-6);
        // The last argument asks for the far-out drawing, with bars for text. No pixel is checked
        // here: the case passes when the call returns.
        CardFaces::paint(painter, hostile, face, CanvasLook::forAppearance(false), true);
        painter.end();
    }

    // A card of a sane width still shows its caption as bars.
    FreeCard photo = card(FreeKind::image, {}, QStringLiteral("Quay at dawn"));
    photo.width = 60;
    const CardFace face = CardFaces::layOut(photo, readOnly());
    const FacePiece* caption = face.text(QStringLiteral("Quay at dawn"));
    ASSERT_NE(caption, nullptr);
    // The cast drops the fraction of the height, so one row is added to hold the whole face.
    QImage image(60, int(face.height) + 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    CardFaces::paint(painter, photo, face, CanvasLook::forAppearance(false), true);
    painter.end();
    EXPECT_GT(qAlpha(image.pixel(5, int(caption->rect.top()) + 8)), 0) << "the caption's first bar";
}

// A word too long for its card's width (a pasted address, a code) is broken
// across lines, as its field broke it while typed: the card is as tall as
// those lines and its last letters are drawn inside the card, never cut off at
// the card's right edge.
TEST(CardFaces, AWordLongerThanItsCardBreaksOntoTheLinesBelow) {
    // The word has no space in it, so wrapping between words alone can't make it fit.
    const QString word = QStringLiteral("https://drive.example.com/share/") + QString(90, u'w');
    FreeCard list = card(FreeKind::list, {}, QStringLiteral("Kit"));
    list.items = {ListItem{word, false}, ListItem{QStringLiteral("Tape"), false}};
    struct Case {
        const char* name;
        FreeCard card;
    };
    const std::vector<Case> cases{
        {"list item", list},
        {"column title", card(FreeKind::column, {}, word)},
        {"heading", card(FreeKind::heading, word)},
        {"place name", card(FreeKind::place, {}, word)},
    };
    for (const Case& c : cases) {
        const CardFace face = CardFaces::layOut(c.card, {});
        const FacePiece* piece = face.text(word);
        ASSERT_TRUE(piece) << c.name;
        const QFontMetricsF metrics(piece->font);
        const double wholeWidth = metrics.horizontalAdvance(word);
        // The fewest lines that could hold the word: 1000 points of text in a piece 180 wide is
        // 5.6, so 6. Real lines may break a little short of the edge and need more, hence a lower
        // bound on the height.
        const int lines = int(std::ceil(wholeWidth / piece->rect.width()));
        // Guards the test itself: if the word fitted on one line, the checks below would say
        // nothing about breaking.
        ASSERT_GE(lines, 2) << c.name;
        // The one point of slack allows for rounding in the measured heights.
        EXPECT_GE(piece->rect.height(), lines * metrics.height() - 1) << c.name << ": room for every line";
        EXPECT_LE(piece->rect.right(), c.card.width) << c.name;
        // Ink on the piece's last line: the end of the word is drawn there.
        QImage image(int(c.card.width) + 400, int(face.height) + 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        CardFaces::paint(painter, c.card, face, CanvasLook::forAppearance(false));
        painter.end();
        const QColor ink = CanvasLook::forAppearance(false).ink();
        bool inkBelow = false;
        // Searches the band one line high at the foot of the piece and stops at the first hit.
        for (int y = int(piece->rect.bottom() - metrics.height()); y < int(piece->rect.bottom()) && !inkBelow; ++y)
            for (int x = int(piece->rect.left()); x < int(piece->rect.right()) && !inkBelow; ++x) {
                const QColor at = image.pixelColor(x, y);
                // Glyph edges are blended with the ground behind them, so a nearly opaque pixel
                // whose red and blue are within 60 of the ink counts as part of a letter.
                inkBelow = at.alpha() > 200 && std::abs(at.red() - ink.red()) < 60 && std::abs(at.blue() - ink.blue()) < 60;
            }
        EXPECT_TRUE(inkBelow) << c.name << ": the word's last line is drawn";
    }
}
