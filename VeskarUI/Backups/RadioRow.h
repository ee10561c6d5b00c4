#pragma once
#include <QAbstractButton>
#include <functional>

// A radio-button row: an open circle, or a filled one while the row is the
// chosen one, then any content; the whole row takes the click. The row never
// chooses itself: a click runs `pick`, and the caller sets `on` from its own
// state. Rows with the same parent widget form one group: the arrow keys move
// between them and pick the row they reach. A screen reader meets a radio
// button named by `name`, with its state.
class RadioRow : public QAbstractButton {
    Q_OBJECT
public:
    RadioRow(const QString& name, QWidget* label, std::function<void()> pick, QWidget* parent = nullptr);
    void setOn(bool on);
    bool on() const { return isChecked(); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // As its content: a layout asks a row with a layout through that layout,
    // so a row whose label does not wrap is sized by its hint.
    bool hasHeightForWidth() const override { return layout()->hasHeightForWidth(); }
    int heightForWidth(int width) const override;

    static constexpr int circle = 13;
    static constexpr int gap = 7;

protected:
    void paintEvent(QPaintEvent*) override;
    void nextCheckState() override {}
};
