#pragma once
#include <QGraphicsTextItem>
#include <functional>

namespace wendle {

// The plain-text editor of a section's text panel or text box: every change
// is written through at once (the model folds a run of typing into one undo
// step); Escape ends the writing. Return starts a new line.
class SectionTextEditor final : public QGraphicsTextItem {
public:
    SectionTextEditor(const QString& text, std::function<void(const QString&)> write, std::function<void()> done,
                      QGraphicsItem* parent);
    // Shows the stored text when it differs, keeping the caret where it was.
    void follow(const QString& text, const QColor& ink, double width);
    // The keyboard, the caret at the scene point when it falls on the text, else at the end.
    void takeKeyboard(const std::optional<QPointF>& scenePoint);

    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool following_ = false;
    std::function<void(const QString&)> write_;
    std::function<void()> done_;
};

}  // namespace wendle
