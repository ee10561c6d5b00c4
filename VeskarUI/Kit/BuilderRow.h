#pragma once
#include <QWidget>

class QHBoxLayout;

// One row of an editable folder tree: an indent of 18 px per level, the
// content, and the row's actions at the end. The actions are drawn only while
// the pointer is over the row or one of them has the keyboard focus, but keep
// their room, their clicks and the keyboard focus, so nothing moves when they show.
class BuilderRow : public QWidget {
    Q_OBJECT
public:
    BuilderRow(int depth, QWidget* content, QWidget* parent = nullptr);
    ~BuilderRow() override;
    void addAction(QWidget* action);
    bool hovered() const { return hover_; }
    QWidget* content() const { return content_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    void setHover(bool hover);
    void showActions();

    QWidget* content_;
    QWidget* actions_;
    QHBoxLayout* actionRow_;
    bool hover_ = false;
    bool actionFocused_ = false;
    QMetaObject::Connection focusWatch_;  // ended before the row's widgets go, which moves the focus
};
