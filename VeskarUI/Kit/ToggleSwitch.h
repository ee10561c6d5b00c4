#pragma once
#include <QAbstractButton>

// A switch: a green (on) or grey (off) capsule with a white knob, 38 × 22.
// A click or Space flips it; `toggled` reports the new state, and the page
// sets it back from the model.
class ToggleSwitch : public QAbstractButton {
    Q_OBJECT
public:
    explicit ToggleSwitch(const QString& spokenName, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {38, 22}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};
