#pragma once
#include <QAbstractButton>

class QHBoxLayout;

namespace wendle {

// A settings row that leads to another page: the caller fills its row with
// labels; the whole row is the click target and ends in a chevron.
class PageRow : public QAbstractButton {
    Q_OBJECT
public:
    PageRow(const QString& name, int spacing, QWidget* parent = nullptr);
    // Adds a piece before the chevron; it takes no clicks of its own.
    void add(QWidget* piece, int stretch = 0);
    void addStretch(int minimum);
    QSize sizeHint() const override;

protected:
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent*) override;

private:
    // In the faint ink of the appearance in force.
    void tintChevron();
    void hoverToo();

    QHBoxLayout* row_;
    QWidget* chevron_ = nullptr;
    // The focus was brought by the keyboard: only then is its frame drawn.
    bool byKeyboard_ = false;
};

}  // namespace wendle
