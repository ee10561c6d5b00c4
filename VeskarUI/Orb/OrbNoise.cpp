/*
 * Computes how far the orb's surface moves in or out in a given direction at a given time.
 * moment() works out once what depends on time alone; field() then samples snoise() twice for each
 * direction and shapes the result into dents, swells and travelling folds. Nothing is stored
 * between calls, so equal input gives equal output.
 */
#include "VeskarUI/Orb/OrbNoise.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace OrbNoise {

namespace {

using V4 = std::array<float, 4>;

// Keeps hash values below 289, so the products in permute() stay under 2^24 (at most 2,820,384)
// and whole numbers remain exact in a float.
float mod289(float x) { return x - std::floor(x / 289.0f) * 289.0f; }
float permute(float x) { return mod289((x * 34.0f + 1.0f) * x); }
float step(float edge, float x) { return x < edge ? 0.0f : 1.0f; }
float smoothstep(float a, float b, float x) {
    const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

Vec3 normalize(Vec3 v) {
    // A zero vector comes back unchanged instead of being divided by zero.
    const float len = std::sqrt(dot(v, v));
    return len > 0 ? v * (1.0f / len) : v;
}

float snoise(Vec3 v) {
    const float cx = 1.0f / 6.0f, cy = 1.0f / 3.0f;
    const float skew = (v.x + v.y + v.z) * cy;
    Vec3 i{std::floor(v.x + skew), std::floor(v.y + skew), std::floor(v.z + skew)};
    const float unskew = (i.x + i.y + i.z) * cx;
    const Vec3 x0{v.x - i.x + unskew, v.y - i.y + unskew, v.z - i.z + unskew};
    // The order of x0's components picks which tetrahedron of the cell holds the point. For x0 =
    // (0.5, 0.3, 0.1), i1 is (1, 0, 0) and i2 is (1, 1, 0): a step along the largest axis first,
    // then along the second.
    const Vec3 g{step(x0.y, x0.x), step(x0.z, x0.y), step(x0.x, x0.z)};
    const Vec3 l{1 - g.x, 1 - g.y, 1 - g.z};
    const Vec3 i1{std::min(g.x, l.z), std::min(g.y, l.x), std::min(g.z, l.y)};
    const Vec3 i2{std::max(g.x, l.z), std::max(g.y, l.x), std::max(g.z, l.y)};
    const Vec3 x1 = x0 - i1 + Vec3{cx, cx, cx};
    const Vec3 x2 = x0 - i2 + Vec3{cy, cy, cy};
    const Vec3 x3 = x0 - Vec3{0.5f, 0.5f, 0.5f};
    // Wrapped only now, because x0 above needs the true cell. The noise therefore repeats every
    // 289 cells.
    i = {mod289(i.x), mod289(i.y), mod289(i.z)};
    const V4 oz{0, i1.z, i2.z, 1}, oy{0, i1.y, i2.y, 1}, ox{0, i1.x, i2.x, 1};
    V4 p{};
    for (int k = 0; k < 4; ++k) p[k] = permute(permute(permute(i.z + oz[k]) + i.y + oy[k]) + i.x + ox[k]);
    const float n_ = 0.142857142857f;
    const Vec3 ns{n_ * 2.0f - 0.0f, n_ * 0.5f - 1.0f, n_ * 1.0f - 0.0f};
    V4 x{}, y{}, h{};
    for (int k = 0; k < 4; ++k) {
        // The remainder of the hash by 49 picks a point on a 7 × 7 grid. For 100 it is 2, so xq =
        // 0 and yq = 2, giving x ≈ -0.93, y ≈ -0.36 and h ≈ -0.29.
        const float j = p[k] - 49.0f * std::floor(p[k] * ns.z * ns.z);
        const float xq = std::floor(j * ns.z);
        const float yq = std::floor(j - 7.0f * xq);
        x[k] = xq * ns.x + ns.y;
        y[k] = yq * ns.x + ns.y;
        h[k] = 1.0f - std::fabs(x[k]) - std::fabs(y[k]);
    }
    const V4 b0{x[0], x[1], y[0], y[1]}, b1{x[2], x[3], y[2], y[3]};
    V4 s0{}, s1{}, sh{};
    for (int k = 0; k < 4; ++k) {
        s0[k] = std::floor(b0[k]) * 2.0f + 1.0f;
        s1[k] = std::floor(b1[k]) * 2.0f + 1.0f;
        // Where h is not positive, x and y are folded inwards by one, which lands the gradient on
        // the lower half of an octahedron. The example above becomes (0.07, 0.64, -0.29).
        sh[k] = -step(h[k], 0.0f);
    }
    // a0 = b0.xzyw + s0.xzyw * sh.xxyy; a1 = b1.xzyw + s1.xzyw * sh.zzww
    const V4 a0{b0[0] + s0[0] * sh[0], b0[2] + s0[2] * sh[0], b0[1] + s0[1] * sh[1], b0[3] + s0[3] * sh[1]};
    const V4 a1{b1[0] + s1[0] * sh[2], b1[2] + s1[2] * sh[2], b1[1] + s1[1] * sh[3], b1[3] + s1[3] * sh[3]};
    std::array<Vec3, 4> grad{Vec3{a0[0], a0[1], h[0]}, Vec3{a0[2], a0[3], h[1]}, Vec3{a1[0], a1[1], h[2]},
                             Vec3{a1[2], a1[3], h[3]}};
    const std::array<Vec3, 4> corner{x0, x1, x2, x3};
    float sum = 0;
    for (int k = 0; k < 4; ++k) {
        const float r = dot(grad[k], grad[k]);
        grad[k] = grad[k] * (1.79284291400159f - 0.85373472095314f * r);
        // A corner stops counting at a squared distance of 0.6, and the fourth power below makes
        // it fade out smoothly.
        float m = std::max(0.6f - dot(corner[k], corner[k]), 0.0f);
        m = m * m;
        sum += m * m * dot(grad[k], corner[k]);
    }
    return 42.0f * sum;
}

Moment moment(float t, float amp) {
    // The fixed 1 in y keeps the wandering axis from ever having zero length.
    return {t, amp, normalize({std::sin(0.13f * t), 1.0f, 0.6f * std::cos(0.11f * t)})};
}

float field(Vec3 d, const Moment& m) {
    const float t = m.t;
    const Vec3 q = d * 0.8f + Vec3{0, 0.15f * t, 0.1f * t};
    const float f = 0.85f * snoise(q) + 0.15f * snoise(q * 1.9f + Vec3{7.3f, 7.3f, 7.3f});
    const float dent = -0.22f * smoothstep(0.3f, 0.9f, f);
    const float swell = 0.05f * smoothstep(0.35f, 0.9f, -f);
    const float along = dot(d, m.axis);
    const float sweep = std::sin(2.6f * along + 2.2f * f - 0.55f * t);
    const float lifted = std::max(sweep, 0.0f);
    const float fold = -0.15f * lifted * lifted;
    const float wave = 0.02f * std::sin(6.0f * along + 2.5f * f - 0.9f * t);
    // A dent needs f above 0.3 and a swell f below -0.35, so they exclude each other. Before `amp`
    // the sum stays between -0.39 and 0.07, and an `amp` of 0 leaves a perfect sphere.
    return m.amp * (dent + swell + fold + wave);
}

}  // namespace OrbNoise
