#pragma once
#include "VeskarCore/Media/Check1Result.h"

#include <QWidget>
#include <variant>

class QTimer;

// Small drawn pieces: the status dot, the header's ring, the mini switch, the
// spinner and the wordmark. Arcs start at twelve o'clock and grow clockwise.

// A 7 × 7 dot: green, red, or the secondary colour at 45 % for grey.
class StatusDot : public QWidget {
    Q_OBJECT
public:
    explicit StatusDot(Status status, QWidget* parent = nullptr);
    void setStatus(Status status);
    Status status() const { return status_; }
    static QColor colour(Status status, const QPalette& palette);
    static QString spoken(Status status);
    static constexpr int side = 7;
    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Status status_;
};

// An indeterminate spinner: small (ring) or mini (sidebar row).
class Spinner : public QWidget {
    Q_OBJECT
public:
    explicit Spinner(int side, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {side_, side_}; }
    // Paints one frame of a spinner of the given side at the angle of this moment.
    static void paint(QPainter& p, const QRectF& box, const QPalette& palette, int angle);
    static int angleNow();

protected:
    void paintEvent(QPaintEvent*) override;

private:
    int side_;
    QTimer* timer_;
};

// The ring at the left of a status header, 52 × 52.
class HeaderRing : public QWidget {
    Q_OBJECT
public:
    struct ToCopy {
        int64_t remaining = 0;
        double onDrive = 0;
    };
    struct Full {
        int percent = 0;
    };
    struct Waiting {
        bool busy = false;
    };
    struct Safe {};
    struct Remembered {};
    struct OnlyOnComputer {};
    struct Empty {};
    using Kind = std::variant<ToCopy, Full, Waiting, Safe, Remembered, OnlyOnComputer, Empty>;

    explicit HeaderRing(Kind kind = Empty{}, QWidget* parent = nullptr);
    void setKind(const Kind& kind);
    const Kind& kind() const { return kind_; }
    // The ring's spoken label.
    static QString spoken(const Kind& kind);
    QSize sizeHint() const override { return {52, 52}; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    Kind kind_;
    Spinner* spinner_;
};

// A 22 × 13 switch picture: a green or grey capsule with a white knob.
class MiniSwitch : public QWidget {
    Q_OBJECT
public:
    explicit MiniSwitch(bool on, QWidget* parent = nullptr);
    void setOn(bool on);
    bool isOn() const { return on_; }
    QSize sizeHint() const override { return {22, 13}; }
    static void paint(QPainter& p, const QRectF& box, bool on, const QPalette& palette);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    bool on_;
};

// The word "veskar" in heavy type with a green dot on its baseline.
class Wordmark : public QWidget {
    Q_OBJECT
public:
    explicit Wordmark(double size, QWidget* parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    double size_;
};
