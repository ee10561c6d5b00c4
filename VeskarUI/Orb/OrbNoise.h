#pragma once

// The orb's surface: three-dimensional simplex noise (the widely published
// shader formulation, in single precision) and the displacement field it drives.
namespace OrbNoise {

struct Vec3 {
    float x = 0, y = 0, z = 0;
};
inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
inline Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
inline float dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline Vec3 cross(Vec3 a, Vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
Vec3 normalize(Vec3 v);

// Roughly −1…1.
float snoise(Vec3 v);
// The field's values that change only with time, worked out once a frame.
struct Moment {
    float t = 0;
    float amp = 0;
    Vec3 axis;
};
Moment moment(float t, float amp);
// The change of radius at unit direction `d` at that moment.
float field(Vec3 d, const Moment& m);

}  // namespace OrbNoise
