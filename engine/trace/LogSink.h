#pragma once
// Forwards engine::Log lines into the trace as `log {level, text}`.
//
// The log calls its sinks under its own lock and from any thread, so this sink never
// emits directly: it queues the line (Trace::QueueLog) and the trace emits the queue on
// the main thread before its next line and at the end of every frame. A listener of
// the trace may therefore log without deadlocking, and lines from worker threads are
// traced in the order they were logged.
#include <memory>

#include "engine/core/Log.h"

namespace engine {

class Trace;
class TraceLogQueue;

class LogSink {
public:
    // Starts forwarding lines of `minLevel` and above to `trace`.
    explicit LogSink(Trace& trace, LogLevel minLevel = LogLevel::Debug);
    // Stops forwarding; lines already queued are still emitted by the trace.
    ~LogSink();
    LogSink(const LogSink&) = delete;
    LogSink& operator=(const LogSink&) = delete;

private:
    int sinkId_ = 0;
};

}  // namespace engine
