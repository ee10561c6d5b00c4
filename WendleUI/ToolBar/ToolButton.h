#pragma once
#include <QAbstractButton>
#include <QMimeData>
#include <QPixmap>
#include <memory>

namespace wendle {

// One item of the add bar: a symbol on a small raised face with the name
// below it. A click is a click; a press that moves 4 points drags the tool
// out as the text "veskar-wendle-tool:" and its tag, under a ghost of it. A
// checkable item (Line, Presets) lights its face while checked.
class ToolButton final : public QAbstractButton {
    Q_OBJECT
public:
    // The text a dragged tool travels as: this prefix and the tag.
    static inline const QString kPayloadPrefix = QStringLiteral("veskar-wendle-tool:");

    // No tag: the item is not dragged (Presets, Trash).
    ToolButton(const QString& symbol, const QString& name, const QString& tag, const QString& help,
               QWidget* parent = nullptr);
    const QString& tag() const { return tag_; }
    void setSymbol(const QString& symbol);
    void setName(const QString& name);
    // The payload a drag of this item carries.
    std::unique_ptr<QMimeData> payload() const;
    // The chip that follows the pointer: the symbol and name on the surface, blue-edged.
    QPixmap ghost() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString symbol_, name_, tag_;
    QPointF pressAt_;
    bool dragging_ = false;
};

}  // namespace wendle
