#pragma once
// The first run's guided steps through the neighbourhood: each step's instruction in
// the message banner, the HUD parts and player movement it frees or blocks, and the
// reaction when the game reports that the step's action was done. Lives for the whole
// process; the step list is scene data and walked once per run.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"

namespace game {

enum class TutorialStepName { LOOK_AROUND = 0, OPEN_DOOR = 1, FIND_KEY = 2, USE_KEY = 3, SEARCH_HIDING_PLACE = 4,
                              HIDE = 5, UNHIDE = 6, TAKE_RIFLE = 7, USE_RIFLE = 8, TAKE_MAP = 9, PLACE_MAP = 10,
                              FIRST_TRAVEL = 11 };
NIVALOR_ENUM(TutorialStepName, LOOK_AROUND, OPEN_DOOR, FIND_KEY, USE_KEY, SEARCH_HIDING_PLACE, HIDE, UNHIDE,
             TAKE_RIFLE, USE_RIFLE, TAKE_MAP, PLACE_MAP, FIRST_TRAVEL)

struct TutorialStep {
    TutorialStepName stepName = TutorialStepName::LOOK_AROUND;
    bool completed = false;
    bool autoStart = true;
    std::string messageKey;
    static void Describe(engine::RecordDescriber<TutorialStep>& f);
};

class TutorialController : public engine::Component {
    NIVALOR_COMPONENT(TutorialController, engine::Component)
public:
    static inline engine::Ref<TutorialController> instance;

    // The instruction stays until hidden.
    static constexpr float kUntilHidden = -1.f;

    std::vector<TutorialStep> steps;
    int currentStepID = 0;
    bool logEnabled = false;

    static void Describe(engine::TypeDescriber<TutorialController>& f);
    void Awake() override;

    // The current step, or null once the list is walked (or empty).
    const TutorialStep* currentStep() const;
    bool IsCurrentStep(TutorialStepName step) const;

    void OnStartTutorial();
    void OnStartStep(TutorialStepName step);
    // Refused with a log line (nothing changes, the banner stays) when `step` is not
    // the current one.
    void OnEndStep(TutorialStepName step);
    void OnFinishSceneTutorial();
    void OnFinishTutorial();
    void ResetData();

    // Instruction delay and duration of a step's start (seconds; duration −1: until hidden).
    struct Timing {
        float delay = 0.f;
        float duration = kUntilHidden;
        bool message = true;
    };
    static Timing StartTiming(TutorialStepName step);

private:
    void DebugLog(const std::string& text) const;
    void LinkHud();
};

}  // namespace game
