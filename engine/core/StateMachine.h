#pragma once
// A small state machine over an enum declared with NIVALOR_ENUM, for components whose
// behaviour is a table of states (the gameplay state, the pause flag, an actor's AI).
//
//     engine::StateMachine<DoorState> state{"DoorBehaviour", "state", DoorState::Closed};
//     state.onEnter = [this](DoorState s) { ... };   // set by the owner
//     state.onExit = [this](DoorState s) { ... };
//     state.Request(DoorState::Opening);
//
// A change runs the exit action of the old state, makes the new state current, writes
// `state {component, field, value}` to the trace, then runs the enter action of the new
// state. A change requested while an enter or exit action runs is queued and made once
// that action returns, in request order. One chain (a request and the changes its
// actions queue, which never spans frames) makes at most kMaxChainedChanges changes:
// the rest are dropped with a warning naming the machine and the state refused, so a
// pair of states that request each other cannot hang the frame.
//
// A request for the current state does nothing, unless `reenterCurrent` is set: then it
// runs the exit and enter actions again and traces the state again.
//
// Main thread only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/reflect/Enum.h"

namespace engine {

namespace state_machine_detail {

// What the trace line shows as `value`: the member name by default, or what the
// owner's `traceValue` gives (a flag traced as true/false, a count).
using TracedValue = std::variant<std::string_view, bool, int64_t>;

// Writes `state {component, field, value}` to the current world's trace (none without a world).
void EmitState(std::string_view component, std::string_view field, const TracedValue& value);
// The warning for a change dropped at the chain cap.
void WarnChainCap(std::string_view component, std::string_view field, std::string_view refused, int cap);

}  // namespace state_machine_detail

template <DescribedEnum E>
class StateMachine {
public:
    static constexpr int kMaxChainedChanges = 8;
    using TracedValue = state_machine_detail::TracedValue;

    // `component` and `field` name the machine in its trace lines.
    StateMachine(std::string component, std::string field, E initial)
        : component_(std::move(component)), field_(std::move(field)), current_(initial) {}
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // Actions, set by the owner; either may be empty.
    std::function<void(E)> onEnter;
    std::function<void(E)> onExit;
    // The traced value of a state; empty traces the member name.
    std::function<TracedValue(E)> traceValue;
    bool reenterCurrent = false;

    E current() const { return current_; }
    // The state the machine is heading for: the last queued request, else current().
    E requested() const { return queue_.empty() ? current_ : queue_.back(); }
    bool changing() const { return inAction_; }
    operator E() const { return current_; }

    // Asks for `next`. Outside an action the change (and every change it chains) is
    // made before Request returns; inside an action it is queued.
    void Request(E next) {
        queue_.push_back(next);
        if (inAction_) return;
        int changes = 0;
        size_t head = 0;
        while (head < queue_.size()) {
            E target = queue_[head++];
            if (target == current_ && !reenterCurrent) continue;
            if (changes == kMaxChainedChanges) {
                state_machine_detail::WarnChainCap(component_, field_, EnumName(target), kMaxChainedChanges);
                break;
            }
            ++changes;
            Change(target);
        }
        queue_.clear();
    }

    // Names the machine in its trace lines from now on (an owner known only once its
    // object is built, such as one door among many).
    void SetTraceName(std::string component) { component_ = std::move(component); }

    // Sets the state without actions or a trace line (the owner's initial state).
    void Reset(E state) {
        current_ = state;
        queue_.clear();
    }

private:
    struct ActionScope {
        explicit ActionScope(bool& flag) : flag_(flag) { flag_ = true; }
        ~ActionScope() { flag_ = false; }
        bool& flag_;
    };

    void Change(E target) {
        ActionScope scope(inAction_);
        if (onExit) onExit(current_);
        current_ = target;
        state_machine_detail::EmitState(component_, field_,
                                        traceValue ? traceValue(target) : TracedValue(EnumName(target)));
        if (onEnter) onEnter(target);
    }

    std::string component_;
    std::string field_;
    E current_;
    std::vector<E> queue_;
    bool inAction_ = false;
};

}  // namespace engine
