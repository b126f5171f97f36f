#pragma once
// Lines over the 3-D view for one frame, for looking at what a component computes (the
// volume a cast sweeps). Code adds them during a frame; the render front end draws the
// lines of the frame it shows, depth-tested like the meshes. The list is emptied when the
// next frame begins, so a headless run keeps at most one frame's lines.
#include <array>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class World;

class DebugLines {
public:
    struct Line {
        Vec3 from, to;
        Color color;
    };
    explicit DebugLines(World& world);
    ~DebugLines();
    DebugLines(const DebugLines&) = delete;
    DebugLines& operator=(const DebugLines&) = delete;

    void Add(Vec3 from, Vec3 to, Color color);
    // The twelve edges of a box: its centre, half extents and orientation.
    void AddBox(Vec3 center, Vec3 halfExtents, Quat orientation, Color color);
    // A box's corners; corner i has the signs of bits 0 (x), 1 (y) and 2 (z) of i.
    static std::array<Vec3, 8> Corners(Vec3 center, Vec3 halfExtents, Quat orientation);
    const std::vector<Line>& lines() const { return lines_; }

private:
    World& world_;
    int hook_ = 0;
    std::vector<Line> lines_;
};

}  // namespace engine
