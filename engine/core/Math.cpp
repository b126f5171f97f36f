/*
 * Builds, composes and blends rotations held as quaternions. In a product the right-hand rotation
 * acts first, and Euler, eulerAngles and the rotation of a vector all depend on that order.
 */
#include "engine/core/Math.h"

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.f;
constexpr float kRadToDeg = 180.f / 3.14159265358979323846f;
// The axis must have unit length. A quaternion stores half the angle: 90 degrees about Y gives
// roughly {0, 0.707, 0, 0.707}.
Quat AxisAngle(float ax, float ay, float az, float degrees) {
    float h = degrees * kDegToRad * 0.5f;
    float s = std::sin(h);
    return {ax * s, ay * s, az * s, std::cos(h)};
}
}  // namespace

Quat operator*(Quat a, Quat b) {
    return {a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
            a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
            a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w,
            a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vec3 operator*(Quat q, Vec3 v) {
    Quat p{v.x, v.y, v.z, 0};
    // The conjugate is the inverse only for a unit quaternion; a q of length 2 would also scale
    // the vector by 4.
    Quat c{-q.x, -q.y, -q.z, q.w};
    Quat r = q * p * c;
    return {r.x, r.y, r.z};
}

Quat Quat::Euler(Vec3 d) {
    return AxisAngle(0, 1, 0, d.y) * AxisAngle(1, 0, 0, d.x) * AxisAngle(0, 0, 1, d.z);
}

Vec3 Quat::eulerAngles() const {
    // Inverse of Euler() for the Y, X, Z composition.
    float sinx = 2.f * (w * x - y * z);
    // Rounding can push the sine just past 1, where asin would return NaN.
    sinx = sinx > 1 ? 1 : (sinx < -1 ? -1 : sinx);
    float ex = std::asin(sinx);
    float ey = std::atan2(2.f * (w * y + x * z), 1.f - 2.f * (x * x + y * y));
    float ez = std::atan2(2.f * (w * z + x * y), 1.f - 2.f * (x * x + z * z));
    auto wrap = [](float deg) { return deg < 0 ? deg + 360.f : deg; };
    return {wrap(ex * kRadToDeg), wrap(ey * kRadToDeg), wrap(ez * kRadToDeg)};
}

Quat Quat::Slerp(Quat a, Quat b, float t) {
    float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    // Negating all four parts leaves the rotation the same, so this picks the shorter way round.
    if (dot < 0) { b = {-b.x, -b.y, -b.z, -b.w}; dot = -dot; }
    // For nearly equal inputs sin(th) nears zero and the division below loses accuracy, so blend
    // linearly and restore unit length.
    if (dot > 0.9995f) {
        Quat r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
        float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + r.w * r.w);
        return {r.x / n, r.y / n, r.z / n, r.w / n};
    }
    float th = std::acos(dot);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

}  // namespace engine
