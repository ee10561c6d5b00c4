/*
 * Draws one text place and keeps its helper items in step with it. show() takes in a new state and
 * setLive() a drag frame; both then run followEditor() and followChrome(), which create, update or
 * drop the editor, outline and write-up button. size() is what those helpers and the painting
 * measure by, and it gives the live frame priority over the stored rectangle. Typed text leaves
 * through the hooks and is shown again by a later show().
 */
#include "WendleUI/Canvas/SectionTextItem.h"

#include "WendleUI/Canvas/BoxChrome.h"
#include "WendleUI/Canvas/BulletWords.h"
#include "WendleUI/Canvas/FittedWords.h"
#include "WendleUI/Canvas/SectionItem.h"
#include "WendleUI/Canvas/SectionTextEditor.h"
#include "WendleUI/Canvas/SectionWordsRoom.h"
#include "WendleUI/Canvas/WriteUpButton.h"
#include "WendleUI/Colours/CardSurface.h"

#include <QFontMetricsF>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <memory>

namespace wendle {

namespace {

constexpr double kIndent = 5;

}  // namespace

// A panel is a child of the section's item and moves with it. A box has no parent, so it adds
// itself to the section's scene and to riders_, the list by which the section knows its boxes. The
// clip, chrome, editor and button are child items and go with this one.
SectionTextItem::SectionTextItem(const QString& key, Hooks hooks, SectionItem* section, bool box)
    : QGraphicsItem(box ? nullptr : section), key_(key), hooks_(std::move(hooks)), section_(section), box_(box),
      clip_(new QGraphicsRectItem(this)), fitted_(std::make_unique<FittedWords>()),
      bullets_(std::make_unique<BulletWords>()) {
    clip_->setPen(Qt::NoPen);
    // The clip draws nothing itself; it only cuts its child, the editor, at its rectangle. It also
    // takes no mouse buttons, so presses beside the editor reach this item.
    clip_->setFlag(ItemHasNoContents);
    clip_->setFlag(ItemClipsChildrenToShape);
    clip_->setAcceptedMouseButtons(Qt::NoButton);
    // Drawn again only when it changes, not at every step of a drag.
    setCacheMode(DeviceCoordinateCache);
    if (box) {
        chrome_ = new BoxChrome(this);
        setAcceptHoverEvents(true);
        if (QGraphicsScene* scene = section->scene()) scene->addItem(this);
        section->riders_.push_back(this);
    }
}

SectionTextItem::~SectionTextItem() {
    // Taken off the list so that the section keeps no dangling pointer. section_ is tested first
    // because a box can outlive its section.
    if (box_ && section_) std::erase(section_->riders_, this);
}

void SectionTextItem::followSection() {
    if (live_) return;  // a dragged box stays under the pointer
    const QPointF inSection = shown_.place.rect.topLeft();
    // A box is placed in scene coordinates, so the section's position is added: a section at (300,
    // 200) with a box at (20, 50) puts it at (320, 250). A panel is already relative to its
    // parent.
    setPos(box_ && section_ ? section_->pos() + inSection : inSection);
}

void SectionTextItem::show(const Shown& shown) {
    // The first call goes through even if the state equals the default one, as position, editor
    // and chrome have not been set up yet.
    if (!first_ && shown == shown_) return;
    // Qt must hear of a new size while boundingRect() still gives the old one, so this comes
    // before shown_ changes.
    if (first_ || shown.place.rect.size() != shown_.place.rect.size()) prepareGeometryChange();
    first_ = false;
    shown_ = shown;
    followSection();
    // During a drag the stacking value is left alone; setLive() puts back the newest stored one at
    // the end, so a show() in between is not lost.
    if (box_ && !live_) setZValue(shown.place.z);
    followEditor();
    followChrome();
    update();
}

void SectionTextItem::setLive(const std::optional<QRectF>& frame, bool lifted) {
    // Panels have no chrome and are never dragged, and letting go of a box that is not held does
    // nothing.
    if (!chrome_ || (!frame && !live_)) return;
    // Compared and announced before live_ changes, because size() reads live_.
    if (size() != (frame ? frame->size() : shown_.place.rect.size())) prepareGeometryChange();
    live_ = frame;
    if (frame) {
        chrome_->hold(*frame, lifted);
    } else {
        chrome_->letGo(nullptr);
        setZValue(shown_.place.z);
        followSection();
    }
    followEditor();
    followChrome();
    update();
}

void SectionTextItem::followChrome() {
    clip_->setRect(QRectF(QPointF(0, 0), size()));
    if (chrome_) chrome_->show({size(), !shown_.readOnly, shown_.active}, shown_.look);
    followWriteUp();
}

void SectionTextItem::followWriteUp() {
    // The button needs an editable place, a hook and text that is more than white space.
    const bool wanted = !shown_.readOnly && hooks_.writeUp && !shown_.place.text.trimmed().isEmpty();
    if (!wanted) {
        // It may be the button whose press led here: it goes once that is over.
        if (writeUp_) {
            writeUp_->hide();
            writeUp_->deleteLater();
        }
        writeUp_ = nullptr;
        return;
    }
    if (!writeUp_) {
        const QString key = key_;
        writeUp_ = new WriteUpButton([this, key] { hooks_.writeUp(key); }, this);
    }
    const double captionMiddle = SectionPlaces::kPadding + QFontMetricsF(SectionPlaces::labelFont()).height() / 2;
    // Right edge at the padding, centred on the caption's line. It is placed again at each call,
    // so it follows a box being resized.
    writeUp_->place(size().width() - SectionPlaces::kPadding, captionMiddle, contentLook().dark);
}

void SectionTextItem::hoverEnterEvent(QGraphicsSceneHoverEvent*) {
    if (chrome_) chrome_->setOver(true);
}

void SectionTextItem::hoverLeaveEvent(QGraphicsSceneHoverEvent*) {
    if (chrome_) chrome_->setOver(false);
}

// A panel holds its editor whenever it is editable, a box only while typed in.
bool SectionTextItem::wantsEditor() const { return !shown_.readOnly && (shown_.place.panel || shown_.typing); }

QPointF SectionTextItem::wordsAt() const { return QPointF(SectionPlaces::kPadding, SectionWordsRoom::wordsTop()); }

// An editable panel is painted on the board's raised surface and takes the board's look. Elsewhere
// the fill decides, so the ink suits the fill even where that differs from the board's appearance.
CanvasLook SectionTextItem::contentLook() const {
    if (shown_.place.panel && !shown_.readOnly) return shown_.look;
    return CanvasLook::forAppearance(CardSurface(shown_.place.fill).darkContent(shown_.look.dark));
}

void SectionTextItem::followEditor() {
    if (!wantsEditor()) return dropEditor();
    // At least 10 points wide: a box 30 wide would leave only 2 after the padding.
    // SectionWordsRoom::makeRoom uses the same width, so both wrap alike.
    const double width = std::max(10.0, size().width() - 2 * SectionPlaces::kPadding);
    if (!editor_) {
        const QString key = key_;
        editor_ = new SectionTextEditor(
            shown_.place.text, [this, key](const QString& text) { hooks_.write(key, text); },
            [this, key] { hooks_.done(key); }, clip_);
        editor_->setPos(wordsAt());
    }
    editor_->follow(shown_.place.text, contentLook().ink(), width);
}

void SectionTextItem::dropEditor() {
    if (!editor_) return;
    // The editor may be the one whose key ended the writing: it goes once that is over.
    SectionTextEditor* gone = editor_;
    // Cleared first, so that anything led back here by the loss of focus finds no editor to drop
    // twice. The document is disconnected before that too, so no late change is written out.
    editor_ = nullptr;
    gone->document()->disconnect();
    gone->clearFocus();
    gone->hide();
    gone->deleteLater();
}

QString SectionTextItem::shownWords() const {
    if (!shown_.place.text.isEmpty()) return shown_.place.text;
    return shown_.readOnly ? QString() : shown_.place.placeholder;
}

QRectF SectionTextItem::boundingRect() const { return QRectF(QPointF(0, 0), size()); }

QPainterPath SectionTextItem::shape() const {
    QPainterPath path;
    path.addRect(boundingRect());
    return path;
}

void SectionTextItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    QPainter& p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rect(QPointF(0, 0), size());
    const CanvasLook look = contentLook();
    if (shown_.place.panel && !shown_.readOnly) {
        p.setPen(QPen(shown_.look.hairline(), 0.5));
        p.setBrush(shown_.look.raised());
        // Inset by half the pen's width, so the hairline stays inside the bounds: at 200 wide the
        // path runs from 0.25 to 199.75 and the stroke from 0 to 200.
        p.drawRect(rect.adjusted(0.25, 0.25, -0.25, -0.25));
    } else {
        CardSurface(shown_.place.fill).paint(p, rect, shown_.look.dark);
    }
    p.save();
    // Set within save and restore. It cuts the caption and words at the edge of a box too small
    // for them.
    p.setClipRect(rect);
    const QRectF inside = rect.adjusted(SectionPlaces::kPadding, SectionPlaces::kPadding, -SectionPlaces::kPadding,
                                        -SectionPlaces::kPadding);
    p.setPen(look.secondary());
    p.setFont(SectionPlaces::labelFont());
    // The caption stops short of the write-up button beside it.
    const QRectF caption = writeUp_ ? inside.adjusted(0, 0, -writeUp_->boundingRect().width() - 6, 0) : inside;
    p.drawText(caption, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, shown_.place.label.toUpper());
    if (shown_.readOnly) {
        paintReadOnly(p, inside, look);
    } else if (!editor_ || shown_.place.text.isEmpty()) {
        // The prompt shows under an empty editor; a box not typed in shows its words.
        const QString words = editor_ ? shown_.place.placeholder : shownWords();
        p.setPen(shown_.place.text.isEmpty() ? look.dimInk() : look.ink());
        p.setFont(SectionPlaces::wordsFont());
        p.drawText(QRectF(wordsAt(), inside.bottomRight()), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words);
    }
    p.restore();
}

void SectionTextItem::paintReadOnly(QPainter& p, const QRectF& inside, const CanvasLook& look) const {
    const QPointF at = wordsAt() + QPointF(kIndent, 0);
    // The room left after the caption, padding and indent: a place 200 wide gives 200 - 14 - 5 -
    // 14 = 167 points.
    const QSizeF room = QRectF(at, inside.bottomRight()).size();
    if (!shown_.place.bullets) return fitted_->draw(p, SectionPlaces::trimmedWords(shown_.place.text), at, room, look.ink());
    bullets_->draw(p, shown_.place.text, at, room, look.ink());
}

}  // namespace wendle
