#pragma once
#include <QAbstractButton>

// A compact capsule button, 26 px high: white on the system blue when
// primary, plain text on a faint fill otherwise. Its title is a button title,
// where "&&" stands for one "&" (a name goes in through Texts::titleText).
class SmallButton : public QAbstractButton {
    Q_OBJECT
public:
    SmallButton(const QString& title, bool primary, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool primary_;
};
