#pragma once
// The level's register of way-point zones and the antagonist's start points; starts
// the antagonist at a level's start and parks it when the level ends.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class WayPointsZoneBehaviour;

class RodSceneController : public engine::Component {
    NIVALOR_COMPONENT(RodSceneController, engine::Component)
public:
    static inline engine::Ref<RodSceneController> instance;

    std::vector<engine::Ref<engine::GameObject>> startPositions;
    std::vector<engine::Ref<WayPointsZoneBehaviour>> zones;  // filled as the zones start
    engine::Ref<WayPointsZoneBehaviour> startZone;

    static void Describe(engine::TypeDescriber<RodSceneController>& f);

    void AddZone(WayPointsZoneBehaviour& zone);
    void StartRodInNewScene();
    void PrepareRodForChangeScene();
    // An accessible zone other than the antagonist's own; its own when none is (null
    // while the antagonist is inactive).
    WayPointsZoneBehaviour* GetRandomZone();
    // The same choice among `zone`'s connections.
    WayPointsZoneBehaviour* GetRandomZoneConnection(WayPointsZoneBehaviour* zone);
    static bool AreConnectedZones(const WayPointsZoneBehaviour* a, const WayPointsZoneBehaviour* b);
};

}  // namespace game
