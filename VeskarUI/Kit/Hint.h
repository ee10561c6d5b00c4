#pragma once
#include <QLabel>

// A one-line side note at 11.5 px: blue for a part that changes per project,
// secondary otherwise. Plain text; a longer text ends in "…".
class Hint : public QLabel {
    Q_OBJECT
public:
    Hint(const QString& text, bool blue, QWidget* parent = nullptr);
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;
};
