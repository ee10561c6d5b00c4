#pragma once
#include <QCheckBox>

// A switch: the mini switch picture followed by its text. It is a check box
// underneath, so Tab reaches it, Space flips it and assistive tools read it as
// one; a click anywhere on it flips it.
class KitSwitch : public QCheckBox {
    Q_OBJECT
public:
    explicit KitSwitch(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
    bool hitButton(const QPoint& pos) const override;

private:
    static constexpr int switchWidth = 22;
    static constexpr int switchHeight = 13;
    static constexpr int gap = 6;
};
