/*
 * Turns each event into one JSON object stamped with the world's frame clock, then hands it to the
 * open file, the in-memory list and the listeners of lineEmitted, in that order. The typed helpers
 * only assemble fields; they all end in the two-argument Emit. Log lines take a detour through a
 * mutex-guarded queue that other threads may fill. The main thread drains that queue before an
 * event is built, at the end of each frame and on destruction.
 */
#include "engine/trace/Trace.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "engine/core/World.h"

namespace engine {

using Json = nlohmann::ordered_json;

void TraceLogQueue::Push(LogLevel level, std::string_view text) {
    std::lock_guard lock(mutex_);
    entries_.push_back(Entry{level, std::string(text)});
    // Stored while the mutex is held, so the count matches the entries, yet empty() can read it
    // without locking on every Emit.
    size_.store(entries_.size(), std::memory_order_release);
}

// Swapping hands over the whole batch and keeps the lock short. Lines pushed while the caller
// works through the batch form the next one.
std::vector<TraceLogQueue::Entry> TraceLogQueue::Take() {
    std::lock_guard lock(mutex_);
    std::vector<Entry> out;
    out.swap(entries_);
    size_.store(0, std::memory_order_release);
    return out;
}

struct Trace::Impl {
    std::FILE* file = nullptr;
    std::string path;
    bool capture = true;
    std::vector<Json> lines;
    int endOfFrameHook = 0;
    // True while FlushQueuedLogs emits. Emit and FlushQueuedLogs both check it, so a log line
    // being emitted does not start a nested flush.
    bool flushing = false;
};

Trace::Trace(World& world) : world_(world), logQueue_(std::make_shared<TraceLogQueue>()), impl_(std::make_unique<Impl>()) {
    // The hook captures `this`, so the destructor must remove it before the members go away.
    impl_->endOfFrameHook = world_.AddPhaseHook(Phase::EndOfFrame, [this] { FlushQueuedLogs(); });
}

Trace::~Trace() {
    world_.RemovePhaseHook(impl_->endOfFrameHook);
    // Comes before Close so that lines still queued reach the file.
    FlushQueuedLogs();
    Close();
}

bool Trace::Open(const std::string& path) {
    if (path == "-") {
        Close();
        impl_->file = stdout;
        impl_->path = "standard output";
        return true;
    }
    // The new file is opened before the old one is closed: if this fails, the stream in use
    // carries on unchanged.
    std::FILE* f = std::fopen(path.c_str(), "w");
    if (!f) {
        Log::Error("Trace: cannot open '" + path + "' for writing");
        return false;
    }
    Close();
    impl_->file = f;
    impl_->path = path;
    return true;
}

void Trace::Close() {
    // Standard output belongs to the process, so it is only let go of, not closed.
    if (impl_->file && impl_->file != stdout) std::fclose(impl_->file);
    impl_->file = nullptr;
    impl_->path.clear();
}

bool Trace::isOpen() const { return impl_->file != nullptr; }

void Trace::Start(uint64_t seed, double dt, std::string_view version) {
    Json fields;
    fields["version"] = std::string(version);
    fields["seed"] = seed;
    fields["dt"] = dt;
    Emit("trace_start", std::move(fields));
}

void Trace::Emit(std::string_view ev) { Emit(ev, Json()); }

void Trace::Emit(std::string_view ev, Json fields) {
    // Log lines queued so far happened before this event: they go first.
    if (!impl_->flushing && !logQueue_->empty()) FlushQueuedLogs();

    const TimeState& clock = world_.time();
    Json line = Json::object();
    line["ev"] = std::string(ev);
    // Rounded to the microsecond, so frame × dt shows as 0.016667, not 0.016666666666666666.
    line["t"] = std::round(static_cast<double>(clock.frameCount) * clock.dt * 1e6) / 1e6;
    line["frame"] = clock.frameCount;
    std::vector<std::string> dropped;
    if (fields.is_object()) {
        for (auto& [key, value] : fields.items()) {
            if (key == "ev" || key == "t" || key == "frame") {
                // Only noted here; the warning waits until the line has been stored, so a log sink
                // that feeds it back queues it behind this line.
                dropped.push_back(key);
                continue;
            }
            line[key] = std::move(value);
        }
    } else if (!fields.is_null()) {
        line["value"] = std::move(fields);
    }

    if (impl_->file) {
        // An indent of -1 keeps the object on one line, and the `replace` handler substitutes
        // invalid UTF-8 where the default would throw.
        const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        const bool ok = std::fputs(text.c_str(), impl_->file) >= 0 && std::fputc('\n', impl_->file) != EOF &&
                        std::fflush(impl_->file) == 0;
        if (!ok) {
            // Copied first because Close clears the path. Closing before logging means later lines
            // skip the file, while capture and listeners still receive this one.
            const std::string path = impl_->path;
            Close();
            Log::Error("Trace: writing '" + path + "' failed; the trace file is closed");
        }
    }
    if (impl_->capture) impl_->lines.push_back(line);
    for (const std::string& key : dropped)
        Log::Warning("Trace: field '" + key + "' of event '" + std::string(ev) + "' clashes with the line header; dropped");
    // Listeners get the local object, not the captured copy, so a listener that emits or calls
    // ClearLines cannot invalidate the reference.
    lineEmitted.Invoke(line);
}

void Trace::Sound(std::string_view group, std::optional<Vec3> at) {
    Json fields;
    fields["group"] = std::string(group);
    if (at) fields["at"] = Json::array({Number(at->x), Number(at->y), Number(at->z)});
    else fields["at"] = nullptr;
    Emit("sound", std::move(fields));
}

void Trace::Music(std::string_view playlist, std::string_view action) {
    Json fields;
    fields["playlist"] = std::string(playlist);
    fields["action"] = std::string(action);
    Emit("music", std::move(fields));
}

void Trace::MusicFade(std::string_view playlist, float target, float seconds) {
    Json fields;
    fields["playlist"] = std::string(playlist);
    fields["action"] = "fade";
    fields["target"] = Number(target);
    fields["seconds"] = Number(seconds);
    Emit("music", std::move(fields));
}

void Trace::Analytics(std::string_view sink, std::string_view name, const Json& params) {
    Json fields;
    fields["sink"] = std::string(sink);
    fields["name"] = std::string(name);
    fields["params"] = params.is_null() ? Json::object() : params;
    Emit("analytics", std::move(fields));
}

void Trace::LogLine(LogLevel level, std::string_view text) {
    Json fields;
    fields["level"] = LogLevelName(level);
    fields["text"] = std::string(text);
    Emit("log", std::move(fields));
}

void Trace::QueueLog(LogLevel level, std::string_view text) { logQueue_->Push(level, text); }

void Trace::FlushQueuedLogs() {
    if (impl_->flushing) return;
    impl_->flushing = true;
    // A line logged while these are emitted (by a listener, say) is queued again and
    // taken by the next round; the rounds are bounded so that a listener that logs on
    // every line cannot hold the frame, and what is left waits for the next flush.
    for (int round = 0; round < 8 && !logQueue_->empty(); ++round)
        for (auto& entry : logQueue_->Take()) LogLine(entry.level, entry.text);
    impl_->flushing = false;
}

const std::vector<Json>& Trace::lines() const { return impl_->lines; }
void Trace::SetCapture(bool capture) { impl_->capture = capture; }
void Trace::ClearLines() { impl_->lines.clear(); }

double Trace::Number(float value) {
    char buffer[32];
    // Writes the shortest decimal that reads back as the same float, which is then parsed as a
    // double: 0.1f gives "0.1" and so 0.1, where a plain cast gives about 0.100000001. One byte of
    // the buffer is held back for the terminator that strtod needs and to_chars does not write.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer - 1, value);
    if (ec != std::errc()) return static_cast<double>(value);
    *end = '\0';
    return std::strtod(buffer, nullptr);
}

}  // namespace engine
