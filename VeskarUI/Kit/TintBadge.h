#pragma once
#include <QColor>
#include <QLabel>

// A short word in one colour on a capsule of the same colour, faint: the
// colour is its own, whatever palette the label inherits. Plain text always.
class TintBadge : public QLabel {
    Q_OBJECT
public:
    TintBadge(const QString& text, const QColor& tint, const QFont& font, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor tint_;
};
