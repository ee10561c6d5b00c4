#pragma once
#include <QImage>
#include <QWidget>
#include <functional>

// The product mark: the application-icon bitmap, drawn so that its rounded
// tile is `size` wide, with the bitmap's margin (its shadow) around it. The
// bitmap is made once per process; without one the square stays empty.
// Decorative: nothing to read out.
class VeskarMark : public QWidget {
    Q_OBJECT
public:
    explicit VeskarMark(int size, QWidget* parent = nullptr);
    // The kept 512-pixel bitmap (null when it could not be made).
    static const QImage& bitmap();
    // What makes the bitmap (the icon drawing unless set), and forgetting the
    // kept one so that the next use makes it again: for tests.
    static inline std::function<QImage(int)> maker;
    static void forget();

protected:
    void paintEvent(QPaintEvent*) override;
};
