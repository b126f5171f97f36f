#pragma once
// Awaitable delays on the game's scaled clock: they hold while the game is paused
// (time scale 0), are tested once per frame, and resume on the main thread.
#include <chrono>

#include "engine/async/CancellationToken.h"
#include "engine/async/Task.h"

namespace liveops {

// A span of time; any std::chrono duration converts to it.
using TimeSpan = std::chrono::duration<double>;

class ITimeAdapter {
public:
    virtual ~ITimeAdapter() = default;

    // Waits milliseconds / 1000 game seconds; ends normally. Zero or less ends at the
    // first per-frame test (the next frame).
    virtual engine::Task<void> Delay(int milliseconds) = 0;
    // Waits the span in game seconds; ends normally.
    virtual engine::Task<void> Delay(TimeSpan time) = 0;
    // Waits milliseconds / 1000 game seconds or until `ct` is cancelled; the task ends
    // canceled (awaiters get engine::OperationCanceled) when the token is cancelled at
    // the end of the wait, normally otherwise.
    virtual engine::Task<void> Delay(int milliseconds, engine::CancellationToken ct) = 0;
    // Waits the span or until `ct` is cancelled; always ends normally.
    virtual engine::Task<void> Delay(TimeSpan time, engine::CancellationToken ct) = 0;
    // Ends at the end of the current frame (after it has been rendered).
    virtual engine::Task<void> Yield() = 0;
};

}  // namespace liveops
