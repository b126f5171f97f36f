#pragma once
// A path-following agent on one of the run's navigation graphs.
//
// Searching: while `canSearch` is true a search starts at the agent's next update after
// `destination` changes, and at least every `repathRate` seconds (0.5) while it stays
// true. In the default mode the result arrives one update later (as from a path
// thread); with `synchronousSearch` (tests) it arrives inside the same update.
// `OnPathComplete(success)` runs for every result; on success the path is taken and
// the target-reached latch is cleared. No search starts while a link is crossed.
//
// Moving: while `canMove` and not `isStopped`, the agent walks its path at `maxSpeed`
// along the walkable surface, turning toward its motion at `rotationSpeed` (degrees
// per second) when `enableRotation`. Above the surface it falls under `gravity`. A
// corner where an off-mesh link (a ladder) starts is crossed in a straight line to
// the link's end, with `traversingOffMeshLink` true meanwhile. Each update ends in
// `FinalizeMovement(nextPosition, nextRotation)`, whose base form moves the body.
// `OnTargetReached` runs once per received path, when the remaining distance falls
// within `endReachedDistance`; it is latched until the next path arrives.
//
// The body moves through its CharacterController when it has an enabled one (walls and
// closed doors stop it, and the controller reports every collider touched), else
// through its transform. The agent's position is its feet: the object's pivot. The simulated position is
// the agent's own idea of where it is; the body follows it in FinalizeMovement, and
// it can be set (SetSimulatedPosition) when something else moves the body.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/nav/NavMesh.h"
#include "engine/reflect/Describe.h"

namespace engine {

class NavAgent : public Component {
    NIVALOR_COMPONENT(NavAgent, engine::Component)
public:
    static constexpr float kNoDestination = std::numeric_limits<float>::infinity();

    std::string graph;  // graph name; empty means the scene's first graph
    Vec3 destination{kNoDestination, kNoDestination, kNoDestination};
    bool canSearch = true;
    bool canMove = true;
    bool isStopped = false;
    float maxSpeed = 1.f;         // m/s
    float rotationSpeed = 360.f;  // degrees per second
    bool enableRotation = true;
    float endReachedDistance = 0.2f;  // m
    Vec3 gravity{0, -9.81f, 0};
    float repathRate = 0.5f;  // s
    bool synchronousSearch = false;
    bool traversingOffMeshLink = false;

    static void Describe(TypeDescriber<NavAgent>& f);

    // ---- Path state -------------------------------------------------------------------
    bool hasPath() const { return !corners_.empty(); }
    bool pathPending() const { return searchPending_; }
    // The corner the agent is steering at (its own position without a path).
    Vec3 steeringTarget() const;
    // True when the steering target is the path's last corner.
    bool isOnLastPart() const;
    bool reachedEndOfPath() const { return reachedLatched_; }
    // Distance left along the path, from the agent to the end point.
    float remainingDistance() const;
    const std::vector<NavPathCorner>& pathCorners() const { return corners_; }

    // ---- Position ---------------------------------------------------------------------
    Vec3 feetPosition() const { return simulatedPosition_; }
    Vec3 simulatedPosition() const { return simulatedPosition_; }
    void SetSimulatedPosition(Vec3 p);
    // Puts body and agent at `p` and drops the path.
    void Teleport(Vec3 p);

    // Starts a search to `destination` now (delivered as the mode says).
    void SearchPath();
    // Moves the agent (and its body) by `delta`, outside its own path following.
    virtual void Move(Vec3 delta);

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

    virtual void OnPathComplete(bool success);
    virtual void OnTargetReached() {}
    // Applies one step of the agent's movement; the base form moves the body there
    // and takes the body's position as the simulated one.
    virtual void FinalizeMovement(Vec3 nextPosition, Quat nextRotation);
    // The one place the body is moved.
    void MoveBody(Vec3 delta);

private:
    NavMesh* Graph() const;
    void RunSearch();
    void MovementStep(float dt, Vec3& next, Quat& rot);

    std::vector<NavPathCorner> corners_;
    size_t cornerIndex_ = 0;
    Vec3 simulatedPosition_;
    Vec3 searchedDestination_{kNoDestination, kNoDestination, kNoDestination};
    double lastSearchTime_ = -1e9;
    bool searchPending_ = false;
    bool failureLogged_ = false;
    NavPath incoming_;
    bool reachedLatched_ = false;
    float verticalSpeed_ = 0;
    uint64_t poly_ = 0;
};

}  // namespace engine
