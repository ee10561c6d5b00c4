// The faces of the cards that hold things: columns, board cards and lists.
#include "WendleCore/Layout/ColumnSlots.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/FaceBuilder.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>

namespace wendle::HolderFaces {

namespace {

const QString kTitle = QStringLiteral("title");

// The place of a column's child, full width below the ones before: as tall
// as the child is drawn, or as its own face when that is not known yet.
void placeChild(FaceBuilder& face, const FreeCard& child, const FaceContext& context) {
    // -1 stands for a height not known yet; a known height of 0 is kept as it is.
    double height = context.childHeights.value(child.id, -1);
    if (height < 0) {
        // A copy, so the card on the board keeps its own width while the face is measured at the
        // column's inner width.
        FreeCard sized = child;
        sized.width = face.innerWidth();
        // The child is measured at rest: the column's editing, picked state, shown height and
        // child heights belong to the column and would give the child a wrong height.
        FaceContext inner = context;
        inner.inColumn = true;
        inner.editing = false;
        inner.picked = false;
        inner.shownHeight.reset();
        inner.childHeights.clear();
        height = CardFaces::layOut(sized, inner).height;
    }
    const double top = face.next();
    FacePiece slot;
    slot.kind = FacePiece::Kind::slot;
    slot.rect = QRectF(face.left(), top, face.innerWidth(), height);
    slot.child = child.id;
    face.overlay(slot);
    // The overlay leaves the running y alone, so it is moved to the slot's bottom here. With y at
    // 40, top at 48 and a height of 100, the space is 108 and y becomes 148.
    face.space(top + height - face.y());
}

}  // namespace

CardFace column(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, ColumnSlots::kPadding, ColumnSlots::kSpacing);
    // Without a title field there is neither a rule nor the space above it.
    if (FacePiece* title = face.field(kTitle, CardWords::column(), planningFont(13, QFont::DemiBold), FaceRole::ink)) {
        face.space(ColumnSlots::kBelowTitle);
        FacePiece rule;
        rule.kind = FacePiece::Kind::box;
        rule.role = FaceRole::hairline;
        // The hairline takes the last half point of the space just added, so it adds no height of
        // its own.
        rule.rect = QRectF(title->rect.left(), face.y() - 0.5, title->rect.width(), 0.5);
        face.overlay(rule);
    }
    // A read-only column leaves out its cards without content.
    const std::vector<const FreeCard*> children =
        context.board ? ColumnSlots::children(card, *context.board, context.readOnly) : std::vector<const FreeCard*>{};
    for (const FreeCard* child : children) placeChild(face, *child, context);
    // Also reached when the context has no board, as the children are then empty too.
    if (children.empty() && !context.readOnly) {
        const QFont small = planningFont(12);
        const double words = FaceBuilder::textHeight(CardWords::dragCardsIn(), small, face.innerWidth());
        const double top = face.next();
        FacePiece hint;
        hint.kind = FacePiece::Kind::dashedBox;
        hint.role = FaceRole::hairline;
        // The hint grows with its wrapped words: 15 points of text make a box 59 high, with the
        // text starting 22 below its top.
        hint.rect = QRectF(face.left(), top, face.innerWidth(), 22 + words + 22);
        face.overlay(hint);
        FacePiece text;
        text.text = CardWords::dragCardsIn();
        text.font = small;
        text.role = FaceRole::placeholder;
        text.align = Qt::AlignHCenter | Qt::AlignTop;
        text.rect = QRectF(face.left(), top + 22, face.innerWidth(), words);
        face.overlay(text);
        face.space(hint.rect.bottom() - face.y());
    }
    return face.finish(CardFace::Ground::muted);
}

CardFace board(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 12, 6);
    // Laid from the card's edges, not the padding, and added first so that the symbol or picture
    // comes on top.
    face.overlay(FaceBuilder::box(FaceRole::muted, QRectF(0, 0, card.width, 96)));
    // The strip shows the first picture of the board inside, its cover first.
    const std::vector<MediaItem> covers = context.inside ? context.inside->coverMedia() : std::vector<MediaItem>{};
    if (covers.empty()) {
        // Centred in the strip: on a card 200 wide it runs from 87 to 113, and from 35 to 61 of
        // the 96 in height.
        face.overlay(FaceBuilder::symbol(QStringLiteral("rectangle.on.rectangle"), FaceRole::blue,
                                         QRectF(card.width / 2 - 13, 35, 26, 26)));
    } else {
        FacePiece strip;
        strip.kind = FacePiece::Kind::picture;
        strip.picture = covers.front();
        strip.rect = QRectF(0, 0, card.width, 96);
        face.overlay(strip);
    }
    // Puts y at 100 whatever the builder's padding, 4 below the strip, because overlays do not
    // move it.
    face.space(96 + 4 - face.y());
    face.field(kTitle, CardWords::boardName(), planningFont(13.5, QFont::DemiBold), FaceRole::ink);
    // Free cards and media are added together; without the board inside, general words replace the
    // number.
    const QString count = context.inside
                              ? CardWords::boardCount(static_cast<long long>(context.inside->free.size() +
                                                                             context.inside->allMedia().size()))
                              : CardWords::boardInside();
    face.text(count, planningFont(12), FaceRole::secondary);
    return face.finish(CardFace::Ground::surface);
}

CardFace list(const FreeCard& card, const FaceContext& context) {
    FaceBuilder face(card, context, 12, 6);
    face.field(kTitle, CardWords::list(), planningFont(13, QFont::DemiBold), FaceRole::ink);
    const QFont font = planningFont(13);
    const double textLeft = face.left() + 14 + 8;
    // The 22 is the check's 14 and the gap of 8. A very narrow card still gets 10 to wrap in: an
    // inner width of 25 would leave only 3.
    const double textWidth = std::max(face.innerWidth() - 22, 10.0);
    for (std::size_t i = 0; i < card.items.size(); ++i) {
        const ListItem& item = card.items[i];
        // Blank items are skipped but i still counts them, so row stays the index into card.items:
        // with the second of three items blank, the rows are 0 and 2.
        if (context.readOnly && item.text.isEmpty()) continue;
        const double top = face.next();
        FacePiece check;
        check.kind = FacePiece::Kind::check;
        check.on = item.done;
        check.rect = QRectF(face.left(), top + 2, 14, 14);
        check.row = int(i);
        // Without an action the check of a read-only list only shows its state.
        if (!context.readOnly) check.action = QStringLiteral("tick");
        face.overlay(check);
        FacePiece text;
        text.text = item.text.isEmpty() ? CardWords::item() : item.text;
        text.font = font;
        // Finished items share the dimmed role of the placeholder words, but only real text is
        // struck through.
        text.role = item.text.isEmpty() || item.done ? FaceRole::placeholder : FaceRole::ink;
        text.struck = item.done && !item.text.isEmpty();
        text.row = int(i);
        text.field = QStringLiteral("item");
        text.rect = QRectF(textLeft, top, textWidth, FaceBuilder::textHeight(text.text, font, textWidth));
        face.overlay(text);
        // The row ends at the lower of text and check. The check ends 16 below top, so a line of
        // 15 still takes 16, while wrapped text sets the height itself.
        face.space(std::max(text.rect.bottom(), check.rect.bottom()) - face.y());
    }
    if (!context.readOnly) {
        const double top = face.next();
        face.overlay(FaceBuilder::symbol(QStringLiteral("plus"), FaceRole::blue, QRectF(face.left(), top + 2, 12, 12)));
        FacePiece add;
        add.text = CardWords::addItem();
        add.font = planningFont(12, QFont::Medium);
        add.role = FaceRole::blue;
        add.action = QStringLiteral("addItem");
        // The rect fits the words, plus 2 to spare, so the action covers the words and not the
        // full row.
        add.rect = QRectF(face.left() + 16, top, QFontMetricsF(add.font).horizontalAdvance(add.text) + 2,
                          FaceBuilder::textHeight(add.text, add.font, face.innerWidth()));
        face.overlay(add);
        face.space(add.rect.bottom() - face.y());
    }
    return face.finish(CardFace::Ground::surface);
}

}  // namespace wendle::HolderFaces
