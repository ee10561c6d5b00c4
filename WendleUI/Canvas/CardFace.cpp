#include "WendleUI/Canvas/CardFace.h"

#include "VeskarUI/Kit/Look.h"
#include "WendleUI/Canvas/FaceBuilder.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/Canvas/LinkCardBody.h"
#include "WendleUI/Canvas/PictureTile.h"
#include "WendleUI/Colours/CardSurface.h"
#include "WendleUI/ShotList/ShotTick.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace wendle {

const FacePiece* CardFace::text(const QString& shown) const {
    for (const FacePiece& piece : pieces)
        if (piece.kind == FacePiece::Kind::text && !piece.standIn && piece.text == shown) return &piece;
    return nullptr;
}

// The first match wins, so where several rows share an action, such as "tick", this gives the
// topmost in the list.
const FacePiece* CardFace::action(const QString& name) const {
    for (const FacePiece& piece : pieces)
        if (piece.action == name) return &piece;
    return nullptr;
}

QStringList CardFace::texts() const {
    QStringList shown;
    for (const FacePiece& piece : pieces)
        if (piece.kind == FacePiece::Kind::text && !piece.standIn) shown.push_back(piece.text);
    return shown;
}

namespace CardFaces {

namespace {

// Bars a text piece shows at most when zoomed out: its text is no taller than
// a million points.
constexpr double kMostBars = 60000;

QColor colourOf(const FacePiece& piece, const CanvasLook& look) {
    // A piece with its own colour has to be caught here, because colour() sees the role alone and
    // could only answer with ink.
    return piece.role == FaceRole::own ? piece.own : colour(piece.role, look);
}

}  // namespace

QColor colour(FaceRole role, const CanvasLook& look) {
    switch (role) {
        case FaceRole::ink: return look.ink();
        case FaceRole::secondary: return look.secondary();
        case FaceRole::placeholder: return look.dimInk();
        case FaceRole::muted: return look.muted();
        case FaceRole::paleBlue: return look.paleBlue();
        case FaceRole::accent: return look.accent();
        case FaceRole::blue: return CanvasLook::pick();
        case FaceRole::red: return CanvasLook::red();
        case FaceRole::hairline: return look.hairline();
        case FaceRole::surface: return look.raised();
        case FaceRole::own: return look.ink();
    }
    return look.ink();
}

namespace {

// Whether the picture was there to draw.
// A symbol as faces draw it, by name, colour, size and scale: each drawn from
// its drawing once, as pixmaps are, on the GUI thread.
QPixmap faceSymbol(const QString& name, const QColor& colour, int side, double scale) {
    static QHash<QString, QPixmap> drawn;
    // Everything that changes the pixmap goes into the key, alpha included. The scale keeps six
    // significant digits, so 1.2345678 is stored as 1.23457 and nearly equal zooms share one
    // entry.
    const QString key = name + QLatin1Char('|') + QString::number(colour.rgba(), 16) + QLatin1Char('|') +
                        QString::number(side) + QLatin1Char('|') + QString::number(scale, 'g', 6);
    if (const auto it = drawn.constFind(key); it != drawn.cend()) return *it;
    // Zooming draws at many scales: the few in use now are kept.
    if (drawn.size() >= 512) drawn.clear();
    // Returned by value, so emptying the cache later does not take the pixmap from whoever is
    // still drawing it.
    return *drawn.insert(key, Look::tinted(name, colour, side, scale));
}

bool paintPicture(QPainter& painter, const FacePiece& piece, const CanvasLook& look, const Pictures& pictures) {
    // False tells paint() that nothing was drawn: there is no picture source, the piece names no
    // picture, or the source has no image for it at present.
    if (!pictures || !piece.picture) return false;
    const QImage image = pictures(*piece.picture, piece.rect);
    if (image.isNull()) return false;
    PictureTile::paintPicture(painter, image, piece.rect, look);
    return true;
}

void paintPiece(QPainter& painter, const FacePiece& piece, const CanvasLook& look, bool bars) {
    const QColor colour = colourOf(piece, look);
    switch (piece.kind) {
        case FacePiece::Kind::text: {
            if (bars) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(look.bars());
                // Counted, not stepped: far down a face (a card made very wide
                // by its file) adding 17 no longer moves y, and the loop would not end.
                const double top = piece.rect.top() + 3;
                // The room left for the top edge of the last bar, each bar being 10 high, with one
                // unit of overrun allowed. A piece 40 high starting at 0 has top 3 and room 28,
                // which gives floor(28 / 17) + 1 = 2 bars, at 3 and 20.
                const double room = piece.rect.bottom() + 1 - 10 - top;
                // A piece too low for one bar has negative room and gets none. The cap is applied
                // while the count is still a double, so the conversion to int below stays in
                // range.
                const double count = room >= 0 ? std::min(std::floor(room / 17) + 1, kMostBars) : 0;
                for (int k = 0; k < int(count); ++k)
                    painter.drawRect(QRectF(piece.rect.left(), top + 17.0 * k, piece.rect.width() * 0.85, 10));
                return;
            }
            // Copied because the strike-out is set on it; the same font then goes to shownText, so
            // the text is fitted with the font it is drawn in.
            QFont font = piece.font;
            font.setStrikeOut(piece.struck);
            painter.setFont(font);
            painter.setPen(colour);
            painter.save();
            // IntersectClip narrows the clip already set for the card instead of replacing it, and
            // the restore below lifts it again so that later pieces are not cut to this one. The
            // extra unit on each side leaves room for glyph edges.
            painter.setClipRect(piece.rect.adjusted(-1, -1, 1, 1), Qt::IntersectClip);
            painter.drawText(piece.rect, int(piece.align) | Qt::TextWordWrap,
                             FaceBuilder::shownText(piece.text, font, piece.rect.width(), piece.maxLines));
            painter.restore();
            return;
        }
        case FacePiece::Kind::box:
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRect(piece.rect);
            return;
        case FacePiece::Kind::dashedBox: {
            QPen pen(colour, 1.5);
            // Qt counts dashes in pen widths, so dividing by the width of 1.5 gives dashes of 5
            // units and gaps of 4.
            pen.setDashPattern({5 / 1.5, 4 / 1.5});
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            // Moved in by half the pen's width, so the whole stroke stays inside the piece.
            painter.drawRect(piece.rect.adjusted(0.75, 0.75, -0.75, -0.75));
            return;
        }
        case FacePiece::Kind::symbol: {
            // Renders the symbol for the pixels it will cover: a device ratio of 2 at zoom 1.5
            // gives 3. Zoomed out the factor stays at 1, so the smaller zooms all share one
            // pixmap.
            const double scale = painter.device()->devicePixelRatioF() *
                                 std::max(1.0, painter.worldTransform().m11());
            // The symbol is a square of the shorter side, cut to whole units, and is centred in
            // the piece: a piece of 24 by 16.8 gets a symbol of 16.
            const int side = int(std::min(piece.rect.width(), piece.rect.height()));
            const QPixmap symbol = faceSymbol(piece.text, colour, side, scale);
            painter.drawPixmap(QRectF(piece.rect.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)), symbol,
                               QRectF(symbol.rect()));
            return;
        }
        case FacePiece::Kind::check: {
            const QColor blue = CanvasLook::pick();
            painter.setPen(piece.on ? QPen(blue, 1) : QPen(look.secondary(), 1.2));
            painter.setBrush(piece.on ? blue : QColor(Qt::transparent));
            // The half-unit inset keeps the outline within the piece.
            painter.drawRoundedRect(piece.rect.adjusted(0.5, 0.5, -0.5, -0.5), 3.5, 3.5);
            if (piece.on) {
                const QRectF r = piece.rect;
                QPainterPath mark;
                // The tick's corners are fractions of the box, so it grows with it. In a box of 16
                // it runs from (3.8, 8.3) through (6.9, 11.5) to (12.3, 4.8), with a pen 2 wide.
                mark.moveTo(r.left() + r.width() * 0.24, r.top() + r.height() * 0.52);
                mark.lineTo(r.left() + r.width() * 0.43, r.top() + r.height() * 0.72);
                mark.lineTo(r.left() + r.width() * 0.77, r.top() + r.height() * 0.30);
                painter.setPen(QPen(Qt::white, std::max(1.5, r.width() / 8), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.setBrush(Qt::NoBrush);
                painter.drawPath(mark);
            }
            return;
        }
        case FacePiece::Kind::shotTick: ShotTick::paint(painter, piece.rect, piece.on, look.dark); return;
        case FacePiece::Kind::slot:
        case FacePiece::Kind::spinner:
        case FacePiece::Kind::picture: return;
        case FacePiece::Kind::pin: {
            // The halo uses a copy, so that the dot painted over it keeps its full colour. It
            // reaches 3 units beyond the piece on every side.
            QColor glow = colour;
            glow.setAlphaF(0.3f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(glow);
            painter.drawEllipse(piece.rect.adjusted(-3, -3, 3, 3));
            painter.setBrush(colour);
            painter.drawEllipse(piece.rect);
            return;
        }
    }
}

}  // namespace

CardFace layOut(const FreeCard& card, const FaceContext& context) {
    switch (card.kind) {
        case FreeKind::note: return TextFaces::note(card, context);
        case FreeKind::heading: return TextFaces::heading(card, context);
        case FreeKind::image: return TextFaces::image(card, context);
        case FreeKind::video: return TextFaces::video(card, context);
        case FreeKind::link: return LinkCardBody::face(card, context);
        case FreeKind::column: return HolderFaces::column(card, context);
        case FreeKind::board: return HolderFaces::board(card, context);
        case FreeKind::list: return HolderFaces::list(card, context);
        case FreeKind::place: return DetailFaces::place(card, context);
        case FreeKind::talent: return DetailFaces::talent(card, context);
        case FreeKind::shot: return DetailFaces::shot(card, context);
        case FreeKind::swatch: return DetailFaces::swatch(card, context);
        case FreeKind::file: return TextFaces::file(card, context);
    }
    // A kind outside the enum's names gets an empty face. A new kind needs its own case above, or
    // its card would have no pieces.
    return {};
}

CanvasLook contentLook(const FreeCard& card, const CanvasLook& board) {
    // A swatch shows its colour inside the card, not as the card's fill.
    if (card.kind == FreeKind::swatch) return board;
    // Text and symbols follow the darkness of the card's own fill, not the board's, so a card can
    // need the light look on a dark board or the reverse.
    return CanvasLook::forAppearance(CardSurface(card.fill).darkContent(board.dark));
}

// Gives a copy of the shot, so it outlives changes to the board but does not follow them. There is
// no value when the card has no link, no board is given or the shot is no longer in any scene.
std::optional<Shot> linkedShot(const FreeCard& card, const Board* board) {
    if (!card.shot || !board) return std::nullopt;
    for (const ShotScene& scene : board->scenes)
        for (const Shot& shot : scene.shots)
            if (shot.id == *card.shot) return shot;
    return std::nullopt;
}

void paint(QPainter& painter, const FreeCard& card, const CardFace& face, const CanvasLook& boardLook, bool bars,
           bool editing, const Pictures& pictures, const PictureLost& lost) {
    // Cards have square corners; a card on its surface takes its fill's
    // background and edge (a swatch shows its colour inside a plain card).
    const QRectF area(0, 0, card.width, face.height);
    const CanvasLook look = contentLook(card, boardLook);
    // A swatch is given no fill here, in step with contentLook(), so that its ground and its
    // content agree.
    const CardSurface surface(card.kind == FreeKind::swatch ? std::nullopt : card.fill);
    const bool onSurface = face.ground == CardFace::Ground::surface;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    if (onSurface) {
        // The surface is asked with the board's darkness, while the pieces use the look derived
        // from the fill; swapping the two would choose the ground by its own content.
        if (const auto background = surface.background(boardLook.dark)) painter.fillRect(area, *background);
    } else if (face.ground == CardFace::Ground::muted) {
        painter.fillRect(area, look.muted());
    }
    // Pieces that reach past the card's edge are cut off, except on a face without ground.
    if (face.ground != CardFace::Ground::none) painter.setClipRect(area);
    // The picture last met is not there to draw, and its file cannot be read.
    bool pictureLost = false;
    for (const FacePiece& piece : face.pieces) {
        // While the card is being edited, pieces tied to a field are left out so that their words
        // do not show beneath the editor. Placeholder pieces are still painted.
        const bool typedOver = editing && !piece.field.isEmpty() && piece.role != FaceRole::placeholder;
        if (piece.kind == FacePiece::Kind::picture) {
            // A picture shows at every zoom, from the copy of its size; the grey
            // block stands in only at a zoom too far out for letters, while it is not there.
            const bool drawn = paintPicture(painter, piece, look, pictures);
            pictureLost = !drawn && piece.picture && lost && lost(*piece.picture);
            if (!drawn && !pictureLost && bars) paintPiece(painter, piece, look, bars);
        } else if (piece.standIn) {
            if (pictureLost) paintPiece(painter, piece, look, bars);
        } else if (!typedOver) {
            paintPiece(painter, piece, look, bars);
        }
    }
    // Clipping ends before the edge is stroked, so the card's clip does not trim it; the restore
    // at the end brings back the caller's clip.
    painter.setClipping(false);
    if (onSurface)
        if (const auto edge = surface.edge(boardLook.dark)) {
            // Half the line's width, so that the edge lies wholly inside the card and does not
            // spill onto the board.
            const double inset = CardSurface::kEdgeWidth / 2;
            painter.setPen(QPen(*edge, CardSurface::kEdgeWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(area.adjusted(inset, inset, -inset, -inset));
        }
    painter.restore();
}

}  // namespace CardFaces
}  // namespace wendle
