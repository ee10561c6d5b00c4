#pragma once
#include "WendleUI/Canvas/CardFace.h"

#include <QGraphicsTextItem>
#include <functional>

namespace wendle {

// One card field typed in on the board while its card is edited: plain text
// in the field's font and colour over the field's place on the face, every
// change written through at once. Return ends the editing, as does Escape;
// Tab and Shift+Tab, given where to, take the keyboard to another field.
// A field of one line turns line breaks into spaces; one of many lines keeps
// those of its text (a shot's description written on several lines).
class FieldEditor final : public QGraphicsTextItem {
public:
    enum class Lines { one, many };
    FieldEditor(const FacePiece& piece, const QString& value, std::function<void(const QString&)> write,
                std::function<void()> done, Lines lines = Lines::one);
    const QString& field() const { return field_; }
    // Tab (true) and Shift+Tab (false) call this instead of typing a tab.
    void setTabbed(std::function<void(bool next)> tabbed) { tabbed_ = std::move(tabbed); }
    int row() const { return row_; }
    // Follows the face: its place, width, font and colour; the text only when it differs.
    void follow(const FacePiece& piece, QPointF cardAt, const QString& value, const QColor& colour);
    // The words shown, in their own colour, while nothing is typed.
    void setPrompt(const QString& words, const QColor& colour);

    // The text alone (or the prompt of an empty field): no dashed frame while it has the keyboard.
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool sceneEvent(QEvent* event) override;

private:
    QString field_;
    QString prompt_;
    QColor promptColour_;
    int row_;
    bool writing_ = false;
    std::function<void(const QString&)> write_;
    std::function<void()> done_;
    std::function<void(bool next)> tabbed_;
};

}  // namespace wendle
