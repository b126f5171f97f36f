#pragma once
// The observable-event stream of a run: one JSON object per line (JSON Lines).
//
// Every line begins with the keys `ev` (the event kind), `t` (unscaled seconds at the
// start of the current frame: frame × dt, rounded to the microsecond) and `frame`, followed by the event's own
// fields in the order the emitter gave them. The headless driver writes the stream to
// a file and waits on it (`wait-until`); tests read the in-memory copy.
//
// Event kinds and their fields are listed in docs/trace.md. Emitters of the audio, music, analytics and log kinds use the typed
// helpers below; the others call Emit.
//
// Main thread only, except QueueLog, which any thread may call.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The fields of a line are JSON by nature; emitters build them with braces
// (`Emit("link", {{"url", url}})`), so this header includes the full JSON header.
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/event/Event.h"

namespace engine {

class World;

// Thread-safe queue of log lines waiting to be traced on the main thread.
class TraceLogQueue {
public:
    struct Entry {
        LogLevel level;
        std::string text;
    };
    void Push(LogLevel level, std::string_view text);
    std::vector<Entry> Take();
    bool empty() const { return size_.load(std::memory_order_acquire) == 0; }

private:
    std::mutex mutex_;
    std::vector<Entry> entries_;
    std::atomic<size_t> size_{0};
};

class Trace {
public:
    explicit Trace(World& world);
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    // Writes the stream to `path` from now on (the file is truncated), flushing after
    // every line so that a crash keeps everything traced before it. Replaces a file
    // opened earlier. `-` writes to standard output. False (and logged) when the file
    // cannot be opened.
    [[nodiscard]] bool Open(const std::string& path);
    // Stops writing to the file; in-memory capture and the line event go on.
    void Close();
    bool isOpen() const;

    // Emits the first line of a run: `trace_start {version, seed, dt}`.
    void Start(uint64_t seed, double dt, std::string_view version);

    // Appends one line of kind `ev`. `fields` is a JSON object whose keys follow `ev`,
    // `t` and `frame` in their given order; null means no fields; any other value is
    // kept under the key "value". A field named `ev`, `t` or `frame` is dropped (with
    // a warning) rather than overwrite the line's header.
    void Emit(std::string_view ev, nlohmann::ordered_json fields);
    void Emit(std::string_view ev);

    // ---- Typed helpers for the kinds the engine modules emit -------------------------
    // `sound {group, at}`: `at` is [x, y, z] in metres, or null for a 2-D sound.
    void Sound(std::string_view group, std::optional<Vec3> at);
    // `music {playlist, action}`; action is "start", "change", "restart", "stop",
    // "pause" or "resume".
    void Music(std::string_view playlist, std::string_view action);
    // `music {playlist, action: "fade", target, seconds}`.
    void MusicFade(std::string_view playlist, float target, float seconds);
    // `analytics {sink, name, params}`; `params` is a JSON object (null becomes {}).
    void Analytics(std::string_view sink, std::string_view name, const nlohmann::ordered_json& params);
    // `log {level, text}`.
    void LogLine(LogLevel level, std::string_view text);

    // ---- Log lines from any thread ----------------------------------------------------
    // Thread-safe. Queues a `log` line; the queue is emitted, in order, on the main
    // thread before the next line is emitted and at the end of every frame, so a line
    // logged on the main thread keeps its place among the frame's other lines and one
    // logged elsewhere appears at the next frame boundary at the latest.
    void QueueLog(LogLevel level, std::string_view text);
    // Emits every queued log line now (main thread).
    void FlushQueuedLogs();

    // ---- Observation ------------------------------------------------------------------
    // Raised for every line, after it is written.
    Event<const nlohmann::ordered_json&> lineEmitted;
    // Every line emitted while capture is on (the default), oldest first.
    const std::vector<nlohmann::ordered_json>& lines() const;
    void SetCapture(bool capture);
    void ClearLines();

    // A float as the double with the same shortest decimal form (0.1f → 0.1), so the
    // stream shows what the code wrote rather than binary noise.
    static double Number(float value);

    // The queue behind QueueLog, shared with LogSink so that a log line racing the
    // end of the world has somewhere safe to go.
    std::shared_ptr<TraceLogQueue> logQueue() const { return logQueue_; }

private:
    struct Impl;
    World& world_;
    std::shared_ptr<TraceLogQueue> logQueue_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
