/*
 * Runs coroutines and delayed calls on behalf of components. A started routine runs at once to its
 * first wait; each later pass resumes those whose wait is over, and a routine that awaits another
 * polls a done flag the child sets. Stopping or cancelling only marks an entry, and the end of a
 * pass removes it, so running code can stop itself or others. The counters on the owner must match
 * its unmarked entries, because lookups return early when they are zero.
 */
#include "engine/routine/Routine.h"

#include <algorithm>
#include <exception>

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

// Logs the exception and lets it go no further, so one failing routine does not end the pass. The
// done flag is set first: for a waiting parent, a child that failed counts as finished.
void Routine::promise_type::unhandled_exception() {
    *done = true;
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("routine failed: ") + e.what());
    } catch (...) {
        Log::Error("routine failed with an unknown exception");
    }
}

// Replaces the whole condition, so no predicate or child flag of the last wait remains. The caller
// fills in what the kind needs afterwards.
void detail::PrepareWait(WaitCondition& w, WaitCondition::Kind kind) {
    const TimeState& t = World::Current().time();
    w = WaitCondition{};
    w.kind = kind;
    w.startFrame = t.frameCount;
    w.start = kind == WaitCondition::Kind::RealTime ? t.unscaledTime : t.time;
}

Routine::ChildAwaiter Routine::operator co_await() && {
    return ChildAwaiter{std::move(*this), nullptr};
}

bool Routine::ChildAwaiter::await_suspend(Routine::Handle parent) {
    Routine::Handle h = child.release();
    // Nothing to wait for: returning false lets the parent carry on immediately.
    if (!h) return false;
    // Fetched before StartChild, which may destroy the frame. The parent polls this flag and not
    // the handle, since a finished child can be swept before the parent looks.
    done = h.promise().done;
    detail::PrepareWait(parent.promise().wait, WaitCondition::Kind::Child);
    parent.promise().wait.childDone = done;
    World::Current().routines().StartChild(h);
    // The child may have finished at once; the parent still resumes at the next pass.
    return true;
}

// Also frees frames of stopped routines that no sweep has reached yet.
RoutineRunner::~RoutineRunner() {
    for (auto& e : entries_)
        if (e->handle) e->handle.destroy();
}

// Takes over the coroutine frame. The routine may already have finished when this returns.
void RoutineRunner::Start(Component& owner, std::string name, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    if (!owner.gameObject().activeInHierarchy() || owner.destroyRequested()) {
        // A routine cannot start on an inactive object.
        Log::Warning("routine " + name + " not started: its object is inactive");
        // release() gave up ownership, so the frame would leak if it were not destroyed here.
        h.destroy();
        return;
    }
    // Each entry has its own allocation, so references to it stay valid when a running routine
    // starts others and entries_ grows.
    auto entry = std::make_unique<Entry>(Entry{Ref<Component>(&owner), &owner, std::move(name), h});
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    // Raised before Resume, because a routine that ends at once lowers it again in Kill.
    ++owner.routineCount_;
    Resume(*e);
}

// The child takes the owner and name of the routine now running, so stopping by name stops both.
void RoutineRunner::StartChild(Routine::Handle h) {
    if (!running_) {
        h.destroy();
        return;
    }
    auto entry = std::make_unique<Entry>(Entry{running_->owner, running_->ownerRaw, running_->name, h});
    Entry* e = entry.get();
    Entry* parent = running_;
    entries_.push_back(std::move(entry));
    if (Component* c = e->owner.get()) ++c->routineCount_;
    Resume(*e);
    running_ = parent;
}

void RoutineRunner::Resume(Entry& e) {
    // Resumes nest when a routine starts another, so the outer one is put back afterwards.
    Entry* outer = running_;
    running_ = &e;
    e.handle.resume();
    running_ = outer;
    if (e.handle.done()) Kill(e);
}

// Only marks the entry, since the routine may be executing right now. The early return keeps the
// owner's count from dropping twice.
void RoutineRunner::Kill(Entry& e) {
    if (e.stopped) return;
    e.stopped = true;
    needsSweep_ = true;
    if (Component* c = e.owner.get()) --c->routineCount_;
}

void RoutineRunner::Stop(Component& owner, std::string_view name) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : entries_)
        if (!e->stopped && e->ownerRaw == &owner && e->name == name) Kill(*e);
}

void RoutineRunner::StopAll(Component& owner) {
    if (owner.routineCount_ == 0) return;
    for (auto& e : entries_)
        if (!e->stopped && e->ownerRaw == &owner) Kill(*e);
}

bool RoutineRunner::IsRunning(const Component& owner, std::string_view name) const {
    if (owner.routineCount_ == 0) return false;
    for (auto& e : entries_)
        if (!e->stopped && e->ownerRaw == &owner && e->name == name) return true;
    return false;
}

bool RoutineRunner::Ready(const WaitCondition& w) const {
    const TimeState& t = world_.time();
    // Every wait lasts at least one frame, even one of zero duration.
    if (t.frameCount <= w.startFrame) return false;
    switch (w.kind) {
        case WaitCondition::Kind::None: return true;
        // Three frames from frame 10 are over at frame 13.
        case WaitCondition::Kind::Frames: return t.frameCount - w.startFrame >= w.frames;
        case WaitCondition::Kind::GameTime: return t.time - w.start >= w.duration - kWaitEpsilon;
        case WaitCondition::Kind::RealTime: return t.unscaledTime - w.start >= w.duration - kWaitEpsilon;
        // An empty predicate does not wait.
        case WaitCondition::Kind::Predicate: return !w.predicate || w.predicate();
        case WaitCondition::Kind::Child: return !w.childDone || *w.childDone;
    }
    return true;
}

void RoutineRunner::Run() {
    // Routines started during the pass are not resumed by it: their first wait began
    // this frame and every wait lasts at least until the next one.
    size_t n = entries_.size();
    // Goes by index because Resume may append to entries_, which would invalidate iterators.
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.stopped) continue;
        if (!e.owner) {
            e.stopped = true;
            needsSweep_ = true;
            continue;
        }
        if (e.owner->destroyRequested()) continue;  // no callbacks once Destroy was called
        if (Ready(e.handle.promise().wait)) Resume(e);
    }
    Sweep();
}

void RoutineRunner::Sweep() {
    // Frames must not be destroyed while a routine is on the call stack.
    if (!needsSweep_ || running_) return;
    // Cleared first, so a Kill caused by a destructor below asks for another sweep.
    needsSweep_ = false;
    std::vector<Routine::Handle> dead;
    std::erase_if(entries_, [&](const std::unique_ptr<Entry>& e) {
        if (!e->stopped) return false;
        dead.push_back(e->handle);
        return true;
    });
    // Destroying a frame runs destructors of its locals, which may stop other routines.
    for (auto h : dead) h.destroy();
}

// ---- Delayed calls ------------------------------------------------------------------

void DelayedCalls::Add(Component& owner, std::string name, double delay, double repeat, std::function<void()> call) {
    // A negative `repeat` means run once. The sequence number breaks ties and identifies the entry
    // while the vector moves.
    entries_.push_back(Entry{Ref<Component>(&owner), &owner, std::move(name), world_.time().time + delay, repeat,
                             nextSeq_++, std::move(call)});
    ++owner.invokeCount_;
}

void DelayedCalls::Cancel(Component& owner, std::string_view name) {
    for (auto& e : entries_)
        if (!e.cancelled && e.ownerRaw == &owner && e.name == name) {
            // Left in place because Run may be in the middle of a callback; Run erases it at the
            // end.
            e.cancelled = true;
            --owner.invokeCount_;
        }
}

void DelayedCalls::CancelAll(Component& owner) {
    if (owner.invokeCount_ == 0) return;
    for (auto& e : entries_)
        if (!e.cancelled && e.ownerRaw == &owner) {
            e.cancelled = true;
            --owner.invokeCount_;
        }
}

bool DelayedCalls::IsPending(const Component& owner, std::string_view name) const {
    if (owner.invokeCount_ == 0) return false;
    for (auto& e : entries_)
        if (!e.cancelled && e.ownerRaw == &owner && e.name == name) return true;
    return false;
}

bool DelayedCalls::IsPending(const Component& owner) const { return owner.invokeCount_ > 0; }

void DelayedCalls::Run() {
    const double now = world_.time().time;
    // Due calls, earliest first, then in the order they were made. Calls added while
    // running wait for the next pass.
    std::vector<std::pair<double, uint64_t>> order;
    for (auto& e : entries_)
        if (!e.cancelled && now >= e.due - kWaitEpsilon) order.emplace_back(e.due, e.seq);
    if (!order.empty()) {
        std::sort(order.begin(), order.end());
        for (auto& [when, seq] : order) {
            // Looked up again for each call, since earlier callbacks may have grown entries_ and
            // moved its elements.
            auto it = std::find_if(entries_.begin(), entries_.end(), [s = seq](const Entry& e) { return e.seq == s; });
            if (it == entries_.end() || it->cancelled) continue;
            Component* owner = it->owner.get();
            if (!owner || owner->destroyRequested()) {
                it->cancelled = true;
                if (owner) --owner->invokeCount_;
                continue;
            }
            // Copied because the callback may add entries and so move the stored function while it
            // runs.
            std::function<void()> call = it->call;
            if (it->repeat >= 0) {
                // Counts from the old due time, so lateness does not add up: due 2.0 with repeat
                // 0.5, run at 2.03, is next due at 2.5. It runs once per pass even when far
                // behind.
                it->due += it->repeat > 0 ? it->repeat : world_.time().deltaTime;
            } else {
                // Marked before the call, so the callback no longer finds itself pending.
                it->cancelled = true;
                --owner->invokeCount_;
            }
            call();  // may add or cancel entries; `it` is not used after this
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.cancelled; });
}

}  // namespace engine
