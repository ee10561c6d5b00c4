#pragma once
#include "VeskarUI/Orb/OrbMood.h"

#include <QImage>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class OrbGL;

// Draws the orb: thousands of beads on a unit sphere whose surface the noise
// field pushes in and out, turned, lit from the upper right and painted as
// small round points, the nearest in front. Frames are drawn through OpenGL
// (`OrbGL`) where a context can be had, else on the processor into an image
// (at twice the pixel size, then scaled down: four samples a pixel). One
// renderer per process; its bead arrays are built once per count and shared
// by every orb of that size.
class OrbRenderer {
public:
    enum class Path { gl, processor };

    // One bead: its direction on the sphere and three random values in [0, 1)
    // (x: point size, z: brightness, all three: where it scatters).
    struct Bead {
        float dir[3];
        float rnd[3];
    };
    using Beads = std::shared_ptr<const std::vector<Bead>>;

    // What one frame is drawn with.
    struct Uniforms {
        float time = 3;        // noise clock
        float amp = 0;         // surface motion
        float scale = 0.8f;    // sphere radius in clip units
        float px = 1.6f;       // base point size in pixels
        float exposure = 1;
        float tint = 0;
        float dark = 0;        // 1 for the dark look
        float angle = 0;       // turn about the vertical axis
        float tilt = 0.3f;     // tilt about the horizontal axis
        float jit = 0.006f;    // scatter off the surface
        float rgb[3] = {1, 1, 1};
    };

    static OrbRenderer& shared();
    // Always true: where OpenGL is refused the processor draws the orb.
    static bool available() { return true; }
    ~OrbRenderer();

    // How frames are drawn, settled on the first call from the GUI thread
    // (other threads get the processor until then).
    Path path();
    // The OpenGL side, when that is the path.
    OrbGL* gl();

    // The bead array of `count` beads, built on first request under the lock
    // (two threads asking at once get the same array). The same on every run.
    Beads beads(int count);
    static std::vector<Bead> makeBeads(int count);

    // Draws `count` beads with `u` into `target` (square, premultiplied ARGB),
    // which is cleared first: through OpenGL on that path and the GUI thread,
    // else (or when the graphics work fails) on the processor.
    void draw(QImage& target, const Uniforms& u, int count);
    void drawOnProcessor(QImage& target, const Uniforms& u, int count);
    // One still frame of `side` points at `scale` pixels a point, with the
    // mood's full motion and brightness at `time` seconds.
    QImage still(OrbMood mood, bool dark, double side, double scale, double time);

    // Builds the bead arrays of orbs of these sides in the background; on the
    // GUI thread it settles the path first.
    static void warmUp(const std::vector<double>& sides);

private:
    static void dropGL();
    std::mutex lock_;
    std::map<int, Beads> buffers_;
    bool pathSettled_ = false;
    std::unique_ptr<OrbGL> gl_;
};
