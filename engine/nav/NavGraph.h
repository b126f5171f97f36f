#pragma once
// A scene's navigation graph, made from the scene's solid colliders when the scene is
// built and registered with the run's NavSystem under `graphName` until the scene goes.
//
// Every enabled, solid collider of the scene counts (its upward faces are ground when
// flat enough, the rest block), except colliders with a tag in `ignoreTags` (doors,
// which the antagonist opens; actors; pushed props) and colliders that move with a
// non-kinematic body. Door cuts come from NavMeshCut components, ladder links from
// NavLadderLink components. The bake is cached under `cacheName` (the scene's name and
// the graph's by default) in the cache folder beside the executable, so a scene pays
// the bake once per build. Geometry that yields no mesh is logged with the scene and
// object, and agents on the graph then find no path and stay where they are.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/nav/NavMesh.h"
#include "engine/reflect/Describe.h"

namespace engine {

class NavGraph : public Component {
    NIVALOR_COMPONENT(NavGraph, engine::Component)
public:
    std::string graphName = "ground";
    std::string cacheName;  // empty: "<scene>-<graphName>"
    std::vector<std::string> ignoreTags{"Door", "Player", "Rod", "Pushable"};
    float agentRadius = 0.3f;
    float agentHeight = 1.6f;
    float agentMaxClimb = 0.4f;

    static void Describe(TypeDescriber<NavGraph>& f);
    void Awake() override;
    void OnDestroy() override;

    // The bake input gathered from the current scene (also used by the scene checker).
    NavMeshBuildInput Gather() const;
    NavBuildSettings Settings() const;
    bool built() const { return mesh_ != nullptr; }

private:
    std::shared_ptr<NavMesh> mesh_;
};

// A door area of the graph: the ground inside the box (the object's pose, `size` in
// metres) can be switched off by name (NavCuts::SetCut). `cutName` empty: the object's name.
class NavMeshCut : public Component {
    NIVALOR_COMPONENT(NavMeshCut, engine::Component)
public:
    std::string cutName;
    Vec3 size{1.2f, 2.f, 1.f};
    static void Describe(TypeDescriber<NavMeshCut>& f);
    std::string name() const;
};

// A ladder: an off-mesh link from `start` to `end`, inside the ladder volume given by
// this object's box (`size`, metres, on the object's pose).
class NavLadderLink : public Component {
    NIVALOR_COMPONENT(NavLadderLink, engine::Component)
public:
    Ref<GameObject> start;
    Ref<GameObject> end;
    Vec3 size{1.f, 3.f, 1.f};
    bool bidirectional = true;
    static void Describe(TypeDescriber<NavLadderLink>& f);
};

}  // namespace engine
