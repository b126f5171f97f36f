/*
 * Provides the vector, rotation and colour values that are copied freely and combined with inline
 * operators; the longer quaternion operations are defined out of line. Equality is exact on each
 * component, so two results that differ only by rounding compare unequal.
 */
#pragma once
// Small value types in engine units: metres, degrees, Y up, +Z forward.
#include <cmath>

namespace engine {

struct Vec2 {
    float x = 0, y = 0;
    friend Vec2 operator+(Vec2 a, Vec2 b) { return {a.x + b.x, a.y + b.y}; }
    friend Vec2 operator-(Vec2 a, Vec2 b) { return {a.x - b.x, a.y - b.y}; }
    friend Vec2 operator*(Vec2 a, float s) { return {a.x * s, a.y * s}; }
    friend bool operator==(Vec2 a, Vec2 b) { return a.x == b.x && a.y == b.y; }
    float magnitude() const { return std::sqrt(x * x + y * y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    friend Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
    friend Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
    friend Vec3 operator*(Vec3 a, float s) { return {a.x * s, a.y * s, a.z * s}; }
    // Multiplies component by component, neither dot nor cross product: (1, 2, 3) * (2, 0, 1)
    // gives (2, 0, 3).
    friend Vec3 operator*(Vec3 a, Vec3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
    friend bool operator==(Vec3 a, Vec3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
    float magnitude() const { return std::sqrt(x * x + y * y + z * z); }
    static float Distance(Vec3 a, Vec3 b) { return (a - b).magnitude(); }
    // t is not clamped, so values outside 0 to 1 run past the end points.
    static Vec3 Lerp(Vec3 a, Vec3 b, float t) { return a + (b - a) * t; }
};

// Unit quaternion. Euler angles in degrees, applied Z, then X, then Y (the usual
// order for a Y-up first-person camera).
struct Quat {
    // The defaults form the identity rotation; with w at 0 as well it would be no rotation at all.
    float x = 0, y = 0, z = 0, w = 1;
    static Quat Identity() { return {}; }
    static Quat Euler(Vec3 degrees);
    // Negative angles come back with 360 added, so a turn built from -90 about Y reads as about
    // 270.
    Vec3 eulerAngles() const;
    friend Quat operator*(Quat a, Quat b);
    friend Vec3 operator*(Quat q, Vec3 v);
    // Compares the stored parts, so q and -q count as different although they rotate a vector
    // alike.
    friend bool operator==(Quat a, Quat b) { return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w; }
    static Quat Slerp(Quat a, Quat b, float t);
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    friend bool operator==(Color p, Color q) { return p.r == q.r && p.g == q.g && p.b == q.b && p.a == q.a; }
};

// Not clamped either: from 0 to 10, t = 1.5 gives 15.
inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }
// NaN fails both comparisons and is returned unchanged.
inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
// lo must not exceed hi: with lo 5 and hi 1, a v of 3 gives 5 but a v of 7 gives 1.
inline float Clamp(float v, float lo, float hi) { return v < lo ? lo : (v > hi ? hi : v); }

}  // namespace engine
