#pragma once
#include <QAbstractButton>

namespace wendle {

// One choice chip: its title in a capsule 26 high with 10 either side, filled
// and outlined in the accent when it is on. Clickable over the whole capsule,
// reachable by Tab, picked with Space; it never turns itself off or on: the
// row's owner says which chip is on.
class FlowChip : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kHeight = 26;
    static constexpr int kPadding = 10;

    FlowChip(const QString& title, int value, QWidget* parent = nullptr);
    int value() const { return value_; }
    bool isOn() const { return on_; }
    void setOn(bool on);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int value_;
    bool on_ = false;
};

}  // namespace wendle
