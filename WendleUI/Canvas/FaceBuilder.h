#pragma once
#include "WendleUI/Canvas/CardFace.h"

namespace wendle {

// Lays a face out top to bottom inside the kind's padding: each piece is
// placed below the last with the kind's spacing, and the face ends as tall as
// its content, or the height the user gave the card.
class FaceBuilder {
public:
    // `padding` above and below, and on the sides unless `sides` is given.
    FaceBuilder(const FreeCard& card, const FaceContext& context, double padding, double spacing,
                std::optional<double> sides = std::nullopt);

    const FreeCard& card() const { return card_; }
    const FaceContext& context() const { return context_; }
    double left() const { return sides_; }
    double innerWidth() const { return inner_; }
    double y() const { return y_; }

    // Starts the next piece: the spacing after the one before.
    double next();
    // Moves the cursor down.
    void space(double points) { y_ += points; }
    // A piece at the cursor, the cursor below it.
    FacePiece& place(FacePiece piece);
    // A piece anywhere; the cursor stays.
    FacePiece& overlay(FacePiece piece);
    // Wrapped text across the inner width.
    FacePiece& text(const QString& text, const QFont& font, FaceRole role, int maxLines = 0);
    // A card field: its value, or its placeholder in grey; nothing on a
    // read-only board when empty.
    FacePiece* field(const QString& key, const QString& placeholder, const QFont& font, FaceRole role);
    // The photo well at `aspect` across the inner width (and past the padding
    // on the left, right and top when `bleed`): its picture, or its
    // placeholder while it has none.
    void well(double aspect, const QString& placeholder, const std::optional<MediaItem>& picture, bool bleed);
    CardFace finish(CardFace::Ground ground);

    // A symbol centred in `rect`; a filled box.
    static FacePiece symbol(const QString& name, FaceRole role, QRectF rect, const QString& action = {});
    static FacePiece box(FaceRole role, QRectF rect);
    // The text as a piece of at most `maxLines` lines shows it: wrapped to the
    // width, inside a word too long for a line too, the last line cut with "…"
    // when more follows; as it is for no limit.
    static QString shownText(const QString& text, const QFont& font, double width, int maxLines);
    // The height of text wrapped to a width, as it shows.
    static double textHeight(const QString& text, const QFont& font, double width, int maxLines = 0);

private:
    const FreeCard& card_;
    const FaceContext& context_;
    double padding_, sides_, spacing_, inner_;
    double y_;
    bool first_ = true;
    CardFace face_;
};

}  // namespace wendle
