#pragma once
// The first run's guided steps. It takes the reset of the run.
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"

namespace game {

enum class TutorialStepName { LOOK_AROUND = 0, OPEN_DOOR = 1, FIND_KEY = 2, USE_KEY = 3, SEARCH_HIDING_PLACE = 4,
                              HIDE = 5, UNHIDE = 6, TAKE_RIFLE = 7, USE_RIFLE = 8, TAKE_MAP = 9, PLACE_MAP = 10,
                              FIRST_TRAVEL = 11 };
NIVALOR_ENUM(TutorialStepName, LOOK_AROUND, OPEN_DOOR, FIND_KEY, USE_KEY, SEARCH_HIDING_PLACE, HIDE, UNHIDE,
             TAKE_RIFLE, USE_RIFLE, TAKE_MAP, PLACE_MAP, FIRST_TRAVEL)

class TutorialController : public engine::Component {
    NIVALOR_COMPONENT(TutorialController, engine::Component)
public:
    static inline engine::Ref<TutorialController> instance;
    static void Describe(engine::TypeDescriber<TutorialController>& f);
    void Awake() override;
    void ResetData() {}
    // No step is current; ending one does nothing.
    bool IsCurrentStep(TutorialStepName) const { return false; }
    void OnEndStep(TutorialStepName) {}
};

}  // namespace game
