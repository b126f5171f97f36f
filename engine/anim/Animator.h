#pragma once
// A small state-machine animator: named states of known length, parameters, and
// animation events that call a method by name on the components of its own object.
// There are no automatic transitions: states change through Play and CrossFade.
// Poses are the renderer's business.
//
// The default state is entered at Awake (scene data is set before it); an animator
// built in code with its states set after Awake starts with Play.
//
// Clock: game time, advanced at the animation phase. The frame in which a state is
// entered (Play, CrossFade, the default state at Awake) does not advance it. A
// looping state wraps at its length; a state that does not loop holds its last pose
// and its time goes on (normalized time above 1).
//
// CrossFade(state, seconds) starts the target at its beginning while the current
// state goes on; both states' events fire during the fade; after `seconds` of game
// time (in the pass where the fade's elapsed time ≥ seconds − 1 µs) the target
// becomes the current state. A new Play or CrossFade during a fade first makes the
// fade's target current.
//
// Events: `{state, time, method}`. An event fires when its state's time passes
// `time` (once per loop for a looping state; an event at 0 fires on entry). Every
// component of this object that has the method gets the call (InvokeMethod); an
// event that reaches no component is logged.
//
// Parameters are declared in scene data; setting or reading an undeclared one, or
// one of another type, logs a warning and does nothing (reads give 0 / false).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/reflect/Describe.h"

namespace engine {

enum class AnimatorParameterType { Float, Int, Bool, Trigger };
NIVALOR_ENUM(AnimatorParameterType, Float, Int, Bool, Trigger)

struct AnimatorStateInfo {
    std::string name;
    float length = 1.f;  // seconds
    bool loop = false;
    static void Describe(RecordDescriber<AnimatorStateInfo>& f) {
        f.field("name", &AnimatorStateInfo::name);
        f.field("length", &AnimatorStateInfo::length);
        f.field("loop", &AnimatorStateInfo::loop);
    }
};

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Float;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
    static void Describe(RecordDescriber<AnimatorParameter>& f) {
        f.field("name", &AnimatorParameter::name);
        f.field("type", &AnimatorParameter::type);
        f.field("defaultFloat", &AnimatorParameter::defaultFloat);
        f.field("defaultInt", &AnimatorParameter::defaultInt);
        f.field("defaultBool", &AnimatorParameter::defaultBool);
    }
};

struct AnimatorEvent {
    std::string state;
    float time = 0;  // seconds into the state
    std::string method;
    static void Describe(RecordDescriber<AnimatorEvent>& f) {
        f.field("state", &AnimatorEvent::state);
        f.field("time", &AnimatorEvent::time);
        f.field("method", &AnimatorEvent::method);
    }
};

class Animator : public Component {
    NIVALOR_COMPONENT(Animator, engine::Component)
public:
    std::vector<AnimatorStateInfo> states;
    std::string defaultState;  // empty: the first state
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorEvent> events;

    // Enters `state` at its start; nothing when it is already the current state and no
    // fade runs. An unknown state is logged and ignored.
    void Play(const std::string& state);
    // Fades to `state` over `seconds` of game time (≤ 0: Play). Nothing when `state`
    // is already current and no fade runs. An unknown state is logged and ignored.
    void CrossFade(const std::string& state, float seconds);

    // ---- Parameters
    void SetFloat(std::string_view name, float value);
    // Moves the value toward `value` with a critically damped spring of `dampTime`
    // seconds, over `deltaTime` (call once per frame with the frame time).
    void SetFloat(std::string_view name, float value, float dampTime, float deltaTime);
    float GetFloat(std::string_view name) const;
    void SetInteger(std::string_view name, int value);
    int GetInteger(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;  // also reads a trigger
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);

    // ---- Current state
    // The current state ("" when the animator has no states), its length and time.
    const std::string& currentStateName() const { return current_.name; }
    float currentStateLength() const { return current_.length; }
    double currentStateTime() const { return current_.time; }
    // Time over length (a looping state's loops count: 2.5 is half-way through the third).
    double normalizedTime() const;
    bool IsInTransition() const { return fading_; }
    // The fade's target, or "" when no fade runs.
    const std::string& nextStateName() const { return fading_ ? next_.name : kEmpty; }

    static void Describe(TypeDescriber<Animator>& f) {
        f.field("states", &Animator::states);
        f.field("defaultState", &Animator::defaultState);
        f.field("parameters", &Animator::parameters);
        f.field("events", &Animator::events);
        f.method("Play", &Animator::Play);
        f.method("SetTrigger", &Animator::SetTriggerByName);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Advance();

private:
    struct Running {
        std::string name;
        float length = 0;
        bool loop = false;
        double time = 0;
        bool fresh = false;  // not stepped since it was entered: an event at its start is due
        int64_t enteredFrame = -1;
    };
    struct Value {
        float f = 0;
        int i = 0;
        bool b = false;
        float velocity = 0;  // of a damped float
    };
    static const std::string kEmpty;

    const AnimatorStateInfo* FindState(std::string_view name, const char* caller) const;
    void Enter(Running& slot, const AnimatorStateInfo& info);
    // Advances `slot` by dt and fires its events in the span passed; false when an
    // event call changed the animator's states (the pass then ends).
    bool Step(Running& slot, double dt);
    bool FireEvents(const std::string& state, double from, double to, bool inclusiveFrom);
    // The value of parameter `name` declared as `type` (a trigger also reads as a bool),
    // or null after a warning naming `caller`. Null `caller`: only sizes the values.
    Value* Param(std::string_view name, AnimatorParameterType type, const char* caller) const;
    void SetTriggerByName(const std::string& name) { SetTrigger(name); }

    Running current_, next_;
    bool fading_ = false;
    double fadeDuration_ = 0, fadeElapsed_ = 0;
    int64_t fadeStartFrame_ = -1;
    uint64_t generation_ = 0;  // bumped whenever a state is entered
    mutable std::vector<Value> values_;  // parallel to `parameters`, filled at Awake and on first use
};

}  // namespace engine
