/*
 * Walks a list of steps by index: OnStartTutorial enters the current step, OnStartStep applies its
 * effects and shows its instruction, and OnEndStep closes it and moves the index on. After that
 * move the next step starts at once if it has autoStart; otherwise control goes to GameManager,
 * and a later OnStartTutorial picks up at the stored index. Other managers are looked up at each
 * use and passed over when absent. The HUD reaches this code through two callbacks that LinkHud
 * installs.
 */
#include "Flow/TutorialController.h"

#include "Actors/PlayerController.h"
#include "Actors/RodSceneController.h"
#include "Flow/GameManager.h"
#include "Flow/GameUIManager.h"
#include "Flow/MessagesManager.h"
#include "World/InteractableItemsManager.h"
#include "World/PuzleItemBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"

namespace game {

namespace {

MessagesManager* Messages() { return MessagesManager::instance.get(); }

// Takes duration before delay, the reverse of the field order in Timing, so callers must not pass
// the two values in struct order.
void ShowMessage(const std::string& term, float duration, float delay) {
    if (auto* m = Messages()) m->ShowLocalizedMessage(term, duration, delay);
}

void SetPlayerCanMove(bool canMove) {
    if (auto* player = PlayerController::instance.get()) player->canMove = canMove;
}

// Both the items manager and its MAP entry may be missing; then nothing is shown or hidden.
void SetMapItemShown(bool shown) {
    if (auto* items = InteractableItemsManager::instance.get())
        if (auto* map = items->GetPuzleItem(PuzleItemName::MAP)) map->gameObject().SetActive(shown);
}

}  // namespace

void TutorialStep::Describe(engine::RecordDescriber<TutorialStep>& f) {
    f.field("stepName", &TutorialStep::stepName);
    f.field("completed", &TutorialStep::completed);
    f.field("autoStart", &TutorialStep::autoStart);
    f.field("messageKey", &TutorialStep::messageKey);
}

void TutorialController::Describe(engine::TypeDescriber<TutorialController>& f) {
    f.instance(&TutorialController::instance, engine::InstancePolicy::KeepFirst);
    f.field("steps", &TutorialController::steps);
    f.field("logEnabled", &TutorialController::logEnabled);
    f.method("OnStartTutorial", &TutorialController::OnStartTutorial);
    f.method("ResetData", &TutorialController::ResetData);
}

void TutorialController::Awake() {
    // The object outlives scene loads, so currentStepID and the completed flags carry over from
    // one scene to the next.
    engine::DontDestroyOnLoad(gameObject());
    LinkHud();
}

// Runs from Awake and again from OnStartTutorial, because there may be no HUD yet at Awake, or a
// different one later. Assigning the links again just replaces them. The lambdas capture nothing
// and look up the instances when called, so they hold no pointer that could go stale.
void TutorialController::LinkHud() {
    auto* hud = GameUIManager::instance.get();
    if (!hud) return;
    hud->links.tutorialStepIs = [](const std::string& name) {
        auto* t = instance.get();
        auto* gm = GameManager::instance.get();
        // A name that matches no TutorialStepName gives an empty result, so the answer is false
        // instead of a match with some default step.
        auto step = engine::EnumParse<TutorialStepName>(name);
        return t && gm && gm->tutorialEnabled && step && t->IsCurrentStep(*step);
    };
    hud->links.endTutorialStep = [](const std::string& name) {
        auto step = engine::EnumParse<TutorialStepName>(name);
        if (auto* t = instance.get(); t && step) t->OnEndStep(*step);
    };
}

void TutorialController::DebugLog(const std::string& text) const {
    if (logEnabled) engine::Log::Debug(text);
}

// Checks both ends of the range, since the index runs one past the last step when the list is
// done: with 12 steps, index 11 gives the last one and index 12 gives null. The pointer refers
// into steps and must not be kept across a change to that vector.
const TutorialStep* TutorialController::currentStep() const {
    if (currentStepID < 0 || static_cast<size_t>(currentStepID) >= steps.size()) return nullptr;
    return &steps[static_cast<size_t>(currentStepID)];
}

bool TutorialController::IsCurrentStep(TutorialStepName step) const {
    const TutorialStep* current = currentStep();
    return current && current->stepName == step;
}

// Values are delay, duration, message. PLACE_MAP, for example, waits 1 second and shows for 10,
// while OPEN_DOOR falls to the default: 1 second, then until hidden. FIRST_TRAVEL shows nothing at
// its start because OnEndStep shows its text instead.
TutorialController::Timing TutorialController::StartTiming(TutorialStepName step) {
    switch (step) {
        case TutorialStepName::LOOK_AROUND:
        case TutorialStepName::FIND_KEY: return {0.f, kUntilHidden, true};
        case TutorialStepName::USE_KEY:
        case TutorialStepName::SEARCH_HIDING_PLACE: return {0.5f, kUntilHidden, true};
        case TutorialStepName::PLACE_MAP: return {1.f, 10.f, true};
        case TutorialStepName::FIRST_TRAVEL: return {0.f, kUntilHidden, false};
        default: return {1.f, kUntilHidden, true};
    }
}

void TutorialController::OnStartTutorial() {
    LinkHud();
    auto* hud = GameUIManager::instance.get();
    // Only a start from the first step strips the HUD and holds the player still. These are given
    // back one by one: movement when OPEN_DOOR starts, the pause button when it ends, the map item
    // when HIDE ends and the hints button when FIRST_TRAVEL ends. A start at a later index leaves
    // them as they are.
    if (currentStepID == 0) {
        if (hud) {
            GameUIManager::SetButtonShown(hud->pauseButton.get(), false);
            GameUIManager::SetButtonShown(hud->hintsButton.get(), false);
            hud->UpdateUIForForPlayerState(true);  // joystick and crawl button
        }
        SetPlayerCanMove(false);
        SetMapItemShown(false);
    }
    const TutorialStep* current = currentStep();
    if (!current) {
        engine::Log::Error("Tutorial started with no step left (step " + std::to_string(currentStepID) + " of " +
                           std::to_string(steps.size()) + ")");
        return;
    }
    OnStartStep(current->stepName);
}

void TutorialController::OnStartStep(TutorialStepName step) {
    DebugLog("On Start Step " + std::string(engine::EnumName(step)));
    switch (step) {
        case TutorialStepName::OPEN_DOOR:
            SetPlayerCanMove(true);
            if (auto* hud = GameUIManager::instance.get()) hud->UpdateUIForForPlayerState(false);
            break;
        // Movement stays blocked from here until TAKE_MAP starts and frees it again.
        case TutorialStepName::HIDE: SetPlayerCanMove(false); break;
        case TutorialStepName::TAKE_MAP: SetPlayerCanMove(true); break;
        case TutorialStepName::PLACE_MAP:
            if (auto* rod = RodSceneController::instance.get()) rod->StartRodInNewScene();
            break;
        default: break;
    }
    const Timing timing = StartTiming(step);
    // The message key comes from the step at currentStepID, not from the argument, so the index
    // must already point at the step being started.
    const TutorialStep* current = currentStep();
    if (timing.message && current) ShowMessage(current->messageKey, timing.duration, timing.delay);
}

void TutorialController::OnEndStep(TutorialStepName step) {
    engine::Log::Debug("On End Step " + std::string(engine::EnumName(step)));
    // Repeats the range check of currentStep() because that returns a const pointer and the
    // completed flag is written below.
    TutorialStep* current = currentStepID >= 0 && static_cast<size_t>(currentStepID) < steps.size()
                                ? &steps[static_cast<size_t>(currentStepID)]
                                : nullptr;
    // An out-of-order report changes nothing, not even the banner of the current step.
    if (!current || current->stepName != step) {
        engine::Log::Error("Ha terminado un paso del tutorial que no tocaba");
        return;
    }
    if (auto* m = Messages()) m->ForceHideMessage();
    current->completed = true;
    auto* hud = GameUIManager::instance.get();
    switch (step) {
        case TutorialStepName::OPEN_DOOR:
            if (auto* m = Messages()) m->HideMessage();
            if (hud) GameUIManager::SetButtonShown(hud->pauseButton.get(), true);
            break;
        case TutorialStepName::USE_KEY: ShowMessage("tutorial_message_5", kUntilHidden, 0.5f); break;
        case TutorialStepName::HIDE: SetMapItemShown(true); break;
        case TutorialStepName::PLACE_MAP: ShowMessage("tutorial_message_11_2", 10.f, 0.f); break;
        case TutorialStepName::FIRST_TRAVEL:
            if (hud) GameUIManager::SetButtonShown(hud->hintsButton.get(), true);
            // The index has not moved yet, so this is still the finished step's own key, shown for
            // 10 seconds after a 5 second delay.
            ShowMessage(current->messageKey, 10.f, 5.f);
            break;
        default: break;
    }
    // Must come before the next step starts, as OnStartStep reads its message through
    // currentStep(). When step 3 of 12 ends, the index becomes 4 and that step is examined; when
    // step 11 ends, it becomes 12, currentStep() is null and the whole tutorial finishes.
    ++currentStepID;
    if (const TutorialStep* next = currentStep()) {
        if (next->autoStart) OnStartStep(next->stepName);
        else OnFinishSceneTutorial();
    } else {
        OnFinishTutorial();
    }
}

void TutorialController::OnFinishSceneTutorial() {
    if (auto* gm = GameManager::instance.get()) gm->OnFinishSceneTutorial();
}

void TutorialController::OnFinishTutorial() {
    if (auto* gm = GameManager::instance.get()) gm->OnFinishTutorial();
}

// Only rewinds the progress; no step is started and the HUD is untouched. With the index back at
// 0, the next OnStartTutorial applies the first-step setup again.
void TutorialController::ResetData() {
    for (auto& s : steps) s.completed = false;
    currentStepID = 0;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::TutorialController)
