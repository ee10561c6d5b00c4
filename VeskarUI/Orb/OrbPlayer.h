#pragma once
#include "VeskarUI/Orb/OrbMood.h"
#include "VeskarUI/Orb/OrbRenderer.h"

// The orb's motion from frame to frame, on times in seconds the caller gives:
// the parameters glide towards the mood's (63 % of the way in 0.625 s), the
// clock and the turn advance (a quarter as fast when the desktop turns
// animations off), each appearance fades up over 0.65 s and eases the surface
// into motion over 1.6 s. A pause of more than a second starts it anew.
class OrbPlayer {
public:
    OrbPlayer(OrbMood mood, double side);

    OrbMood mood() const { return mood_; }
    void setMood(OrbMood mood) { mood_ = mood; }
    int beads() const { return beads_; }
    const OrbParams& current() const { return cur_; }
    bool paused() const { return paused_; }
    double born() const { return born_; }

    // The orb (re)appears: starts still and dim.
    void appear(double now, bool dark);
    void pause(double now);
    void resume(double now);
    // The next frame's uniforms. `pixelRatio`: device pixels a point.
    OrbRenderer::Uniforms frame(double now, bool dark, bool reduceMotion, double pixelRatio);
    // The next frame drawn, `side` points at `pixelRatio`.
    QImage picture(double now, bool dark, bool reduceMotion, double side, double pixelRatio);

private:
    OrbMood mood_;
    int beads_;
    OrbParams cur_;
    double clock_ = 3.0;
    double angle_ = 0;
    double last_ = 0;
    double born_ = 0;
    double hiddenAt_ = 0;
    bool paused_ = true;
};
