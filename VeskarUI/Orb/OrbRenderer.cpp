/*
 * Chooses between OpenGL and the processor for each frame and holds the bead arrays both draw
 * from. draw() tries OpenGL first and falls back to drawOnProcessor(), which shades each bead,
 * sorts the visible ones by depth and paints them as discs. path() decides about OpenGL once on
 * the GUI thread, and dropGL() undoes that when the application object goes. The bead arrays are
 * guarded by a lock and never change after they are built, so warmUp() can prepare them on another
 * thread.
 */
#include "VeskarUI/Orb/OrbRenderer.h"

#include "VeskarUI/Orb/OrbGL.h"
#include "VeskarUI/Orb/OrbNoise.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

using OrbNoise::Vec3;

namespace {

float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

// The frame's values every bead shares.
struct FrameConstants {
    OrbNoise::Moment moment;
    float cosA, sinA, cosB, sinB;
    Vec3 light;
};

FrameConstants constants(const OrbRenderer::Uniforms& u) {
    // The light is fixed to the viewer: it is compared with normals already turned, so the lit
    // side stays put while the orb rotates.
    return {OrbNoise::moment(u.time, u.amp), std::cos(u.angle), std::sin(u.angle), std::cos(u.tilt),
            std::sin(u.tilt), OrbNoise::normalize({0.55f, 0.6f, 0.58f})};
}

// First about the vertical axis by the angle, then about the horizontal one by the tilt.
Vec3 turn(Vec3 p, const FrameConstants& k) {
    const Vec3 q{p.x * k.cosA + p.z * k.sinA, p.y, -p.x * k.sinA + p.z * k.cosA};
    return {q.x, q.y * k.cosB - q.z * k.sinB, q.y * k.sinB + q.z * k.cosB};
}

Vec3 mix(Vec3 a, Vec3 b, float t) { return a * (1 - t) + b * t; }

// One bead after the vertex stage: where, how big, which colour, how deep.
struct Point {
    float x, y;  // pixels of the drawing buffer
    float size;  // pixels
    float depth;
    Vec3 colour;
};

// Displaces one bead along its direction, finds the surface normal there, turns both towards the
// viewer and projects the bead onto a square buffer `pixels` wide. Gives nothing for a bead that
// faces away.
std::optional<Point> shade(const OrbRenderer::Bead& bead, const OrbRenderer::Uniforms& u, const FrameConstants& k,
                           float pixels) {
    const Vec3 d{bead.dir[0], bead.dir[1], bead.dir[2]};
    const float f0 = OrbNoise::field(d, k.moment);
    Vec3 p = d * (1 + f0);
    // Near the poles the y axis is almost parallel to `d` and their cross product almost vanishes,
    // so the x axis takes its place.
    const Vec3 up = std::fabs(d.y) < 0.99f ? Vec3{0, 1, 0} : Vec3{1, 0, 0};
    const Vec3 t1 = OrbNoise::normalize(OrbNoise::cross(up, d));
    const Vec3 t2 = OrbNoise::cross(d, t1);
    const float e = 0.02f;
    const Vec3 d1 = OrbNoise::normalize(d + t1 * e);
    const Vec3 d2 = OrbNoise::normalize(d + t2 * e);
    const Vec3 p1 = d1 * (1 + OrbNoise::field(d1, k.moment));
    const Vec3 p2 = d2 * (1 + OrbNoise::field(d2, k.moment));
    // The normal comes from the displaced surface itself: two neighbours 0.02 away along the
    // tangents are displaced too, and the cross product of the edges to them stands upright on it.
    Vec3 n = OrbNoise::normalize(OrbNoise::cross(p1 - p, p2 - p));
    if (OrbNoise::dot(n, d) < 0) n = n * -1.0f;
    auto fract = [](float x) { return x - std::floor(x); };
    // Taking the fraction after multiplying gives new values from -0.5 to 0.5 out of the same
    // three randoms, so the scatter does not simply follow a bead's size and brightness.
    const Vec3 scatter{fract(7.137f * bead.rnd[0]) - 0.5f, fract(7.137f * bead.rnd[1]) - 0.5f,
                       fract(7.137f * bead.rnd[2]) - 0.5f};
    // Beads scatter more where the surface has moved: at f0 = -0.25 the factor is 4.
    p = p + scatter * (u.jit * (1 + 12 * std::fabs(f0)));
    const Vec3 v = turn(p, k);
    const Vec3 nv = turn(n, k);
    // Positive z points at the viewer: a bead at z = 1 is enlarged by about 1.18, one at z = -1
    // shrunk to about 0.87.
    const float persp = 1 / (1 - 0.15f * v.z);
    const float facing = smoothstep(-0.3f, 0.05f, nv.z);
    // Beads shrink as they turn away at the rim and are dropped once nearly gone, so the far side
    // does not show through.
    if (facing < 0.01f) return std::nullopt;
    const float cx = v.x * u.scale * persp;
    const float cy = v.y * u.scale * persp;
    Point out;
    out.x = (cx + 1) / 2 * pixels;
    // Image rows run downwards, so y is flipped.
    out.y = (1 - cy) / 2 * pixels;
    // Smaller is nearer: z = 1 gives 0.2 and z = -1 gives 0.8.
    out.depth = 0.5f - 0.3f * v.z;
    out.size = std::max(u.px * (0.75f + 0.5f * bead.rnd[0]) * persp * facing, 1.0f);
    // The offset lets the light reach slightly past the edge of the lit half.
    const float diffuse = std::max((OrbNoise::dot(nv, k.light) + 0.08f) / 1.08f, 0.0f);
    const float rimBase = 1 - std::clamp(nv.z, 0.0f, 1.0f);
    const float rim = rimBase * rimBase * rimBase;
    const float lum = (0.07f + 0.92f * diffuse + 0.14f * rim * diffuse) * (0.82f + 0.36f * bead.rnd[2]) * u.exposure;
    const Vec3 tint{u.rgb[0], u.rgb[1], u.rgb[2]};
    // The cubed term adds white only at high brightness, so highlights pale while dim beads keep
    // the full tint.
    const Vec3 darkColour = mix(Vec3{lum, lum, lum},
                                tint * (lum * 1.35f) + Vec3{1, 1, 1} * (0.35f * lum * lum * lum), u.tint);
    // On a light background brightness is squeezed into 0.07 to 0.84, so that beads do not fade
    // into white.
    const float lumL = 0.07f + 0.7f * std::min(lum, 1.1f);
    const Vec3 lightColour = mix(Vec3{lumL, lumL, lumL}, tint * (0.25f + 0.75f * lumL), 0.85f * u.tint);
    out.colour = mix(lightColour, darkColour, u.dark);
    return out;
}

// A round point, a touch darker towards its edge, written over what is there.
void splat(QImage& image, const Point& pt) {
    const float radius = pt.size / 2;
    // The box is clipped to the image, so discs that overlap the border write nothing outside it.
    const int x0 = std::max(0, int(std::floor(pt.x - radius)));
    const int x1 = std::min(image.width() - 1, int(std::ceil(pt.x + radius)));
    const int y0 = std::max(0, int(std::floor(pt.y - radius)));
    const int y1 = std::min(image.height() - 1, int(std::ceil(pt.y + radius)));
    for (int y = y0; y <= y1; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = x0; x <= x1; ++x) {
            const float dx = (x + 0.5f - pt.x) / pt.size;
            const float dy = (y + 0.5f - pt.y) / pt.size;
            // Offsets are in units of the point's size, so r is 0 at the centre and 1 on the edge,
            // where the colour has dropped to 65 %.
            const float r = 4 * (dx * dx + dy * dy);
            if (r > 1) continue;
            const float k = 1 - 0.35f * r;
            auto channel = [k](float c) { return int(std::lround(std::clamp(c * k, 0.0f, 1.0f) * 255)); };
            line[x] = qRgba(channel(pt.colour.x), channel(pt.colour.y), channel(pt.colour.z), 255);
        }
    }
}

}  // namespace

OrbRenderer& OrbRenderer::shared() {
    static OrbRenderer renderer;
    return renderer;
}

namespace {
// The OpenGL side of a renderer that outlives the application object: the
// platform it was made on is gone, so it is left as it is.
OrbGL* leftAtExit = nullptr;
}  // namespace

OrbRenderer::~OrbRenderer() {
    // Released rather than deleted, because freeing it would call into a platform that no longer
    // exists.
    if (gl_) leftAtExit = gl_.release();
}

// The context and its surface go before the platform does.
void OrbRenderer::dropGL() {
    OrbRenderer& r = shared();
    r.gl_.reset();
    // Unsettled again, so a later application object in the same process can get a context of its
    // own.
    r.pathSettled_ = false;
}

OrbRenderer::Path OrbRenderer::path() {
    const QCoreApplication* app = QCoreApplication::instance();
    // A plain QCoreApplication has no platform to make a context on, so it counts as having no GUI
    // thread.
    const bool guiThread = app && QThread::currentThread() == app->thread() && qobject_cast<const QGuiApplication*>(app);
    if (!pathSettled_ && guiThread) {
        // Set before the attempt, so a failure is final and is not repeated each frame.
        pathSettled_ = true;
        gl_ = OrbGL::make();
        if (gl_) qAddPostRoutine(&OrbRenderer::dropGL);
    }
    // Other threads get the processor even when a context exists, since it can be used only on its
    // own thread.
    return gl_ && guiThread ? Path::gl : Path::processor;
}

OrbGL* OrbRenderer::gl() { return path() == Path::gl ? gl_.get() : nullptr; }

// Spreads the beads along a golden-angle spiral and jitters each one to hide the pattern. A count
// of zero or less gives an empty array.
std::vector<OrbRenderer::Bead> OrbRenderer::makeBeads(int count) {
    std::vector<Bead> beads(size_t(std::max(count, 0)));
    uint64_t state = 12345;
    auto draw = [&state] {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The top 24 bits fit a float exactly, so the result stays below 1; the multiplication is
        // meant to wrap at 64 bits.
        return float(state >> 40) / 16777216.0f;
    };
    const float n = float(count);
    // Three quarters of the mean spacing between beads on a unit sphere: about 0.027 for 10,000.
    const float w = 0.75f * std::sqrt(12.56637f / n);
    for (int i = 0; i < count; ++i) {
        float u[7];
        // Seven draws for every bead, in a fixed order: changing their number or order would
        // change every orb.
        for (float& x : u) x = draw();
        // Each bead gets its own slice of height 2/n. Slices of equal height have equal area on a
        // sphere, so the beads cover it evenly.
        const float y = 1 - 2 * (float(i) + u[0]) / n;
        const float rho = std::sqrt(std::max(0.0f, 1 - y * y));
        const float theta = 2.399963f * float(i);
        const Vec3 p = Vec3{rho * std::cos(theta), y, rho * std::sin(theta)} +
                       Vec3{u[1] - 0.5f, u[2] - 0.5f, u[3] - 0.5f} * w;
        const float len = std::max(std::sqrt(OrbNoise::dot(p, p)), 0.000001f);
        Bead& b = beads[size_t(i)];
        b.dir[0] = p.x / len;
        b.dir[1] = p.y / len;
        b.dir[2] = p.z / len;
        b.rnd[0] = u[4];
        b.rnd[1] = u[5];
        b.rnd[2] = u[6];
    }
    return beads;
}

OrbRenderer::Beads OrbRenderer::beads(int count) {
    // Held while building, so a second thread asking for the same count waits for the array
    // instead of making its own.
    std::lock_guard hold(lock_);
    auto& slot = buffers_[count];
    if (!slot) slot = std::make_shared<const std::vector<Bead>>(makeBeads(count));
    return slot;
}

void OrbRenderer::draw(QImage& target, const Uniforms& u, int count) {
    if (path() == Path::gl && gl_->draw(target, u, beads(count))) return;
    drawOnProcessor(target, u, count);
}

void OrbRenderer::drawOnProcessor(QImage& target, const Uniforms& u, int count) {
    target.fill(Qt::transparent);
    // The image is already cleared here, so one that is not square comes back empty.
    if (target.isNull() || target.width() != target.height()) return;
    const Beads all = beads(count);
    // Drawn at twice the size, then scaled down: four samples a pixel.
    const int big = target.width() * 2;
    QImage buffer(big, big, QImage::Format_ARGB32_Premultiplied);
    buffer.fill(Qt::transparent);
    Uniforms twice = u;
    // Point size is in pixels and must double with the buffer; `scale` is relative to the buffer
    // and stays.
    twice.px = u.px * 2;
    const FrameConstants k = constants(twice);
    std::vector<Point> points;
    points.reserve(all->size());
    for (const Bead& bead : *all) {
        if (const std::optional<Point> p = shade(bead, twice, k, float(big))) points.push_back(*p);
    }
    // The nearest bead wins: draw from the back.
    std::sort(points.begin(), points.end(), [](const Point& a, const Point& b) { return a.depth > b.depth; });
    for (const Point& p : points) splat(buffer, p);
    // The new image has a device pixel ratio of 1, which is why still() sets the ratio only after
    // draw().
    target = buffer.scaled(target.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                 .convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

QImage OrbRenderer::still(OrbMood mood, bool dark, double side, double scale, double time) {
    const int pixels = int(side * scale);
    if (pixels < 1) return {};
    const OrbParams params = orbParams(mood, dark);
    Uniforms u;
    // Starts from 3, like OrbPlayer's clock. At `time` 2 the checking mood, with speed 1, gives 5.
    u.time = float(params.speed * time + 3);
    u.amp = params.amp;
    u.scale = 0.8f;
    u.px = float(0.8 * scale);
    u.exposure = params.exposure;
    u.tint = params.tint;
    u.dark = dark ? 1 : 0;
    u.angle = float(0.12 * time);
    for (int i = 0; i < 3; ++i) u.rgb[i] = params.rgb[size_t(i)];
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    draw(image, u, orbBeadCount(side));
    image.setDevicePixelRatio(scale);
    return image;
}

void OrbRenderer::warmUp(const std::vector<double>& sides) {
    // Calling shared() before the pool exists also sets the order at exit: the pool goes first and
    // waits for its task while the renderer still lives.
    shared().path();
    static QThreadPool pool;  // the orb's own, at low priority
    pool.setMaxThreadCount(1);
    pool.setThreadPriority(QThread::LowPriority);
    // `sides` is copied, because the caller's vector may be gone when the task runs.
    pool.start([sides] {
        for (const double side : sides) shared().beads(orbBeadCount(side));
    });
}
