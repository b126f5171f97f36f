#pragma once
// Work started and not waited for ("fire and forget"). A task that nobody awaits would
// only leave a log line when it faults; Detach watches it instead: a fault is logged
// with `what`, recorded with the crash reporter (while its collection is on), and
// reported through `onFault`, which is where the owner raises its failure event. A
// task that ends canceled is not a fault. Main thread.
#include <functional>
#include <string>

#include "engine/async/Task.h"

namespace liveops {

namespace detail {
// Logs and records the fault of a detached task; returns false when `error` is empty.
bool ReportDetachedFault(std::exception_ptr error, const std::string& what);
}  // namespace detail

// `onFault` runs only while `owner` is alive.
template <class T>
void Detach(engine::Object& owner, const engine::Task<T>& task, std::string what, std::function<void()> onFault = {}) {
    task.ContinueWith(owner, [what = std::move(what), onFault = std::move(onFault)](const engine::Task<T>& t) {
        if (!t.IsFaulted()) return;
        if (detail::ReportDetachedFault(t.Exception(), what) && onFault) onFault();
    });
}

// For work of plain objects: only logged and recorded.
template <class T>
void Detach(const engine::Task<T>& task, std::string what) {
    task.ContinueWith([what = std::move(what)](const engine::Task<T>& t) {
        if (t.IsFaulted()) detail::ReportDetachedFault(t.Exception(), what);
    });
}

}  // namespace liveops
