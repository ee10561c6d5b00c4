// The faces of swatch, place, talent and shot cards.
#include "WendleCore/Board/Palette.h"
#include "WendleCore/Production/TalentText.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/FaceBuilder.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontDatabase>
#include <QFontMetricsF>

namespace wendle::DetailFaces {

namespace {

// Keys by which the faces below tell the builder which of the card's texts a field is for.
const QString kTitle = QStringLiteral("title");
const QString kDetail = QStringLiteral("detail");
const QString kText = QStringLiteral("text");

// A one-line text whose width is its own, for labels beside symbols.
FacePiece label(const QString& text, const QFont& font, FaceRole role, QPointF at) {
    FacePiece piece;
    piece.text = text;
    piece.font = font;
    piece.role = role;
    piece.maxLines = 1;
    const QFontMetricsF metrics(font);
    // Measured from the font, with 2 spare beyond the text's advance. Callers that don't know the
    // position yet pass an empty point and move the rectangle once they have its width.
    piece.rect = QRectF(at, QSizeF(metrics.horizontalAdvance(text) + 2, metrics.height()));
    return piece;
}

}  // namespace

// The colour is read from the card's text. When that fails, the block turns muted, the code line
// shows a dash and, unless the board is read only, the block invites a pick.
CardFace swatch(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 0, 0);
    const auto rgb = Palette::rgb(card.text);
    FacePiece block;
    block.kind = FacePiece::Kind::box;
    block.role = rgb ? FaceRole::own : FaceRole::muted;
    if (rgb) block.own = QColor::fromRgbF(float(rgb->r), float(rgb->g), float(rgb->b));
    // A card 200 wide gets a block 160 high.
    block.rect = QRectF(0, 0, card.width, card.width / 1.25);
    face.place(block);
    const QRectF frame = block.rect;
    if (!rgb && !context.readOnly) {
        const QFont small = planningFont(11);
        FacePiece words = label(CardWords::pickAColour(), small, FaceRole::secondary, QPointF());
        // Symbol, gap and words are centred as one group. With words 14 high in a block of 160,
        // the group is 36 high and starts at 62; the words start 22 further down, at 84, and end
        // at 98.
        const double height = 18 + 4 + words.rect.height();
        const double top = frame.center().y() - height / 2;
        face.overlay(FaceBuilder::symbol(QStringLiteral("eyedropper"), FaceRole::secondary,
                                 QRectF(frame.center().x() - 9, top, 18, 18), QStringLiteral("chooseColour")));
        words.rect.moveTo(frame.center().x() - words.rect.width() / 2, top + 22);
        // Words and symbol carry the same action, so a press on either one does the same.
        words.action = QStringLiteral("chooseColour");
        face.overlay(words);
    }
    if (context.picked && !context.readOnly) {
        // The corner tools: the screen sampler where there is one, then the colour panel.
        const double top = frame.bottom() - 6 - 22;
        // Tools are laid out from the right edge inwards. On a card 200 wide the colour panel's
        // button spans 170 to 194 and the sampler, 4 further left, 142 to 166.
        double right = frame.right() - 6;
        std::vector<FacePiece> tools;
        FacePiece choose = FaceBuilder::symbol(QStringLiteral("paintpalette"), FaceRole::ink,
                                               QRectF(right - 24, top, 24, 22), QStringLiteral("chooseColour"));
        choose.help = CardWords::chooseColour();
        tools.push_back(choose);
        if (context.canSample) {
            right -= 24 + 4;
            FacePiece sample = FaceBuilder::symbol(QStringLiteral("eyedropper"), FaceRole::ink,
                                                   QRectF(right - 24, top, 24, 22), QStringLiteral("sampleColour"));
            sample.help = CardWords::sampleScreen();
            tools.push_back(sample);
        }
        // Each tool gets a plate of its own size, added ahead of it. Only the tool carries the
        // action and help.
        for (const FacePiece& tool : tools) {
            FacePiece plate;
            plate.kind = FacePiece::Kind::box;
            plate.role = FaceRole::surface;
            plate.rect = tool.rect;
            face.overlay(plate);
            face.overlay(tool);
        }
    }
    face.space(10);
    // The builder was set up with 0, 0 so that the block reaches the card's edges; the text rows
    // are therefore brought in by 10 on each side by hand. The field can come back null, hence the
    // test.
    if (FacePiece* name = face.field(kTitle, CardWords::name(), planningFont(12.5, QFont::DemiBold), FaceRole::ink))
        name->rect.adjust(10, 0, -10, 0);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPointSizeF(11);
    FacePiece& hex = face.text(rgb ? card.text.trimmed().toUpper() : CardWords::noColour(), mono, FaceRole::secondary);
    hex.rect.adjust(10, 0, -10, 0);
    face.space(10);
    return face.finish(CardFace::Ground::surface);
}

CardFace place(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 12, 5);
    // The band runs edge to edge across the card's top, 90 high, with the pin's centre at half its
    // width and at 45.
    face.overlay(FaceBuilder::box(FaceRole::paleBlue, QRectF(0, 0, card.width, 90)));
    FacePiece pin;
    pin.kind = FacePiece::Kind::pin;
    pin.role = FaceRole::red;
    pin.rect = QRectF(card.width / 2 - 6, 45 - 6, 12, 12);
    face.overlay(pin);
    // Space takes a distance, not a position, so the current y is subtracted to bring the fields
    // below the band: from a y of 12 it would be 82, reaching 94.
    face.space(90 + 4 - face.y());
    face.field(kTitle, CardWords::placeName(), planningFont(13.5, QFont::DemiBold), FaceRole::ink);
    face.field(kDetail, CardWords::placeDetail(), planningFont(12), FaceRole::secondary);
    return face.finish(CardFace::Ground::surface);
}

CardFace talent(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 12, 5);
    face.well(0.8, CardWords::dropAPhoto(), card.media, true);
    face.field(kTitle, CardWords::name(), planningFont(13.5, QFont::DemiBold), FaceRole::ink);
    face.field(kDetail, CardWords::roleAndSizes(), planningFont(12), FaceRole::secondary);
    // While editing, the profile is a plain field with the text as typed. Otherwise only a handle
    // found in that text is shown, and text that yields none adds no row.
    if (context.editing) {
        face.field(kText, CardWords::profileField(), planningFont(12), FaceRole::secondary);
    } else if (const auto handle = TalentText::handle(card.text)) {
        const double top = face.next();
        FacePiece link = label(*handle, planningFont(12), FaceRole::secondary, QPointF(face.left(), top));
        link.action = QStringLiteral("openProfile");
        link.help = CardWords::openProfile();
        face.overlay(link);
        FacePiece arrow = FaceBuilder::symbol(QStringLiteral("arrow.up.right"), FaceRole::secondary,
                                              QRectF(link.rect.right() + 3, top + link.rect.height() / 2 - 5, 10, 10),
                                              QStringLiteral("openProfile"));
        arrow.help = link.help;
        face.overlay(arrow);
        // Overlays are placed by hand, so the row's height is added here; without it the face
        // would end above the link.
        face.space(link.rect.bottom() - face.y());
    }
    return face.finish(CardFace::Ground::surface);
}

CardFace shot(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 12, 6);
    // Empty when the card has no shot to follow; the header then uses the card's own title, and
    // the tick and the framing line are left out.
    const std::optional<Shot> linked = CardFaces::linkedShot(card, context.board.get());
    // The linked shot's frame, else the card's own picture.
    face.well(16.0 / 9.0, CardWords::dropAFrame(), linked && linked->frame ? linked->frame : card.media, true);
    if (linked && !context.readOnly) {
        FacePiece tick;
        tick.kind = FacePiece::Kind::shotTick;
        tick.on = linked->done;
        tick.rect = QRectF(8, 8, 20, 20);
        tick.action = QStringLiteral("toggleShot");
        tick.help = CardWords::markShot(linked->done);
        face.overlay(tick);
    }
    const double top = face.next();
    const QFont number = planningFont(12, QFont::Bold);
    FacePiece header = label(CardWords::shot(linked ? linked->number : card.title), number, FaceRole::ink,
                             QPointF(face.left(), top));
    // A long title is held to the card's inner width, since the label was measured to fit its
    // whole text.
    header.rect.setWidth(std::min(header.rect.width(), face.innerWidth()));
    face.overlay(header);
    double bottom = header.rect.bottom();
    if (!context.readOnly) {
        FacePiece tag = label(CardWords::shotList(), planningFont(11, QFont::Medium), FaceRole::accent, QPointF());
        // Margin, symbol, gap, text and margin: a text 48 wide makes a plate of 77, set against
        // the inner right edge.
        const double width = 7 + 12 + 3 + tag.rect.width() + 7;
        const QRectF plate(face.left() + face.innerWidth() - width, top, width, tag.rect.height() + 2);
        FacePiece ground;
        ground.kind = FacePiece::Kind::box;
        ground.role = FaceRole::paleBlue;
        ground.rect = plate;
        // The plate alone is given the action and help; the symbol and words over it are added
        // without any.
        ground.action = QStringLiteral("openShotList");
        ground.help = linked ? CardWords::openShotList() : CardWords::onShotList();
        face.overlay(ground);
        face.overlay(FaceBuilder::symbol(QStringLiteral("list.bullet"), FaceRole::accent,
                                 QRectF(plate.left() + 7, plate.center().y() - 6, 12, 12)));
        tag.rect.moveTo(plate.left() + 7 + 12 + 3, plate.top() + 1);
        face.overlay(tag);
        // Header and plate use different fonts and heights, so the lower edge of the two decides
        // where the next field starts. On a read-only board only the header counts.
        bottom = std::max(bottom, plate.bottom());
    }
    face.space(bottom - face.y());
    face.field(kText, CardWords::whatsTheShot(), planningFont(13.5, QFont::DemiBold), FaceRole::ink);
    // Framing and movement belong to the linked shot, not to the card, so an unlinked card has
    // nothing to show here.
    if (linked)
        face.text(name(linked->framing) + QStringLiteral(" · ") + name(linked->movement), planningFont(11.5),
                  FaceRole::secondary);
    return face.finish(CardFace::Ground::surface);
}

}  // namespace wendle::DetailFaces
