#pragma once
#include <QAbstractButton>

// A small symbol button of a folder row, 24 × 24, in the secondary colour. A
// disabled one is not drawn at all but keeps its place, so nothing beside it
// moves. Its tooltip and spoken name are its help text.
class IconButton : public QAbstractButton {
    Q_OBJECT
public:
    IconButton(const QString& symbol, const QString& help, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {24, 24}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString symbol_;
};
