#pragma once
#include <QComboBox>

// A pop-up menu held to a width: a choice longer than the menu ends in "…"
// rather than being clipped mid-letter, and is given whole as the menu's tip
// while it is cut.
class ElidingComboBox : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    // The choice as drawn at the menu's width.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent*) override;
};
