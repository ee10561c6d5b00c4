/*
 * Keeps one canvas item in step with its card and draws it. New data is compared with what the
 * item holds, and the face is laid out again only when something it depends on differs; bounds,
 * hit tests, tips and painting then read that laid-out face. Lifting, live resizing and a place in
 * a column are held beside the stored values, so each can be undone. Painting either draws the
 * face directly or, while the item has no device cache, scales pictures of it that are dropped
 * whenever the face changes. Whatever alters the width, height or handle announces the geometry
 * change first, because the bounds are computed from those values.
 */
#include "WendleUI/Canvas/CardItem.h"

#include "VeskarUI/Kit/LongWords.h"
#include "WendleCore/Board/RichEdit.h"
#include "WendleUI/Canvas/BoardScene.h"
#include "WendleUI/Canvas/BusySpinner.h"
#include "WendleUI/Canvas/CardSizing.h"
#include "WendleUI/Canvas/CardWords.h"
#include "WendleUI/Canvas/DragLift.h"
#include "WendleUI/Canvas/KindFaces.h"
#include "WendleUI/Canvas/LiftEase.h"

#include <QGraphicsSceneHoverEvent>

#include <QPainter>
#include <QStyleOptionGraphicsItem>
#include <QWidget>
#include <algorithm>
#include <cmath>
#include <utility>

namespace wendle {

namespace {

// The most letters a tip shows unbroken.
constexpr int kTipRun = 40;

}  // namespace

// A card without a layer of its own takes its list index: the card at index 3 stands at z 3. The
// links are built from the same card and context, so the first call to show has something to
// compare with.
CardItem::CardItem(const FreeCard& card, std::size_t index, const CanvasLook& look, const FaceContext& context)
    : card_(card), look_(look), context_(context), links_(linksOf(card, context)) {
    setCacheMode(DeviceCoordinateCache);
    setAcceptHoverEvents(true);
    setZValue(card.z.value_or(double(index)));
    setPos(card.x, card.y);
    layOut();
}

// Defined here because the header only forward-declares LiftEase, and destroying the unique_ptr
// needs the complete type.
CardItem::~CardItem() = default;

LiftEase& CardItem::liftEase() {
    if (!ease_) ease_ = std::make_unique<LiftEase>([this](double amount) { DragLift::show(*this, amount); });
    return *ease_;
}

// Copies the values the face borrows from the board instead of keeping pointers to them. A renamed
// inner board or a moved child then shows up as a difference even when the card itself is equal.
CardItem::Links CardItem::linksOf(const FreeCard& card, const FaceContext& context) {
    Links links;
    links.shot = CardFaces::linkedShot(card, context.board.get());
    if (card.kind == FreeKind::column && context.board)
        for (const FreeCard& child : context.board->free)
            if (child.parent == card.id) links.children.push_back(child);
    if (context.inside) {
        // The count joins cards and media: 4 cards and 3 media items give 7.
        links.inside = std::pair(context.inside->title, context.inside->free.size() + context.inside->allMedia().size());
        const std::vector<MediaItem> covers = context.inside->coverMedia();
        if (!covers.empty()) links.insideCover = covers.front().id;
    }
    return links;
}

// Leaves out the board handles, whose visible content is compared through the links, and the look
// and layer, which show compares itself. The pick counts only for the kinds whose layout changes
// with it.
bool CardItem::sameFace(const FreeCard& card, const FaceContext& context, const Links& links) const {
    // A picked swatch shows its tools, a picked video its action.
    const bool toolsShown = card.kind == FreeKind::swatch || card.kind == FreeKind::video;
    return card == card_ && links == links_ && context.readOnly == context_.readOnly &&
           context.canSample == context_.canSample && context.childHeights == context_.childHeights &&
           context.editing == context_.editing && context.showTalentSizes == context_.showTalentSizes &&
           context.inColumn == context_.inColumn && context.shownHeight == context_.shownHeight &&
           context.fetching == context_.fetching && context.pictureLost == context_.pictureLost &&
           (!toolsShown || context.picked == context_.picked);
}

bool CardItem::show(const FreeCard& card, std::size_t index, bool picked, const CanvasLook& look,
                    const FaceContext& context) {
    const double z = card.z.value_or(double(index));
    Links links = linksOf(card, context);
    const bool same = sameFace(card, context, links);
    // A note's ink follows the board's look.
    const bool relaid = !same || (card.kind == FreeKind::note && !(look == look_));
    // Taken over even when nothing shown changed, so the item holds the current board. The
    // comparison above has to run first, as it reads the old context.
    context_ = context;
    if (same && picked == picked_ && look == look_ && z == zValue()) return false;
    picked_ = picked;
    look_ = look;
    if (relaid) {
        // Must come before the card and face are replaced, since the bounds are derived from both.
        // A change of pick, look or layer alone skips this block unless a note's look changed.
        prepareGeometryChange();
        card_ = card;
        links_ = std::move(links);
        layOut();
    }
    // The pictures follow the face and its look.
    faces_.clear();
    setZValue(z);
    setPos(home());
    update();
    return true;
}

// The function is called at each layout while writing, so whatever it captures must live until it
// is replaced. An empty function ends the writing.
void CardItem::setWriting(std::function<double()> textHeight) {
    prepareGeometryChange();
    writingHeight_ = std::move(textHeight);
    layOut();
    update();
}

// Replaces the pieces, so the well's tint and the spinner, which depend on them, are applied
// afterwards each time. Once the item is in use, callers announce the geometry change beforehand.
void CardItem::layOut() {
    faces_.clear();
    noteShown_ = false;
    if (card_.kind == FreeKind::note) layOutNote();
    else face_ = CardFaces::layOut(card_, context_);
    tintWell();
    followSpinner();
}

// An existing spinner is moved and recoloured rather than made anew, so a relayout does not
// replace the item. When the face has no spinner piece the child is deleted and the pointer
// cleared.
void CardItem::followSpinner() {
    const auto it = std::find_if(face_.pieces.begin(), face_.pieces.end(),
                                 [](const FacePiece& piece) { return piece.kind == FacePiece::Kind::spinner; });
    if (it == face_.pieces.end()) {
        delete std::exchange(spinner_, nullptr);
        return;
    }
    const QColor colour = CardFaces::colour(FaceRole::secondary, CardFaces::contentLook(card_, look_));
    if (spinner_) spinner_->place(it->rect, colour);
    else spinner_ = new BusySpinner(it->rect, colour, this);
}

// Only a colour role changes, so no layout or geometry change is needed, but the stored pictures
// still show the old colour and are dropped.
void CardItem::setPhotoDrop(bool hovering) {
    if (hovering == photoDrop_) return;
    photoDrop_ = hovering;
    tintWell();
    faces_.clear();
    update();
}

void CardItem::tintWell() {
    for (FacePiece& piece : face_.pieces)
        if (piece.action == QStringLiteral("well")) piece.role = photoDrop_ ? FaceRole::paleBlue : FaceRole::muted;
}

bool CardItem::showsPictures() const {
    return std::any_of(face_.pieces.begin(), face_.pieces.end(),
                       [](const FacePiece& piece) { return piece.kind == FacePiece::Kind::picture && piece.picture; });
}

std::optional<QRectF> CardItem::photoWell() const {
    if (const FacePiece* well = face_.action(QStringLiteral("well"))) return well->rect;
    return std::nullopt;
}

void CardItem::layOutNote() {
    std::optional<RichText> text;
    // The text is filled exactly when no editor is writing, which the later use of its value
    // relies on.
    if (!writingHeight_) {
        text = noteText(card_);
        // An empty note keeps the face's placeholder (none on a read-only board).
        if (text->plain().isEmpty()) {
            face_ = CardFaces::layOut(card_, context_);
            return;
        }
    }
    // The formatted text stands where the face would put its plain words: the
    // face is laid out without them, so a long note is never laid out twice.
    std::optional<RichText> rich = std::exchange(card_.rich, std::nullopt);
    QString words = std::exchange(card_.text, QString());
    QString title = std::exchange(card_.title, QString());
    face_ = CardFaces::layOut(card_, context_);
    // Put back straight after the layout: show compares this card with the incoming one, and
    // missing words would count as a change.
    card_.rich = std::move(rich);
    card_.text = std::move(words);
    card_.title = std::move(title);
    // Pieces tied to a field go, because the note's display or the editor draws those words; the
    // rest of the face stays.
    std::erase_if(face_.pieces, [](const FacePiece& piece) { return !piece.field.isEmpty(); });
    double height = 0;
    if (writingHeight_) {
        height = writingHeight_();
    } else {
        // The floor of 10 keeps a positive width to wrap in when the card is narrower than its two
        // paddings.
        const double width = std::max(card_.width - 2 * TextFaces::kNotePadding, 10.0);
        note_.show(*text, width, RichInk::forCard(card_.fill, CardFaces::contentLook(card_, look_).dark));
        height = note_.height();
        noteShown_ = true;
    }
    // The greatest of three heights wins, rounded up. Text and padding of 120.4 with a shown
    // height of 150 give 150; without a shown height, and with a smaller estimate, they give 121.
    // A column's child has no estimated minimum.
    const double least = context_.inColumn ? 0 : estimatedHeight(card_.kind);
    face_.height = std::ceil(std::max({height + 2 * TextFaces::kNotePadding, context_.shownHeight.value_or(0), least}));
}

void CardItem::setLift(std::optional<QPointF> offset) {
    raise(offset.has_value());
    // A column's child is drawn within its column: the column rises with it.
    if (auto* column = dynamic_cast<CardItem*>(parentItem())) column->raise(offset.has_value());
    // The offset is counted from home, not from the last position, so repeated drag steps do not
    // add up: home (100, 40) with offset (15, -5) gives (115, 35).
    setPos(offset ? home() + *offset : home());
}

void CardItem::raise(bool up) {
    if (up) {
        // Only the first raise saves the layer; a later one would save the lifted layer as the one
        // to return to.
        if (!restingZ_) restingZ_ = zValue();
        setZValue(kLiftLayer);
    } else {
        if (restingZ_) setZValue(*restingZ_);
        restingZ_.reset();
    }
}

void CardItem::setPlace(std::optional<QPointF> place) {
    place_ = place;
    // While the card is raised the new place is only stored, so a relayout of the column does not
    // pull it from the pointer. Ending the lift moves it there.
    if (!restingZ_) setPos(home());
}

void CardItem::setLiveSize(std::optional<std::pair<double, std::optional<double>>> size) {
    if (!size && !resting_) return;
    prepareGeometryChange();
    // The stored card and context are saved once, and each step starts from them again. A step
    // that gives a height followed by one that gives none therefore returns to the card's own
    // height.
    if (!resting_) resting_ = std::pair(card_, context_);
    card_ = resting_->first;
    context_ = resting_->second;
    if (size) {
        card_.width = size->first;
        if (size->second) {
            card_.height = size->second;
            context_.shownHeight = size->second;
        }
    } else {
        resting_.reset();
    }
    layOut();
    update();
}

void CardItem::setHandle(bool shown) {
    if (shown == handle_) return;
    prepareGeometryChange();
    handle_ = shown;
    update();
}

bool CardItem::onHandle(QPointF scenePoint) const {
    if (!handle_) return false;
    // The hit area is centred on the corner and reaches 11 points each way: on a card of 200 by
    // 100 it spans 189 to 211 across and 89 to 111 down.
    const QPointF corner(card_.width, face_.height);
    const QPointF local = mapFromScene(scenePoint);
    const double half = kHandleReach / 2;
    return QRectF(corner - QPointF(half, half), QSizeF(kHandleReach, kHandleReach)).contains(local);
}

QString CardItem::helpAt(QPointF local) const {
    if (onHandle(mapToScene(local))) return CardWords::resizeHelp(CardSizing::tall(card_.kind));
    const auto& pieces = face_.pieces;
    // Searched from the last piece drawn to the first, so where two overlap the one on top gives
    // the help. The handle, drawn over the face, is asked before them.
    for (auto it = pieces.rbegin(); it != pieces.rend(); ++it)
        if (!it->help.isEmpty() && it->rect.contains(local)) return it->help;
    return {};
}

void CardItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
    // A face's help may carry the card's own words (a link's whole address,
    // thousands of characters with no space): the tip may break it, so it
    // wraps within the screen rather than running off it as one line.
    const QString help = withBreaksInLongRuns(helpAt(event->pos()), kTipRun);
    if (help != toolTip()) setToolTip(help);
}

void CardItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { setToolTip({}); }

QRectF CardItem::boundingRect() const {
    // With the handle shown the bounds reach 11 points past the right and bottom edges, which is
    // half of kHandleReach, so hovering is noticed over the whole hit area.
    const double out = handle_ ? kHandle : 2;
    return QRectF(-2, -2, card_.width + 2 + out, face_.height + 2 + out);
}

bool CardItem::pictured() const { return !showsPictures() && !context_.editing && !writingHeight_; }

void CardItem::prepareFaces(double devicePerPoint, bool barsOnly) {
    if (!pictured()) return;
    // Draws the whole face area without a picture source: pictured() has already ruled out faces
    // with stored pictures, and a picture of the face must serve whichever part is exposed later.
    const auto face = [this](QPainter& p, bool bars) { paintFace(p, bars, {}, faceArea()); };
    if (barsOnly) faces_.prepareBars(faceArea(), face);
    else faces_.prepare(faceArea(), devicePerPoint, face);
}

void CardItem::sharpen() {
    // Reading the flag also clears it, so a second call does nothing until a paint has used a
    // picture again.
    if (!std::exchange(drawnFromPicture_, false)) return;
    update();
}

bool CardItem::redrawStandIn() {
    if (!std::exchange(standIn_, false)) return false;
    update();
    return true;
}

QRectF CardItem::shownPart(const QPainter& painter, const QStyleOptionGraphicsItem* option) const {
    QRectF shown = option ? option->exposedRect : boundingRect();
    // A face exposed whole into a cache of the part on the screen, or into
    // the screen itself, is seen only as far as the device reaches. A device
    // measured in pixels past its logical size (a picture of a pixel ratio
    // above 1) only makes the part larger.
    // A recording given no size of its own (its size is what it holds so
    // far) has none before it is drawn into: it is not clipped then.
    bool invertible = false;
    // A transform that cannot be inverted, such as a scale of zero, yields no usable mapping, and
    // the part is then left unclipped.
    const QTransform toCard = painter.worldTransform().inverted(&invertible);
    if (const QPaintDevice* device = painter.device(); device && invertible && device->width() > 0 &&
                                                          device->height() > 0)
        shown &= toCard.mapRect(QRectF(0, 0, device->width(), device->height()));
    // With the card's left edge 300 points off an 800-pixel-wide device at scale 1, the device
    // covers 300 to 1100 of the card. A card 1000 wide is then exposed from 300 to 1002, and from
    // 268 to 1034 with this margin.
    constexpr double reach = 32;
    return shown.adjusted(-reach, -reach, reach, reach);
}

void CardItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
    const double dpr = widget ? widget->devicePixelRatioF() : painter->device()->devicePixelRatioF();
    const double devicePerPoint = QStyleOptionGraphicsItem::levelOfDetailFromTransform(painter->worldTransform()) * dpr;
    // Paper gets every text as text, at any scale.
    const auto* board = dynamic_cast<const BoardScene*>(scene());
    const bool printing = board && board->printing();
    // A scale of 0.15 on a screen of ratio 2 is 0.3 device pixels a point and gives bars; 0.25 is
    // 0.5 and gives text.
    const bool bars = devicePerPoint < kLodLimit && !printing;
    CardFaces::Pictures pictures;
    if (pictures_)
        pictures = [this, dpr](const MediaItem& item, const QRectF& frame) { return pictures_(item, mapRectToScene(frame), dpr); };
    FaceCache::Drawn drawn = FaceCache::Drawn::none;
    // With the device cache on, Qt already keeps the drawn pixels, so the scaled pictures serve
    // only the uncached state. Print bypasses them to keep its text as text.
    if (cacheMode() == NoCache && pictured() && !printing) {
        // The zoom moves: a picture scaled into place; until its own is made, another, or the bars.
        const auto face = [this](QPainter& p, bool barsOnly) { paintFace(p, barsOnly, {}, faceArea()); };
        drawn = faces_.draw(*painter, faceArea(), devicePerPoint, face);
        standIn_ = drawn == FaceCache::Drawn::standIn;
        if (drawn != FaceCache::Drawn::none) drawnFromPicture_ = true;
    }
    // Reached when no picture was used; here the note's text can be limited to the part in view.
    if (drawn == FaceCache::Drawn::none) paintFace(*painter, bars, pictures, shownPart(*painter, option));
    if (printing && card_.kind == FreeKind::video && card_.video) paintPrintedVideo(*painter, *board);
    if (picked_) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(CanvasLook::pick(), 2));
        painter->setBrush(Qt::NoBrush);
        // Inset by half the pen's width, so the 2-point ring lies wholly inside the card's edge.
        painter->drawRect(QRectF(0, 0, card_.width, face_.height).adjusted(1, 1, -1, -1));
    }
    if (handle_) {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(CanvasLook::pick(), 1.5));
        painter->setBrush(look_.raised());
        const double half = kHandle / 2;
        // The inset is half the 1.5-point pen, which makes the outer size exactly kHandle; 5.5
        // points of it stand beyond the card's corner.
        painter->drawRect(QRectF(card_.width - half, face_.height - half, kHandle, kHandle).adjusted(0.75, 0.75, -0.75, -0.75));
    }
}

void CardItem::paintPrintedVideo(QPainter& painter, const BoardScene& board) const {
    // Black, and the still over it, filling the frame with its aspect kept.
    const QRectF frame(0, 0, card_.width, card_.width / card_.video->shownAspect());
    painter.save();
    painter.setClipRect(frame, Qt::IntersectClip);
    painter.fillRect(frame, Qt::black);
    if (const std::optional<QImage> still = board.still(*card_.video)) {
        // Scaled to cover the frame and centred, with the excess cut by the clip: a 400 by 400
        // still in a 320 by 180 frame becomes 320 by 320 and loses 70 at the top and at the
        // bottom. Without a still the frame stays black.
        const QSizeF size = QSizeF(still->size()).scaled(frame.size(), Qt::KeepAspectRatioByExpanding);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(frame.center() - QPointF(size.width() / 2, size.height() / 2), size), *still);
    }
    painter.restore();
}

void CardItem::paintFace(QPainter& painter, bool bars, const CardFaces::Pictures& pictures, const QRectF& shown) const {
    CardFaces::paint(painter, card_, face_, look_, bars, context_.editing, pictures, lost_);
    if (!noteShown_) return;
    const QRectF face(0, 0, card_.width, face_.height);
    const QRectF textArea = face.adjusted(TextFaces::kNotePadding, TextFaces::kNotePadding, -TextFaces::kNotePadding,
                                          -TextFaces::kNotePadding);
    if (bars) {
        // Unreadable at this size: one bar per line of text.
        const double lines = std::clamp(std::floor(note_.height() / 17), 0.0, std::floor(textArea.height() / 17));
        // Bars stand 17 points apart. A text 100 high in an area 60 high has 3 bars; if the part
        // shown runs from 40 to 120 below the area's top, first is 2 and end is 3, so one bar is
        // drawn. The index counts from the top of the text, so the alternating widths do not shift
        // with the part shown.
        const int first = std::max(0, int(std::floor((shown.top() - textArea.top()) / 17)));
        const int end = std::min(int(lines), int(std::ceil((shown.bottom() - textArea.top()) / 17)));
        painter.save();
        painter.setPen(Qt::NoPen);
        painter.setBrush(CardFaces::contentLook(card_, look_).bars());
        for (int i = first; i < end; ++i)
            painter.drawRect(QRectF(textArea.left(), textArea.top() + i * 17 + 3, textArea.width() * (i % 2 ? 0.7 : 1), 10));
        painter.restore();
    } else if (const QRectF clip = face & shown; !clip.isEmpty()) {
        // Only the lines within the clip are drawn (an empty one would draw them all).
        painter.save();
        // Intersecting keeps any clip the painter already has. The painter is clipped to the whole
        // face, while the smaller rectangle passed on only selects the lines.
        painter.setClipRect(face, Qt::IntersectClip);
        note_.paint(painter, textArea.topLeft(), clip);
        painter.restore();
    }
}

}  // namespace wendle
