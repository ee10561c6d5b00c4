#pragma once
#include <QAbstractButton>

// A button drawn as a link: its text in the system blue, no surface; the
// whole text is the click target. Laid out narrower than its text (a minimum
// width set below it), it ends in an ellipsis. Its text is a button title,
// where "&&" stands for one "&" (a name goes in through Texts::titleText).
class LinkButton : public QAbstractButton {
    Q_OBJECT
public:
    LinkButton(const QString& text, double px, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};
