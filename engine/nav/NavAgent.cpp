/*
 * Moves an object along a navigation path. Each Update takes the body's position, lets a pending
 * search deliver its corners, requests a new search when one is due, then has MovementStep compute
 * the next pose and FinalizeMovement apply it. The corner list and its index carry the path
 * between those steps, while poly_ remembers the mesh polygon underfoot and is zeroed when the
 * position changes by other means than walking the surface. Searches record their destination and
 * time first, which is how Update tells a changed target from an old one.
 */
#include "engine/nav/NavAgent.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/CharacterController.h"

namespace engine {

namespace {

constexpr float kSnapHeight = 0.5f;  // a drop up to this follows the surface at once; more is a fall

// An unset destination is infinite in each axis, so this test also keeps an agent without a target
// from searching.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

float HorizontalDistance(Vec3 a, Vec3 b) {
    float dx = b.x - a.x, dz = b.z - a.z;
    return std::sqrt(dx * dx + dz * dz);
}

// Distance to a corner, ignoring the small height offsets between the polygon mesh the
// corners lie on and the detailed surface the agent walks on.
float LegDistance(Vec3 a, Vec3 b) {
    // Three metres across and 0.3 up counts as 3, but three across and 4 up counts as 5, because
    // the rise exceeds kSnapHeight.
    float dy = std::fabs(b.y - a.y);
    float h = HorizontalDistance(a, b);
    return dy > kSnapHeight ? std::sqrt(h * h + dy * dy) : h;
}

}  // namespace

void NavAgent::Describe(TypeDescriber<NavAgent>& f) {
    f.field("graph", &NavAgent::graph);
    f.field("canSearch", &NavAgent::canSearch);
    f.field("canMove", &NavAgent::canMove);
    f.field("isStopped", &NavAgent::isStopped);
    f.field("maxSpeed", &NavAgent::maxSpeed);
    f.field("rotationSpeed", &NavAgent::rotationSpeed);
    f.field("enableRotation", &NavAgent::enableRotation);
    f.field("endReachedDistance", &NavAgent::endReachedDistance);
    f.field("gravity", &NavAgent::gravity);
    f.field("repathRate", &NavAgent::repathRate);
    f.field("synchronousSearch", &NavAgent::synchronousSearch);
}

void NavAgent::Awake() { simulatedPosition_ = transform().position(); }

void NavAgent::OnEnable() { simulatedPosition_ = transform().position(); }

NavMesh* NavAgent::Graph() const {
    World* w = World::CurrentOrNull();
    // Looked up anew on each call, so no mesh pointer is held between updates; null when no world
    // is current.
    return w ? w->Service<NavSystem>().graph(graph) : nullptr;
}

Vec3 NavAgent::steeringTarget() const {
    if (corners_.empty()) return simulatedPosition_;
    return corners_[std::min(cornerIndex_, corners_.size() - 1)].position;
}

bool NavAgent::isOnLastPart() const { return !corners_.empty() && cornerIndex_ + 1 >= corners_.size(); }

float NavAgent::remainingDistance() const {
    if (corners_.empty()) return 0;
    size_t i = std::min(cornerIndex_, corners_.size() - 1);
    // On a link the climb is the way itself, so the current leg is measured in full 3D instead of
    // dropping small height differences.
    float d = traversingOffMeshLink ? Vec3::Distance(simulatedPosition_, corners_[i].position)
                                    : LegDistance(simulatedPosition_, corners_[i].position);
    for (size_t k = i + 1; k < corners_.size(); ++k) d += LegDistance(corners_[k - 1].position, corners_[k].position);
    return d;
}

void NavAgent::SetSimulatedPosition(Vec3 p) {
    simulatedPosition_ = p;
    // Zero makes the next MoveAlongSurface look up the polygon; the old one need not lie under the
    // new position.
    poly_ = 0;
}

void NavAgent::Teleport(Vec3 p) {
    transform().setPosition(p);
    SetSimulatedPosition(p);
    corners_.clear();
    cornerIndex_ = 0;
    traversingOffMeshLink = false;
    verticalSpeed_ = 0;
}

void NavAgent::SearchPath() {
    // Recorded even when the search is deferred: RunSearch uses this copy, and a later change of
    // destination still differs from it and triggers another search.
    searchedDestination_ = destination;
    lastSearchTime_ = Time::timeD();
    if (synchronousSearch) RunSearch();
    else searchPending_ = true;
}

void NavAgent::RunSearch() {
    searchPending_ = false;
    NavMesh* mesh = Graph();
    NavPath path;
    if (mesh && Finite(searchedDestination_)) path = mesh->FindPath(simulatedPosition_, searchedDestination_);
    // One warning per run of failures: with a search every half second the log would fill up
    // otherwise. The next success arms it again.
    if (!path.ok() && !failureLogged_) {
        failureLogged_ = true;
        Scene* scene = gameObject().scene();
        Log::Warning("Navigation: " + (scene ? scene->name() + "/" : std::string()) + gameObject().name() +
                     (mesh ? " finds no path on graph \"" + graph + "\" (off the mesh?)" : " has no graph \"" + graph + "\""));
    }
    if (path.ok()) failureLogged_ = false;
    // Parked in a member because OnPathComplete receives just the success flag; its base form
    // moves the corners out of here.
    incoming_ = std::move(path);
    OnPathComplete(incoming_.ok());
}

void NavAgent::OnPathComplete(bool success) {
    if (!success) {
        corners_.clear();
        cornerIndex_ = 0;
        return;
    }
    corners_ = std::move(incoming_.corners);
    // Corner 0 is the point the search started from, so steering begins at corner 1 unless the
    // path has a single corner.
    cornerIndex_ = corners_.size() > 1 ? 1 : 0;
    reachedLatched_ = false;
}

void NavAgent::Update() {
    simulatedPosition_ = transform().position();
    // A search requested during the last update (or by another component since) lands now.
    if (searchPending_) RunSearch();
    // The small slack lets a wait that rounding leaves just short of repathRate count as complete.
    // The initial lastSearchTime_ lies far in the past, so timing does not hold up a first search.
    if (canSearch && !traversingOffMeshLink && Finite(destination) &&
        (!(destination == searchedDestination_) || Time::timeD() - lastSearchTime_ >= repathRate - 1e-6))
        SearchPath();
    Vec3 next = simulatedPosition_;
    Quat rot = transform().rotation();
    MovementStep(Time::deltaTime(), next, rot);
    FinalizeMovement(next, rot);
    if (hasPath() && !reachedLatched_ && !traversingOffMeshLink && remainingDistance() <= endReachedDistance) {
        reachedLatched_ = true;
        OnTargetReached();
    }
}

// Spends one frame's travel over as many corners as it reaches. At 2 m/s and 0.1 s the budget is
// 0.2 m: a corner 0.05 m away is reached and 0.15 m goes into the next leg.
void NavAgent::MovementStep(float dt, Vec3& next, Quat& rot) {
    NavMesh* mesh = Graph();
    Vec3 pos = simulatedPosition_;
    // Kept for the fall and the turn below, which both compare where the step began with where it
    // ended.
    const Vec3 start = pos;
    if (canMove && !isStopped && hasPath() && dt > 0) {
        float step = maxSpeed * dt;
        while (step > 1e-6f && cornerIndex_ < corners_.size()) {
            const NavPathCorner& target = corners_[cornerIndex_];
            bool last = cornerIndex_ + 1 >= corners_.size();
            if (traversingOffMeshLink) {
                float d = Vec3::Distance(pos, target.position);
                if (d <= step) {
                    pos = target.position;
                    step -= d;
                    traversingOffMeshLink = false;
                    // The link's far end lies on a different polygon from its start, so the
                    // remembered one is dropped.
                    poly_ = 0;
                    if (last) break;
                    ++cornerIndex_;
                } else {
                    pos = pos + (target.position - pos) * (step / d);
                    step = 0;
                }
                continue;
            }
            float d = HorizontalDistance(pos, target.position);
            Vec3 goal = target.position;
            bool arrives = d <= step;
            // Height is left to the mesh. From the origin towards (3, 1, 4) with 0.5 m to spend, d
            // is 5 and the goal becomes (0.3, 0, 0.4). Dividing by d holds because d exceeds step
            // here.
            if (!arrives) goal = pos + Vec3{goal.x - pos.x, 0, goal.z - pos.z} * (step / d);
            pos = mesh ? mesh->MoveAlongSurface(pos, goal, poly_) : goal;
            if (!arrives) break;
            step -= d;
            if (target.linkStart && !last) {
                // Placed on the link's exact start so that the straight crossing begins there and
                // not at the surface height beside it.
                pos = target.position;
                traversingOffMeshLink = true;
                ++cornerIndex_;
            } else if (last) {
                break;
            } else {
                ++cornerIndex_;
            }
        }
    } else if (mesh && !traversingOffMeshLink) {
        // A standing agent is still resolved against the surface, which gives it a polygon and a
        // floor height to fall to.
        pos = mesh->MoveAlongSurface(pos, pos, poly_);
    }
    // Follow the surface down small drops; fall from higher up.
    if (!traversingOffMeshLink && mesh && poly_ != 0 && start.y > pos.y + kSnapHeight && gravity.y < 0) {
        // At this point pos.y is the floor. From 3 m above it with gravity -9.81 and dt 0.1, the
        // speed becomes -0.981 and the height 2.9019; the max stops the fall at the floor.
        verticalSpeed_ += gravity.y * dt;
        pos.y = std::max(pos.y, start.y + verticalSpeed_ * dt);
    } else {
        verticalSpeed_ = 0;
    }
    if (enableRotation && !traversingOffMeshLink) {
        float dx = pos.x - start.x, dz = pos.z - start.z;
        // Below about 0.00001 m of travel the direction means nothing, so the heading is kept.
        if (dx * dx + dz * dz > 1e-10f) {
            float want = std::atan2(dx, dz) * 180.f / 3.14159265358979f;
            float have = rot.eulerAngles().y;
            // Picks the shorter way round: wanting -170 while facing 170 gives 20, not -340. With
            // 6 degrees allowed this step the yaw becomes 176.
            float diff = std::remainder(want - have, 360.f);
            float turn = rotationSpeed * dt;
            float yaw = std::fabs(diff) <= turn ? want : have + (diff > 0 ? turn : -turn);
            rot = Quat::Euler({0, yaw, 0});
        }
    }
    next = pos;
}

void NavAgent::FinalizeMovement(Vec3 nextPosition, Quat nextRotation) {
    // Passed as a delta because the controller may stop the body short; the position is then read
    // back so the next step starts from where the body really is.
    MoveBody(nextPosition - transform().position());
    transform().setRotation(nextRotation);
    simulatedPosition_ = transform().position();
}

void NavAgent::Move(Vec3 delta) {
    MoveBody(delta);
    simulatedPosition_ = transform().position();
    // The delta may carry the agent off its polygon, unlike in FinalizeMovement, where poly_
    // already belongs to the computed position.
    poly_ = 0;
}

void NavAgent::MoveBody(Vec3 delta) {
    // Through the character controller when the body has one, so walls and doors stop
    // it and every collider it touches is reported.
    if (auto* controller = GetComponent<CharacterController>(); controller && controller->enabled()) {
        controller->Move(delta);
        return;
    }
    transform().setPosition(transform().position() + delta);
}

}  // namespace engine

NIVALOR_REGISTER_COMPONENT(engine::NavAgent)
