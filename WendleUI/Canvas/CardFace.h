#pragma once
#include "WendleCore/Board/Board.h"
#include "WendleCore/Layout/CardSnap.h"
#include "WendleUI/Canvas/CanvasLook.h"

#include <QFont>
#include <QImage>
#include <functional>
#include <QRectF>
#include <QString>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace wendle {

// The colour a piece of a face is drawn in, by role; the look gives the value.
enum class FaceRole { ink, secondary, placeholder, muted, paleBlue, accent, blue, red, hairline, surface, own };

// One thing drawn on a card's face, in card points.
struct FacePiece {
    enum class Kind {
        text,       // `text` in `font`, wrapped to `rect`'s width
        box,        // a filled rectangle
        dashedBox,  // a dashed outline
        symbol,     // the symbol named by `text`, centred in `rect`
        check,      // a list row's tick box, `on` when done
        shotTick,   // a shot's round done tick, `on` when shot
        pin,        // the place card's pin
        slot,       // where a column's child card stands; the child draws itself
        picture,    // `picture` drawn to fill `rect`, once the picture source has it
        spinner,    // work going on: the card's item turns a spinner there
    };
    Kind kind = Kind::text;
    QRectF rect;
    QString text;
    FaceRole role = FaceRole::ink;
    QColor own;  // the colour of a piece whose role is `own`
    QFont font;
    int maxLines = 0;  // 0: as many as it needs
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    bool struck = false;
    bool on = false;
    // The card field a text shows ("title", "detail", "text"); empty for other texts.
    QString field;
    // A list row's index; -1 elsewhere.
    int row = -1;
    // What a click on the piece does (the card's buttons); empty: nothing of its own.
    QString action;
    // The button's help, shown while the pointer rests on it; empty: none.
    QString help;
    // The column's child the piece is part of; null elsewhere.
    QUuid child;
    // The picture of a picture piece.
    std::optional<MediaItem> picture;
    // Drawn only in place of the picture before it, once that picture's file
    // is known to hold nothing that can be drawn: what the empty well shows.
    bool standIn = false;
};

// A card's face: what it draws, how tall it is and what it stands on.
struct CardFace {
    enum class Ground { surface, muted, none };
    std::vector<FacePiece> pieces;
    double height = 0;
    Ground ground = Ground::surface;

    // The first text piece showing exactly `text`; none when there is none.
    // Neither this nor `texts` counts the stand-ins of a picture.
    const FacePiece* text(const QString& text) const;
    // The first piece with the action; none when there is none.
    const FacePiece* action(const QString& action) const;
    // Every text shown, in drawing order.
    QStringList texts() const;
};

// What a face needs besides the card: where it stands and what it links to.
struct FaceContext {
    // The board the card is on; none: no children, no shot.
    std::shared_ptr<const Board> board;
    // The board a board card opens; none when it has none or it is gone.
    std::shared_ptr<const Board> inside;
    bool readOnly = false;
    bool editing = false;
    bool picked = false;
    bool showTalentSizes = false;
    bool inColumn = false;
    // A link card's preview is being fetched.
    bool fetching = false;
    // A link card's picture file was found missing or holding no picture: the
    // card draws no picture area.
    bool pictureLost = false;
    // A colour can be picked from the screen: a picked swatch offers it.
    bool canSample = false;
    // A column's children as drawn, by id; one not given is as tall as its own face.
    CardHeights childHeights;
    // The drawn height of a free card the user sized; none: as its content needs.
    std::optional<double> shownHeight;
};

namespace CardFaces {

// The face of a card of any kind at the card's width.
CardFace layOut(const FreeCard& card, const FaceContext& context);
// The image of a picture drawn at `frame`, in the face's points; null while
// there is none yet.
using Pictures = std::function<QImage(const MediaItem& item, const QRectF& frame)>;
// The image of a picture drawn at `spot`, in board points, on a screen of
// `dpr` device pixels a point: as sharp as the zoom asks for there.
using PictureSource = std::function<QImage(const MediaItem& item, const QRectF& spot, double dpr)>;
// Whether a picture's file was found to hold no picture that can be drawn.
using PictureLost = std::function<bool(const MediaItem& item)>;
// Draws a face laid out before, its ground included.
// `bars`: the texts as grey bars, for faces too small to read. `editing`: the
// fields' values are left to their editors (placeholders stay). Pictures come
// from `pictures`; without it, or while it has none, their wells stay muted,
// and a well whose picture `lost` says cannot be read shows what an empty one does.
void paint(QPainter& painter, const FreeCard& card, const CardFace& face, const CanvasLook& look, bool bars = false,
           bool editing = false, const Pictures& pictures = {}, const PictureLost& lost = {});
// A role's colour in a look.
QColor colour(FaceRole role, const CanvasLook& look);
// The look the card's content is drawn in on its fill (a dark fill: the dark look).
CanvasLook contentLook(const FreeCard& card, const CanvasLook& board);
// The shot a shot card links to, when it is on the board.
std::optional<Shot> linkedShot(const FreeCard& card, const Board* board);

}  // namespace CardFaces
}  // namespace wendle
