/*
 * Builds a CardFace as a list of pieces with a cursor, y_, running down the card. Flowing pieces
 * go through place, which takes its top from next and moves the cursor to the piece's bottom;
 * overlay adds a piece without touching the cursor. Text is measured by the same shownText that
 * decides its line breaks, so heights match what is shown. finish comes last, since it turns the
 * cursor into the face's height and gives the face away.
 */
#include "WendleUI/Canvas/FaceBuilder.h"

#include "VeskarUI/Kit/FittedText.h"
#include "WendleUI/Canvas/CardFields.h"
#include "WendleUI/Small/PlanningLabel.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace wendle {

// The card and context are kept by reference and must outlive the builder. inner_ is worked out
// from sides_, which is declared before it and so already set. A card 240 wide with sides of 12
// has 216 inside; a very narrow one still gets 10, so text always has a width to wrap to.
FaceBuilder::FaceBuilder(const FreeCard& card, const FaceContext& context, double padding, double spacing,
                         std::optional<double> sides)
    : card_(card), context_(context), padding_(padding), sides_(sides.value_or(padding)), spacing_(spacing),
      inner_(std::max(card.width - 2 * sides_, 10.0)), y_(padding) {}

double FaceBuilder::next() {
    // The first piece sits right at the padding; spacing goes only between pieces.
    if (!first_) y_ += spacing_;
    first_ = false;
    return y_;
}

FacePiece& FaceBuilder::place(FacePiece piece) {
    // Whatever top the caller gave is replaced; the height is kept.
    piece.rect.moveTop(next());
    y_ = piece.rect.bottom();
    face_.pieces.push_back(std::move(piece));
    return face_.pieces.back();
}

FacePiece& FaceBuilder::overlay(FacePiece piece) {
    face_.pieces.push_back(std::move(piece));
    return face_.pieces.back();
}

FacePiece FaceBuilder::symbol(const QString& name, FaceRole role, QRectF rect, const QString& action) {
    FacePiece piece;
    piece.kind = FacePiece::Kind::symbol;
    piece.text = name;
    piece.role = role;
    piece.rect = rect;
    piece.action = action;
    return piece;
}

FacePiece FaceBuilder::box(FaceRole role, QRectF rect) {
    FacePiece piece;
    piece.kind = FacePiece::Kind::box;
    piece.role = role;
    piece.rect = rect;
    return piece;
}

double FaceBuilder::textHeight(const QString& text, const QFont& font, double width, int maxLines) {
    const QFontMetricsF metrics(font);
    // An empty text is measured as a space, so it still takes up a line.
    const QString shown = text.isEmpty() ? QStringLiteral(" ") : shownText(text, font, width, maxLines);
    double height = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap | Qt::AlignLeft, shown).height();
    if (maxLines > 0) height = std::min(height, std::ceil(maxLines * metrics.lineSpacing()));
    return std::ceil(height);
}

QString FaceBuilder::shownText(const QString& text, const QFont& font, double width, int maxLines) {
    // A word wider than the card (a pasted address) is broken where it must,
    // as its field breaks it while typed; the painter would cut it off.
    if (maxLines <= 0) return FittedText::wordsBroken(text, font, width);
    return FittedText::lines(text, font, width, maxLines).join(u'\n');
}

FacePiece& FaceBuilder::text(const QString& text, const QFont& font, FaceRole role, int maxLines) {
    FacePiece piece;
    piece.text = text;
    piece.font = font;
    piece.role = role;
    piece.maxLines = maxLines;
    piece.rect = QRectF(sides_, 0, inner_, textHeight(text, font, inner_, maxLines));
    return place(std::move(piece));
}

FacePiece* FaceBuilder::field(const QString& key, const QString& placeholder, const QFont& font, FaceRole role) {
    const QString value = CardFields::read(card_, key, context_);
    // An empty field on a read-only board adds no piece and moves no cursor, so callers must
    // expect null.
    if (value.isEmpty() && context_.readOnly) return nullptr;
    FacePiece& piece = value.isEmpty() ? text(placeholder, font, FaceRole::placeholder) : text(value, font, role);
    piece.field = key;
    return &piece;
}

void FaceBuilder::well(double aspect, const QString& placeholder, const std::optional<MediaItem>& picture, bool bleed) {
    const double x = bleed ? 0 : sides_;
    const double width = bleed ? card_.width : inner_;
    const double height = width / aspect;
    // A bleeding well ignores the cursor and starts at the card's top edge, so it belongs before
    // any flowing piece.
    const double top = bleed ? 0 : next();
    // next clears this itself, but the bleeding path skips next; without this line the following
    // piece would get no spacing.
    first_ = false;
    FacePiece box;
    box.kind = FacePiece::Kind::box;
    box.role = FaceRole::muted;
    box.rect = QRectF(x, top, width, height);
    box.action = QStringLiteral("well");
    overlay(box);
    if (picture) {
        FacePiece shown;
        shown.kind = FacePiece::Kind::picture;
        shown.picture = picture;
        shown.rect = box.rect;
        overlay(shown);
    }
    // The symbol and the words of a well without a picture; with one, they
    // stand in for it should its file hold nothing that can be drawn.
    {
        const QFont small = planningFont(11);
        const double lineHeight = textHeight(placeholder, small, width);
        // Symbol, gap and words are centred as one block: in a well 100 high with a line of 14 the
        // block is 40, the symbol starts 30 below the well's top and the words 56 below it.
        const double block = 22 + 4 + lineHeight;
        FacePiece symbol;
        symbol.kind = FacePiece::Kind::symbol;
        symbol.text = QStringLiteral("photo.badge.plus");
        symbol.role = FaceRole::placeholder;
        symbol.rect = QRectF(x + width / 2 - 11, top + (height - block) / 2, 22, 22);
        symbol.standIn = picture.has_value();
        overlay(symbol);
        FacePiece words;
        words.text = placeholder;
        words.font = small;
        words.role = FaceRole::placeholder;
        words.rect = QRectF(x, symbol.rect.bottom() + 4, width, lineHeight);
        words.align = Qt::AlignHCenter | Qt::AlignTop;
        words.standIn = picture.has_value();
        overlay(words);
    }
    // A card 240 wide with a bleeding well of aspect 1.5 has a well 160 high and leaves the cursor
    // at 164.
    y_ = top + height + (bleed ? 4 : 0);
}

CardFace FaceBuilder::finish(CardFace::Ground ground) {
    face_.ground = ground;
    // A free card with a ground is at least as tall as its kind is taken to be.
    const double least = ground != CardFace::Ground::none && !context_.inColumn ? estimatedHeight(card_.kind) : 0;
    // The tallest wins: content ending at 90 with padding 12 needs 102, but a shownHeight of 150
    // makes the face 150. A height smaller than the content never cuts it.
    face_.height = std::ceil(std::max({y_ + padding_, context_.shownHeight.value_or(0), least}));
    return std::move(face_);
}

}  // namespace wendle
