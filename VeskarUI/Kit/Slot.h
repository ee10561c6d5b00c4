#pragma once
#include <QLabel>

// A part of a folder name filled in per project: blue text on a pale,
// dashed-edged chip, on one line at its own width.
class Slot : public QLabel {
    Q_OBJECT
public:
    Slot(const QString& text, double size, QWidget* parent = nullptr);
    // The side padding at a text size: 0.45 of the size, at least 5.
    static double sidePadding(double size);

protected:
    void paintEvent(QPaintEvent*) override;
};
