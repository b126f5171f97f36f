#pragma once
// The Detour objects behind a NavMesh. Included by the nav layer's sources and by
// benchmarks that compare the facade with the library; never by a header or by game code.
#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"

namespace engine {

// Polygon flags of our meshes.
enum NavPolyFlag : unsigned short {
    kNavWalk = 1 << 0,      // ground
    kNavLink = 1 << 1,      // an off-mesh link (ladder)
    kNavDisabled = 1 << 2,  // switched off by a cut that is on
};

struct NavMesh::Impl {
    struct Cut {
        std::string name;
        unsigned char area = 0;
        bool on = false;
        std::vector<dtPolyRef> polys;
    };
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    dtQueryFilter filter;  // walk and links, cut polygons excluded
    std::vector<Cut> cuts;
    std::vector<std::string> linkNames;
    uint64_t sourceHash = 0;
    std::string data;  // the Detour tile as baked, kept for Serialize

    ~Impl();
    // Takes a copy of the baked tile and sets up the query; false with `error` set.
    bool Init(const unsigned char* tile, int size, std::string& error);
};

}  // namespace engine
