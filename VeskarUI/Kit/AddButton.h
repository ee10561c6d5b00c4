#pragma once
#include <QAbstractButton>

// "+ <text>" on a dashed blue capsule, 26 px high: adds an entry to the list
// it sits under.
class AddButton : public QAbstractButton {
    Q_OBJECT
public:
    explicit AddButton(const QString& text, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;
};
