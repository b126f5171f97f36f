#pragma once
// Column-major 4 × 4 matrices for the GL renderer, in the engine's convention (Y up,
// +Z forward). View space keeps +Z forward; the projection turns it into GL's clip
// space (which looks down −Z) by negating Z.
#include <cmath>

#include "engine/core/Math.h"

namespace engine::render {

struct Mat4 {
    float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // m[col * 4 + row]
    float& at(int row, int col) { return m[col * 4 + row]; }
    float at(int row, int col) const { return m[col * 4 + row]; }

    friend Mat4 operator*(const Mat4& a, const Mat4& b) {
        Mat4 r;
        for (int c = 0; c < 4; ++c)
            for (int row = 0; row < 4; ++row) {
                float s = 0;
                for (int k = 0; k < 4; ++k) s += a.at(row, k) * b.at(k, c);
                r.at(row, c) = s;
            }
        return r;
    }

    // Translation × rotation × scale.
    static Mat4 TRS(Vec3 t, Quat q, Vec3 s) {
        Mat4 r;
        const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
        r.at(0, 0) = x.x * s.x, r.at(1, 0) = x.y * s.x, r.at(2, 0) = x.z * s.x;
        r.at(0, 1) = y.x * s.y, r.at(1, 1) = y.y * s.y, r.at(2, 1) = y.z * s.y;
        r.at(0, 2) = z.x * s.z, r.at(1, 2) = z.y * s.z, r.at(2, 2) = z.z * s.z;
        r.at(0, 3) = t.x, r.at(1, 3) = t.y, r.at(2, 3) = t.z;
        return r;
    }

    // World to view space for a camera at `eye` turned by `q` (view +Z = the camera's forward).
    static Mat4 View(Vec3 eye, Quat q) {
        const Vec3 x = q * Vec3{1, 0, 0}, y = q * Vec3{0, 1, 0}, z = q * Vec3{0, 0, 1};
        Mat4 r;
        const Vec3 axes[3] = {x, y, z};
        for (int row = 0; row < 3; ++row) {
            const Vec3 a = axes[row];
            r.at(row, 0) = a.x, r.at(row, 1) = a.y, r.at(row, 2) = a.z;
            r.at(row, 3) = -(a.x * eye.x + a.y * eye.y + a.z * eye.z);
        }
        return r;
    }

    // View space (+Z forward) to GL clip space; `fovY` in degrees.
    static Mat4 Perspective(float fovY, float aspect, float nearZ, float farZ) {
        const float f = 1.f / std::tan(fovY * 0.5f * 3.14159265358979f / 180.f);
        Mat4 r;
        r.at(0, 0) = f / aspect;
        r.at(1, 1) = f;
        // GL's usual matrix applied to (x, y, −z): the sign of the Z column flips.
        r.at(2, 2) = (farZ + nearZ) / (farZ - nearZ);
        r.at(2, 3) = -2.f * farZ * nearZ / (farZ - nearZ);
        r.at(3, 2) = 1.f;
        r.at(3, 3) = 0.f;
        return r;
    }
};

}  // namespace engine::render
