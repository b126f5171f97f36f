/*
 * Keeps coloured segments in one list that a hook on the world's Input phase empties, so what is
 * added after that hook stays readable through lines() until the hook next runs. Boxes are split
 * into segments that go through the same Add.
 */
#include "engine/core/DebugLines.h"

#include "engine/core/World.h"

namespace engine {

DebugLines::DebugLines(World& world) : world_(world) {
    hook_ = world_.AddPhaseHook(Phase::Input, [this] { lines_.clear(); });
}

// The hook captures this, so it must be gone before the object is; the world therefore has to
// outlive it.
DebugLines::~DebugLines() { world_.RemovePhaseHook(hook_); }

void DebugLines::Add(Vec3 from, Vec3 to, Color color) { lines_.push_back({from, to, color}); }

std::array<Vec3, 8> DebugLines::Corners(Vec3 center, Vec3 halfExtents, Quat orientation) {
    std::array<Vec3, 8> corners;
    for (int i = 0; i < 8; ++i) {
        // Corner 5 is binary 101, so it gets +x, -y, +z before the orientation turns it about the
        // centre.
        const Vec3 local{(i & 1) ? halfExtents.x : -halfExtents.x, (i & 2) ? halfExtents.y : -halfExtents.y,
                         (i & 4) ? halfExtents.z : -halfExtents.z};
        corners[static_cast<size_t>(i)] = center + orientation * local;
    }
    return corners;
}

void DebugLines::AddBox(Vec3 center, Vec3 halfExtents, Quat orientation, Color color) {
    const auto c = Corners(center, halfExtents, orientation);
    // Corners one bit apart share an edge.
    for (int i = 0; i < 8; ++i)
        for (int bit : {1, 2, 4})
            if (!(i & bit)) Add(c[static_cast<size_t>(i)], c[static_cast<size_t>(i | bit)], color);
}

}  // namespace engine
