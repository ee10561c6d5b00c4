#pragma once
#include <QWidget>

// A column of one fixed width whose wish for its height is what its wrapped
// lines take at that width. A window fixed to its content's hint (a popover)
// would otherwise be as tall as the texts' guesses at some other width, and a
// wrapped text would be squeezed or run under what follows it.
class WrappingColumn : public QWidget {
    Q_OBJECT
public:
    WrappingColumn(int width, QWidget* parent = nullptr);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // A text inside wrapped anew: the height wished for changes with it.
    bool event(QEvent* event) override;
};
