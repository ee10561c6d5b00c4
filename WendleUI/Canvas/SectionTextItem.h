#pragma once
#include "WendleUI/Canvas/CanvasLook.h"
#include "WendleUI/Canvas/SectionPlaces.h"

#include <QGraphicsItem>
#include <functional>
#include <memory>
#include <optional>

namespace wendle {

class BoxChrome;
class BulletWords;
class FittedWords;
class SectionItem;
class SectionTextEditor;
class WriteUpButton;

// One text place of a section drawn on the canvas. A text panel is a child of
// the section's item; a text box stands on the board beside it, in the free
// cards' stacking order (over the cards below its stacking value, under those
// above), and moves with its section. Editable, a text panel always holds its editor; a text box shows its
// words (or its prompt) and holds an editor only while it is typed in, with
// a blue outline while it is the active box. Read-only, both are the plain
// read-only box: the caption and the words, shrunk to fit, or one bullet a
// line for deliverables and wants.
class SectionTextItem final : public QGraphicsItem {
public:
    struct Hooks {
        std::function<void(const QString& key, const QString& text)> write;
        std::function<void(const QString& key)> done;
        // The box's notes are to be written up; none: no write-up button.
        std::function<void(const QString& key)> writeUp;
    };
    // The place is shown on the first show(). `box`: a text box, not the panel.
    SectionTextItem(const QString& key, Hooks hooks, SectionItem* section, bool box);
    ~SectionTextItem() override;

    struct Shown {
        TextPlace place;
        CanvasLook look;
        bool readOnly = false;
        bool active = false;  // the model's active box
        bool typing = false;  // being typed in
        bool operator==(const Shown&) const = default;
    };
    void show(const Shown& shown);
    const Shown& shown() const { return shown_; }
    const QString& key() const { return key_; }
    // The section the place writes in; none once the section is gone.
    SectionItem* section() const { return section_; }
    bool box() const { return box_; }
    // A box goes where its section stands now.
    void followSection();
    // Present while the place can be typed in.
    SectionTextEditor* editor() const { return editor_; }
    // The words shown in place of an editor: the text, else the prompt (editable only).
    QString shownWords() const;
    // The place's rectangle in scene coordinates.
    QRectF sceneFrame() const { return mapRectToScene(QRectF(QPointF(0, 0), size())); }
    // A box's outline, handles and lift (none for a panel).
    BoxChrome* chrome() const { return chrome_; }
    // "Write it up" in the caption row: present while the place is editable and holds notes.
    WriteUpButton* writeUpButton() const { return writeUp_; }
    // While the box is dragged: shown at this frame (scene points) above
    // everything, its words wrapped to its width, lifted while moved; none:
    // back at its place.
    void setLive(const std::optional<QRectF>& frame, bool lifted);
    // The size shown: the live one during a drag.
    QSizeF size() const { return live_ ? live_->size() : shown_.place.rect.size(); }

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;

private:
    void followChrome();
    void followWriteUp();
    bool wantsEditor() const;
    void followEditor();
    void dropEditor();
    // The look of the words on this place's fill.
    CanvasLook contentLook() const;
    QPointF wordsAt() const;
    void paintReadOnly(QPainter& p, const QRectF& inside, const CanvasLook& look) const;

    QString key_;
    Hooks hooks_;
    SectionItem* section_;
    bool box_;
    friend class SectionItem;
    Shown shown_;
    bool first_ = true;
    SectionTextEditor* editor_ = nullptr;
    // The editor's words are cut at the place's edge.
    QGraphicsRectItem* clip_ = nullptr;
    BoxChrome* chrome_ = nullptr;
    WriteUpButton* writeUp_ = nullptr;
    std::optional<QRectF> live_;
    // The read-only words as last laid out.
    std::unique_ptr<FittedWords> fitted_;
    std::unique_ptr<BulletWords> bullets_;
};

}  // namespace wendle
