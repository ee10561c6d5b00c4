/*
 * Supplies the two GLSL stages that draw the orb as a cloud of round points. Each stage is a
 * constant body, and vertex() and fragment() put the dialect's opening lines in front of it, so
 * one body has to compile under both dialects. The stages meet in the varying `colour`, and a
 * program needs both built with the same `gles` value. Desktop OpenGL takes gl_PointSize from the
 * vertex stage only while GL_PROGRAM_POINT_SIZE is enabled.
 */
#include "VeskarUI/Orb/OrbShader.h"

namespace {

// `dir` must be of unit length, since it serves unnormalised as the resting point on the sphere.
// At `amp` 1 the radius stays between 0.61 (dent -0.22, fold -0.15, wave -0.02) and 1.07 (swell
// 0.05, wave 0.02), as dent and swell need opposite signs of f. The normal comes from two
// neighbours 0.02 away, displaced by the same field; `up` changes near the poles, where the cross
// product would vanish. Jitter is added after that and leaves the lighting alone. Beads facing
// away go to (2, 2, 2), outside the clip volume, and nearer beads get smaller depth.
const char* const beadStage = R"(
layout(location = 0) in vec3 dir;
layout(location = 1) in vec3 rnd;
uniform float time;
uniform float amp;
uniform float scale;
uniform float px;
uniform float exposure;
uniform float tint;
uniform float dark;
uniform float angle;
uniform float tilt;
uniform float jit;
uniform vec3 tintRGB;
out vec3 colour;

vec3 mod289(vec3 x) { return x - floor(x * (1.0 / 289.0)) * 289.0; }
vec4 mod289(vec4 x) { return x - floor(x * (1.0 / 289.0)) * 289.0; }
vec4 permute(vec4 x) { return mod289(((x * 34.0) + 1.0) * x); }
vec4 taylorInvSqrt(vec4 r) { return 1.79284291400159 - 0.85373472095314 * r; }

float snoise(vec3 v) {
    const vec2 C = vec2(1.0 / 6.0, 1.0 / 3.0);
    const vec4 D = vec4(0.0, 0.5, 1.0, 2.0);
    vec3 i = floor(v + dot(v, C.yyy));
    vec3 x0 = v - i + dot(i, C.xxx);
    vec3 g = step(x0.yzx, x0.xyz);
    vec3 l = 1.0 - g;
    vec3 i1 = min(g.xyz, l.zxy);
    vec3 i2 = max(g.xyz, l.zxy);
    vec3 x1 = x0 - i1 + C.xxx;
    vec3 x2 = x0 - i2 + C.yyy;
    vec3 x3 = x0 - D.yyy;
    i = mod289(i);
    vec4 p = permute(permute(permute(i.z + vec4(0.0, i1.z, i2.z, 1.0)) + i.y + vec4(0.0, i1.y, i2.y, 1.0))
                     + i.x + vec4(0.0, i1.x, i2.x, 1.0));
    float n_ = 0.142857142857;
    vec3 ns = n_ * D.wyz - D.xzx;
    vec4 j = p - 49.0 * floor(p * ns.z * ns.z);
    vec4 x_ = floor(j * ns.z);
    vec4 y_ = floor(j - 7.0 * x_);
    vec4 x = x_ * ns.x + ns.yyyy;
    vec4 y = y_ * ns.x + ns.yyyy;
    vec4 h = 1.0 - abs(x) - abs(y);
    vec4 b0 = vec4(x.xy, y.xy);
    vec4 b1 = vec4(x.zw, y.zw);
    vec4 s0 = floor(b0) * 2.0 + 1.0;
    vec4 s1 = floor(b1) * 2.0 + 1.0;
    vec4 sh = -step(h, vec4(0.0));
    vec4 a0 = b0.xzyw + s0.xzyw * sh.xxyy;
    vec4 a1 = b1.xzyw + s1.xzyw * sh.zzww;
    vec3 p0 = vec3(a0.xy, h.x);
    vec3 p1 = vec3(a0.zw, h.y);
    vec3 p2 = vec3(a1.xy, h.z);
    vec3 p3 = vec3(a1.zw, h.w);
    vec4 norm = taylorInvSqrt(vec4(dot(p0, p0), dot(p1, p1), dot(p2, p2), dot(p3, p3)));
    p0 *= norm.x;
    p1 *= norm.y;
    p2 *= norm.z;
    p3 *= norm.w;
    vec4 m = max(0.6 - vec4(dot(x0, x0), dot(x1, x1), dot(x2, x2), dot(x3, x3)), 0.0);
    m = m * m;
    return 42.0 * dot(m * m, vec4(dot(p0, x0), dot(p1, x1), dot(p2, x2), dot(p3, x3)));
}

float field(vec3 d, vec3 axis) {
    vec3 q = 0.8 * d + vec3(0.0, 0.15 * time, 0.1 * time);
    float f = 0.85 * snoise(q) + 0.15 * snoise(1.9 * q + vec3(7.3));
    float dent = -0.22 * smoothstep(0.3, 0.9, f);
    float swell = 0.05 * smoothstep(0.35, 0.9, -f);
    float along = dot(d, axis);
    float lifted = max(sin(2.6 * along + 2.2 * f - 0.55 * time), 0.0);
    float fold = -0.15 * lifted * lifted;
    float wave = 0.02 * sin(6.0 * along + 2.5 * f - 0.9 * time);
    return amp * (dent + swell + fold + wave);
}

vec3 turn(vec3 p) {
    float ca = cos(angle), sa = sin(angle), cb = cos(tilt), sb = sin(tilt);
    vec3 q = vec3(p.x * ca + p.z * sa, p.y, -p.x * sa + p.z * ca);
    return vec3(q.x, q.y * cb - q.z * sb, q.y * sb + q.z * cb);
}

void main() {
    vec3 axis = normalize(vec3(sin(0.13 * time), 1.0, 0.6 * cos(0.11 * time)));
    vec3 d = dir;
    float f0 = field(d, axis);
    vec3 p = d * (1.0 + f0);
    vec3 up = abs(d.y) < 0.99 ? vec3(0.0, 1.0, 0.0) : vec3(1.0, 0.0, 0.0);
    vec3 t1 = normalize(cross(up, d));
    vec3 t2 = cross(d, t1);
    float e = 0.02;
    vec3 d1 = normalize(d + e * t1);
    vec3 d2 = normalize(d + e * t2);
    vec3 p1 = d1 * (1.0 + field(d1, axis));
    vec3 p2 = d2 * (1.0 + field(d2, axis));
    vec3 n = normalize(cross(p1 - p, p2 - p));
    if (dot(n, d) < 0.0) n = -n;
    p += (fract(7.137 * rnd) - 0.5) * jit * (1.0 + 12.0 * abs(f0));
    vec3 v = turn(p);
    vec3 nv = turn(n);
    float persp = 1.0 / (1.0 - 0.15 * v.z);
    float facing = smoothstep(-0.3, 0.05, nv.z);
    if (facing < 0.01) {
        gl_Position = vec4(2.0, 2.0, 2.0, 1.0);
        gl_PointSize = 1.0;
        colour = vec3(0.0);
        return;
    }
    gl_Position = vec4(v.x * scale * persp, v.y * scale * persp, 0.5 - 0.3 * v.z, 1.0);
    gl_PointSize = max(px * (0.75 + 0.5 * rnd.x) * persp * facing, 1.0);
    vec3 L = normalize(vec3(0.55, 0.6, 0.58));
    float diffuse = max((dot(nv, L) + 0.08) / 1.08, 0.0);
    float rimBase = 1.0 - clamp(nv.z, 0.0, 1.0);
    float rim = rimBase * rimBase * rimBase;
    float lum = (0.07 + 0.92 * diffuse + 0.14 * rim * diffuse) * (0.82 + 0.36 * rnd.z) * exposure;
    vec3 darkColour = mix(vec3(lum), tintRGB * lum * 1.35 + vec3(0.35 * lum * lum * lum), tint);
    float lumL = 0.07 + 0.7 * min(lum, 1.1);
    vec3 lightColour = mix(vec3(lumL), tintRGB * (0.25 + 0.75 * lumL), 0.85 * tint);
    colour = mix(lightColour, darkColour, dark);
}
)";

// gl_PointCoord runs from 0 to 1 across the point's square, so r is 0 at the centre, 1 on the
// inscribed circle and 2 in a corner, where the fragment is dropped. At the rim the colour is down
// to 0.65 of its value. Clamping comes after that shading, since `colour` can arrive above 1. Its
// name and type must match the vertex stage's output, or the program does not link.
const char* const roundPoint = R"(
in vec3 colour;
out vec4 beadColour;

void main() {
    vec2 c = gl_PointCoord - vec2(0.5);
    float r = 4.0 * dot(c, c);
    if (r > 1.0) discard;
    beadColour = vec4(clamp(colour * (1.0 - 0.35 * r), 0.0, 1.0), 1.0);
}
)";

// #version has to come before everything but blanks and comments, so this text goes first. ES
// gives fragment floats no default precision, hence the second line there.
QByteArray opening(bool gles) {
    return gles ? QByteArrayLiteral("#version 300 es\nprecision highp float;\n")
                : QByteArrayLiteral("#version 330 core\n");
}

}  // namespace

namespace OrbShader {

QByteArray vertex(bool gles) { return opening(gles) + beadStage; }
QByteArray fragment(bool gles) { return opening(gles) + roundPoint; }

}  // namespace OrbShader
