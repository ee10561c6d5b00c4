#pragma once
#include "VeskarUI/Orb/OrbPlayer.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QTimer;

// The animated orb, `side` points square: frames at the screen's rate while
// it is shown and its window exposed, none while hidden. With `stillFrames`
// set every orb shows one still picture at its still time instead.
class OrbWidget : public QWidget {
    Q_OBJECT
public:
    OrbWidget(OrbMood mood, double side, double stillTime = 4, QWidget* parent = nullptr);

    void setMood(OrbMood mood);
    const OrbPlayer& player() const { return player_; }
    // The picture painted last, and how many frames were drawn.
    const QImage& picture() const { return picture_; }
    int frames() const { return frames_; }
    bool running() const;

    // Draws the next frame now (the timer calls it).
    void tick();

    // Inspection switch: still pictures in place of motion.
    static inline bool stillFrames = false;
    // Seconds on a steady clock; tests set their own.
    static std::function<double()> clock;
    // The desktop asks for less motion (its animations are off).
    static std::function<bool()> reduceMotion;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool exposed() const;
    double side_;
    double stillTime_;
    OrbPlayer player_;
    QImage picture_;
    int frames_ = 0;
    bool appeared_ = false;
    bool awaitingExposure_ = false;  // paused while shown but not yet (or no longer) exposed
    QTimer* timer_;
};
