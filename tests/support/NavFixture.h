#pragma once
// A small level for navigation tests: a 20 × 20 m floor split by a wall at x = 0 with
// a door gap at z = 0 (cut "door_a") and a second gap further north at z = 8, and a
// 3-m platform east of the wall whose top is reached only by a ladder link.
#include "engine/nav/NavMesh.h"

namespace navtest {

inline engine::NavMeshBuildInput SmallLevel() {
    engine::NavMeshBuildInput in;
    in.AddFloor(-10, -10, 10, 10, 0);
    in.AddBox({0, 1, -5.5f}, {0.2f, 1, 4.5f}, false);
    in.AddBox({0, 1, 4}, {0.2f, 1, 3}, false);
    in.AddBox({0, 1, 9.5f}, {0.2f, 1, 0.5f}, false);
    in.AddBox({6, 1.5f, -6}, {2, 1.5f, 2}, true);
    in.cuts.push_back({"door_a", {{0, 1, 0}, {0.6f, 1.5f, 1.2f}}});
    in.ladders.push_back({"ladder", {{4, 1.5f, -6}, {0.8f, 2, 0.6f}}});
    in.links.push_back({"ladder_link", {3.4f, 0, -6}, {4.5f, 3, -6}, 0.5f, true});
    return in;
}

constexpr engine::Vec3 kWest{-5, 0, 0};
constexpr engine::Vec3 kEast{5, 0, 0};
constexpr engine::Vec3 kPlatformTop{6, 3, -6};
constexpr engine::Vec3 kBelowPlatform{2, 0, -6};

}  // namespace navtest
