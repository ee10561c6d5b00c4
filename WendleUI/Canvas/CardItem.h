#pragma once
#include "WendleCore/Board/FreeCard.h"
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/CardFace.h"
#include "WendleUI/Canvas/FaceCache.h"
#include "WendleUI/RichText/RichDisplay.h"

#include <QGraphicsItem>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace wendle {

class BoardScene;
class BusySpinner;
class LiftEase;

// One free card on the canvas, drawn with the face of its kind and the pick's
// ring: a top-level card at its own place, or a column's child, an item of
// the column's item at the place the column's face keeps for it. The face is
// laid out once per value of what it shows; it is cached in device pixels, and
// below 0.4 device pixels a point its texts become grey bars. While it is not
// cached in device pixels (the zoom moving) the face is drawn from pictures
// made at fixed scales, scaled into the card.
class CardItem final : public QGraphicsItem {
public:
    static constexpr double kLodLimit = 0.4;

    CardItem(const FreeCard& card, std::size_t index, const CanvasLook& look, const FaceContext& context = {});
    ~CardItem() override;
    // False when nothing shown changed.
    bool show(const FreeCard& card, std::size_t index, bool picked, const CanvasLook& look,
              const FaceContext& context = {});
    const FreeCard& card() const { return card_; }
    bool picked() const { return picked_; }
    const CardFace& face() const { return face_; }
    const FaceContext& context() const { return context_; }
    // The board the card is on as it is now, when nothing the face shows of it changed.
    void setBoard(std::shared_ptr<const Board> board) {
        if (resting_) resting_->second.board = board;
        context_.board = std::move(board);
    }
    // The laid-out height in board points.
    double laidOutHeight() const { return face_.height; }
    const FaceCache& faces() const { return faces_; }
    // Where the face's pictures come from (the scene's picture copies), and
    // which of them were found unreadable.
    void setPictures(CardFaces::PictureSource pictures, CardFaces::PictureLost lost) {
        pictures_ = std::move(pictures);
        lost_ = std::move(lost);
    }
    // Whether the face shows a stored picture.
    bool showsPictures() const;
    // A note being written: its editor draws the text, whose height it tells.
    // None: the note's own face again.
    void setWriting(std::function<double()> textHeight);
    bool writing() const { return bool(writingHeight_); }

    // A column's child stands at this point of its column; none: at the card's own place.
    void setPlace(std::optional<QPointF> place);
    // Drawn moved by the offset above every card while dragged; none: back in place.
    void setLift(std::optional<QPointF> offset);
    // Eases the lifted look in and out (made on the first lift).
    LiftEase& liftEase();
    // The width and height (none: its own) shown while the handle is dragged;
    // none: the card's own size again.
    void setLiveSize(std::optional<std::pair<double, std::optional<double>>> size);
    // Files dragged over the photo well: the well turns pale blue until they leave.
    void setPhotoDrop(bool hovering);
    bool photoDrop() const { return photoDrop_; }
    // The photo well in card points; none when the face has none.
    std::optional<QRectF> photoWell() const;
    // The resize handle at the bottom-right corner, shown on the picked card.
    void setHandle(bool shown);
    bool handleShown() const { return handle_; }
    // Whether a scene point lies on the shown handle's hit area.
    bool onHandle(QPointF scenePoint) const;
    // The help of the handle or face button at a point of the card; empty: none.
    QString helpAt(QPointF local) const;
    static constexpr double kHandle = 11;
    static constexpr double kHandleReach = 22;
    static constexpr double kLiftLayer = 1'900'000;

    // Makes the pictures a zoom from this many device pixels a point draws
    // first; `barsOnly`: only the grey bars' picture.
    void prepareFaces(double devicePerPoint, bool barsOnly);
    // The zoom rests: a face drawn from a picture since the last rest is drawn sharp.
    void sharpen();
    // A face drawn without its own picture is drawn again; false: it had its own.
    bool redrawStandIn();

    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    // What the face depends on besides the card: the linked shot, a column's
    // children, the board inside's name and count.
    struct Links {
        std::optional<Shot> shot;
        std::vector<FreeCard> children;
        std::optional<std::pair<QString, std::size_t>> inside;
        std::optional<QUuid> insideCover;
        bool operator==(const Links&) const = default;
    };
    static Links linksOf(const FreeCard& card, const FaceContext& context);
    bool sameFace(const FreeCard& card, const FaceContext& context, const Links& links) const;
    void layOut();
    // The face's spinner turns while the face shows one.
    void followSpinner();
    // Above every card while dragged, back at its own layer after.
    void raise(bool up);
    // A note lays its text out as rich text: the face keeps its ground, the
    // text and height come from the display or the editor.
    void layOutNote();

    FreeCard card_;
    bool picked_ = false;
    CanvasLook look_;
    FaceContext context_;
    Links links_;
    CardFace face_;
    // A note's formatted text, drawn in place of the face's plain text.
    RichDisplay note_;
    bool noteShown_ = false;
    std::function<double()> writingHeight_;
    std::optional<double> restingZ_;
    std::optional<QPointF> place_;
    QPointF home() const { return place_.value_or(QPointF(card_.x, card_.y)); }
    // The card as stored while a live size is shown.
    std::optional<std::pair<FreeCard, FaceContext>> resting_;
    bool handle_ = false;
    bool photoDrop_ = false;
    // The well drawn in the colour photoDrop_ asks for.
    void tintWell();
    CardFaces::PictureSource pictures_;
    CardFaces::PictureLost lost_;
    BusySpinner* spinner_ = nullptr;  // a child item, gone with the card
    std::unique_ptr<LiftEase> ease_;
    // The face, the note's text included, without the pick's ring and the handle;
    // the note's text only as far as it lies in `shown` (card points).
    void paintFace(QPainter& painter, bool bars, const CardFaces::Pictures& pictures, const QRectF& shown) const;
    // The part of the card a paint shows: what it exposes of the card, within
    // what its painter's device covers (a few lines more, for letters that
    // reach past their lines).
    QRectF shownPart(const QPainter& painter, const QStyleOptionGraphicsItem* option) const;
    // A video on paper: black, its still over it.
    void paintPrintedVideo(QPainter& painter, const BoardScene& board) const;
    // Whether the face may be drawn from pictures: it shows no stored
    // picture (those sharpen as they arrive) and no field is being typed in.
    bool pictured() const;
    QRectF faceArea() const { return QRectF(-2, -2, card_.width + 4, face_.height + 4); }
    FaceCache faces_;
    bool drawnFromPicture_ = false;
    bool standIn_ = false;
};

}  // namespace wendle
