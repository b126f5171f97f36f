#pragma once
// The sliding openables' axis: a leaf slides along its local z (FORWARD) or x (RIGHT),
// between two coordinates given in scene data; the other two coordinates stay where the
// leaf stands when it is set up.
#include "engine/core/Math.h"
#include "engine/reflect/Enum.h"

namespace game {

enum class AxisType { FORWARD = 0, RIGHT = 1 };
NIVALOR_ENUM(AxisType, FORWARD, RIGHT)

// `local` with its coordinate along `axis` replaced by `coordinate`.
inline engine::Vec3 OnAxis(engine::Vec3 local, AxisType axis, float coordinate) {
    (axis == AxisType::FORWARD ? local.z : local.x) = coordinate;
    return local;
}

// The coordinate of `local` along `axis`.
inline float AlongAxis(engine::Vec3 local, AxisType axis) { return axis == AxisType::FORWARD ? local.z : local.x; }

}  // namespace game
