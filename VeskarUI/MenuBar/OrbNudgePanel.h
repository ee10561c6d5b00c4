#pragma once
#include "VeskarUI/MenuBar/NudgeMotion.h"
#include "VeskarUI/MenuBar/NudgePrompt.h"
#include "VeskarUI/Orb/OrbPlayer.h"

#include <QImage>
#include <QWidget>
#include <functional>

class QTimer;

// The new-downloads nudge: a small orb that drops out of the top of the
// screen under the pointer, at its right edge, bobs, and waits to be clicked.
// A frameless, translucent window on top of the others, on every desktop,
// that never takes the keyboard focus from the window the user works in. To
// assistive programs it is a button named by its label; Space and Return
// press it while it has the focus. It is made once and put away, never
// destroyed, between appearances.
class OrbNudgePanel : public QWidget {
    Q_OBJECT
public:
    enum class Phase { away, floating, leaving, opening };

    explicit OrbNudgePanel(NudgePrompt prompt, QWidget* parent = nullptr);

    // Drops the nudge in, unless it floats already; cancels a pending put-away.
    void showNudge();
    // Puts a floating nudge away: flying up, or swelling when `opened`; the
    // window goes 0.04 s after the motion ends.
    void hideNudge(bool opened);

    Phase phase() const { return phase_; }
    bool hovered() const { return hovered_; }
    // "<title>. Click to move it (them) to a project."
    QString label() const;
    // The motion's state now.
    NudgeMotion::Pose pose() const;

    // The orb's button pressed (a click on the orb, Space or Return, a screen
    // reader's press): accepts the prompt while the nudge floats.
    void press();

    // The pointer came onto or left the orb; reported to the prompt while the nudge floats.
    void setHovered(bool hovered);
    // The once-a-second look while hovered: a pointer that left the orb
    // without a leave report clears the hover.
    void checkPointer();

    // Seconds on a steady clock (the orb's by default); tests set their own.
    std::function<double()> clock;
    // Where the pointer is, in screen coordinates.
    std::function<QPoint()> pointer;

    QTimer& awayTimer() { return *away_; }
    QTimer& pointerTimer() { return *pointerCheck_; }
    // Advances the motion and the orb (the frame timer calls it).
    void tick();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void putAway();
    void onEveryDesktop();

    NudgePrompt prompt_;
    OrbPlayer orb_;
    QImage picture_;
    Phase phase_ = Phase::away;
    bool hovered_ = false;
    double shownAt_ = 0;
    double hiddenAt_ = 0;
    NudgeMotion::Pose leftFrom_;
    QTimer* frames_;
    QTimer* away_;
    QTimer* pointerCheck_;
};
