/*
 * Plays named states by moving a clock along each, fires events the clock passes by calling
 * methods by name on the object's other components, and stores typed parameters. Awake enters the
 * starting state, and AnimationSystem calls Advance while the component is enabled. Play and
 * CrossFade only fill the slots current_ and next_; time moves in Advance. Each Enter raises
 * generation_, which tells a running event pass that a handler has changed the state and that it
 * must stop.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/reflect/TypeInfo.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(Animator)

const std::string Animator::kEmpty;

namespace {

const char* TypeName(AnimatorParameterType t) {
    switch (t) {
        case AnimatorParameterType::Float: return "float";
        case AnimatorParameterType::Int: return "int";
        case AnimatorParameterType::Bool: return "bool";
        case AnimatorParameterType::Trigger: return "trigger";
    }
    return "?";
}

// Critically damped approach of `target` (the usual game "smooth damp"); `velocity`
// carries over between calls.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    if (dt <= 0) return current;
    // Keeps the division below finite when the smoothing time is zero or negative.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.f / smoothTime;
    const float x = omega * dt;
    const float e = 1.f / (1.f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = current - target;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // No overshoot past the target.
    if ((target - current > 0.f) == (out > target)) {
        // Going from 0 to 1, an out of 1.1 lands here, and so does 0.9 when going from 2 to 1.
        // Clearing the velocity keeps the next call from being carried on past the target.
        out = target;
        velocity = 0;
    }
    return out;
}

}  // namespace

void Animator::Awake() {
    values_.clear();
    Param("", AnimatorParameterType::Float, nullptr);  // sizes values_ to the declarations
    const AnimatorStateInfo* first = nullptr;
    if (!defaultState.empty()) first = FindState(defaultState, "default state");
    // A default name that matches nothing falls back to the first declared state. With no states
    // at all, current_ keeps an empty name, which the other methods take as nothing playing.
    if (!first && !states.empty()) first = &states.front();
    if (first) Enter(current_, *first);
}

void Animator::OnEnable() {
    World::Current().Service<AnimationSystem>().Add(*this, [](Component& c) { static_cast<Animator&>(c).Advance(); });
}

void Animator::OnDisable() { AnimationSystem::RemoveFromCurrent(*this); }

// The result points into states, so it holds only until that list changes; Enter copies what it
// needs.
const AnimatorStateInfo* Animator::FindState(std::string_view name, const char* caller) const {
    for (const AnimatorStateInfo& s : states)
        if (s.name == name) return &s;
    Log::Warning("animator " + gameObject().name() + ": " + caller + ": no state " + std::string(name));
    return nullptr;
}

void Animator::Enter(Running& slot, const AnimatorStateInfo& info) {
    slot.name = info.name;
    slot.length = std::max(0.f, info.length);
    slot.loop = info.loop;
    slot.time = 0;
    // Lets the first step include its starting time, without which an event at time 0 would not
    // fire.
    slot.fresh = true;
    slot.enteredFrame = World::Current().time().frameCount;
    ++generation_;
}

void Animator::Play(const std::string& state) {
    const AnimatorStateInfo* info = FindState(state, "Play");
    // An unknown state returns before the slots are touched, so a running fade goes on.
    if (!info) return;
    if (fading_) {  // the fade's target becomes current first
        current_ = next_;
        fading_ = false;
    }
    // A state already playing is not restarted. As this check follows the promotion above, playing
    // the target of a fade ends the fade but keeps the target's time.
    if (current_.name == state) return;
    Enter(current_, *info);
}

void Animator::CrossFade(const std::string& state, float seconds) {
    if (seconds <= 0) {
        Play(state);
        return;
    }
    const AnimatorStateInfo* info = FindState(state, "CrossFade");
    if (!info) return;
    if (fading_) {  // the fade's target becomes current first
        // If a fade from A to B is interrupted by one to C, A is dropped, B becomes current at
        // once and the new fade runs from B to C.
        current_ = next_;
        fading_ = false;
    }
    if (current_.name == state) return;
    if (current_.name.empty()) {  // nothing to fade from
        Enter(current_, *info);
        return;
    }
    Enter(next_, *info);
    fading_ = true;
    fadeDuration_ = seconds;
    fadeElapsed_ = 0;
    fadeStartFrame_ = next_.enteredFrame;
}

double Animator::normalizedTime() const {
    // A state without length counts as finished. Otherwise loops are not wrapped: a time of 5 in a
    // state of length 2 gives 2.5.
    if (current_.length <= 0) return current_.name.empty() ? 0.0 : 1.0;
    return current_.time / current_.length;
}

void Animator::Advance() {
    if (current_.name.empty()) return;
    const TimeState& clock = World::Current().time();
    // False means a handler changed the state or stopped this component, so the slots are no
    // longer those this pass began with and the rest is left to a later frame.
    if (!Step(current_, clock.deltaTime)) return;
    if (!fading_) return;
    if (!Step(next_, clock.deltaTime)) return;
    // The frame that started the fade adds nothing, just as Step holds a new state's clock: a fade
    // begun in frame 10 first counts the delta of frame 11.
    if (fadeStartFrame_ != clock.frameCount) fadeElapsed_ += clock.deltaTime;
    if (fadeElapsed_ >= fadeDuration_ - kWaitEpsilon) {
        // Copied with its time, and without Enter, so the new state plays on from where the fade
        // brought it.
        current_ = next_;
        fading_ = false;
    }
}

bool Animator::Step(Running& slot, double dt) {
    // A state entered earlier in this frame stays at time 0 for now, but the step still runs, so
    // its events at time 0 fire in the same frame.
    if (slot.enteredFrame == World::Current().time().frameCount) dt = 0;
    const double from = slot.time;
    slot.time += dt;
    // Only the first step after entry includes its start. Later steps leave it out, because the
    // step before already covered that moment and the event would fire twice.
    const bool inclusive = slot.fresh;
    slot.fresh = false;
    if (events.empty()) return true;
    // An event that re-enters the slot bumps generation_, which ends the pass before
    // the name is read again.
    return FireEvents(slot.name, from, slot.time, inclusive);
}

bool Animator::FireEvents(const std::string& state, double from, double to, bool inclusiveFrom) {
    double length = 0;
    bool loop = false;
    for (const AnimatorStateInfo& s : states)
        if (s.name == state) length = s.length, loop = s.loop;
    // A state that does not loop has only cycle 0. In a looping state of length 2, a step from 1.9
    // to 2.1 covers cycles 0 and 1, so an event at time 0 is found at 2.0.
    const bool cycles = loop && length > 0;
    const int64_t firstCycle = cycles ? static_cast<int64_t>(std::floor(from / length)) : 0;
    int64_t lastCycle = cycles ? static_cast<int64_t>(std::floor((to + kWaitEpsilon) / length)) : 0;
    lastCycle = std::min(lastCycle, firstCycle + 1000);  // a huge frame cannot spin for ever
    const uint64_t generation = generation_;
    for (int64_t k = firstCycle; k <= lastCycle; ++k) {
        // Events of one cycle in time order (list order for equal times), without a
        // sorted copy: pick the next larger (time, index) each round.
        double lastTime = -1;
        size_t lastIndex = SIZE_MAX;
        for (;;) {
            // With times 0.5, 0.2 and 0.5, the rounds pick indices 1, 0 and 2. The list is read
            // afresh each round, so a handler may change it.
            size_t pick = SIZE_MAX;
            for (size_t i = 0; i < events.size(); ++i) {
                const AnimatorEvent& e = events[i];
                if (e.state != state) continue;
                const bool after = e.time > lastTime || (e.time == lastTime && (lastIndex == SIZE_MAX || i > lastIndex));
                if (!after) continue;
                if (pick == SIZE_MAX || e.time < events[pick].time) pick = i;
            }
            if (pick == SIZE_MAX) break;
            lastTime = events[pick].time;
            lastIndex = pick;
            const double at = static_cast<double>(k) * length + events[pick].time;
            // The same tolerance serves both ends: an event taken slightly early at the end of one
            // step is left out at the start of the next.
            const bool inSpan = (inclusiveFrom ? at >= from - kWaitEpsilon : at > from + kWaitEpsilon) &&
                                at <= to + kWaitEpsilon;
            if (!inSpan) continue;
            const std::string method = events[pick].method;  // the call may change the list
            int reached = 0;
            GameObject& go = gameObject();
            // The size is read again each time round, as a called method may add or remove
            // components.
            for (size_t c = 0; c < go.components().size(); ++c) {
                Component* comp = go.components()[c].get();
                if (comp == this || comp->destroyRequested()) continue;
                if (InvokeMethod(*comp, method)) ++reached;
            }
            if (reached == 0)
                Log::Error("animator " + go.name() + ": event " + method + " of state " + state + " has no receiver");
            // Checked after each event, before state is read again: it refers to the slot's own
            // name, which a handler may have replaced. The remaining events of the step are
            // dropped.
            if (generation != generation_ || destroyRequested() || !isActiveAndEnabled()) return false;
        }
    }
    return true;
}

// ---- Parameters -----------------------------------------------------------------------

Animator::Value* Animator::Param(std::string_view name, AnimatorParameterType type, const char* caller) const {
    // values_ runs parallel to parameters by index and only grows here. Declarations may be
    // appended at run time, but inserting or reordering them would pair names with the wrong
    // values.
    while (values_.size() < parameters.size()) {  // declarations added since Awake
        const AnimatorParameter& p = parameters[values_.size()];
        values_.push_back(Value{p.defaultFloat, p.defaultInt, p.defaultBool, 0.f});
    }
    // Awake passes no caller: it wants only the sizing above, not a lookup or a warning.
    if (!caller) return nullptr;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name != name) continue;
        const AnimatorParameterType declared = parameters[i].type;
        // The bool accessors also accept a trigger, as both live in b; the trigger methods do not
        // accept a bool.
        const bool boolLike = type == AnimatorParameterType::Bool && declared == AnimatorParameterType::Trigger;
        if (declared != type && !boolLike) {
            Log::Warning("animator " + gameObject().name() + ": " + caller + ": parameter " + std::string(name) +
                         " is a " + TypeName(declared));
            return nullptr;
        }
        return &values_[i];
    }
    Log::Warning("animator " + gameObject().name() + ": " + caller + ": no parameter " + std::string(name));
    return nullptr;
}

void Animator::SetFloat(std::string_view name, float value) {
    // Setting the value outright clears the velocity, so a later damped call starts from rest.
    if (Value* v = Param(name, AnimatorParameterType::Float, "SetFloat")) v->f = value, v->velocity = 0;
}

void Animator::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
    if (Value* v = Param(name, AnimatorParameterType::Float, "SetFloat"))
        v->f = SmoothDamp(v->f, value, v->velocity, dampTime, deltaTime);
}

float Animator::GetFloat(std::string_view name) const {
    const Value* v = Param(name, AnimatorParameterType::Float, "GetFloat");
    // An unknown name or a wrong type reads as 0, after the warning from Param.
    return v ? v->f : 0.f;
}

void Animator::SetInteger(std::string_view name, int value) {
    if (Value* v = Param(name, AnimatorParameterType::Int, "SetInteger")) v->i = value;
}

int Animator::GetInteger(std::string_view name) const {
    const Value* v = Param(name, AnimatorParameterType::Int, "GetInteger");
    return v ? v->i : 0;
}

void Animator::SetBool(std::string_view name, bool value) {
    if (Value* v = Param(name, AnimatorParameterType::Bool, "SetBool")) v->b = value;
}

bool Animator::GetBool(std::string_view name) const {
    const Value* v = Param(name, AnimatorParameterType::Bool, "GetBool");
    return v && v->b;
}

void Animator::SetTrigger(std::string_view name) {
    // The flag stays set until ResetTrigger or SetBool with false clears it; reading it with
    // GetBool does not.
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "SetTrigger")) v->b = true;
}

void Animator::ResetTrigger(std::string_view name) {
    if (Value* v = Param(name, AnimatorParameterType::Trigger, "ResetTrigger")) v->b = false;
}

}  // namespace engine
