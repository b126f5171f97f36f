#include "engine/trace/LogSink.h"

#include "engine/trace/Trace.h"

namespace engine {

LogSink::LogSink(Trace& trace, LogLevel minLevel) {
    // The queue is shared, so a line logged on another thread while the world is
    // being torn down still lands somewhere valid.
    std::shared_ptr<TraceLogQueue> queue = trace.logQueue();
    sinkId_ = Log::AddSink([queue, minLevel](LogLevel level, std::string_view text) {
        if (static_cast<int>(level) >= static_cast<int>(minLevel)) queue->Push(level, text);
    });
}

LogSink::~LogSink() { Log::RemoveSink(sinkId_); }

}  // namespace engine
