/*
 * Answers dependency checks from the world's backend settings, holds the process-wide app object
 * and log level, and appends crash reports to a file. Both check methods go through RunCheck and
 * differ in how a failed check reaches the caller. The app object sits in one static slot that is
 * read and changed under one mutex. The backend's destructor calls ResetForTests, which puts app,
 * log level and reporter flags back to their start values.
 */
#include "sdk/cloud/CloudApp.h"

#include <atomic>
#include <fstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/async/TaskCompletionSource.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace sdk::cloud {

namespace {
std::atomic<LogLevel> gLogLevel{LogLevel::Info};

struct CheckAnswer {
    DependencyStatus status = DependencyStatus::UnavailableOther;
    std::string error;
};

// Queues the check on the backend; `answer` runs on the worker.
void RunCheck(engine::World& world, std::function<void(const CheckAnswer&)> answer) {
    CloudBackend& backend = CloudBackend::Of(world);
    // The answer is copied here, on the calling thread, so the worker never reads the settings and
    // a later change affects only later checks.
    CheckAnswer result{backend.settings.dependencyStatus, backend.settings.dependencyCheckError};
    backend.RunAfter(backend.settings.dependencyLatencyMs, [result, answer = std::move(answer)] { answer(result); });
}
}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Verbose: return "Verbose";
        case LogLevel::Debug: return "Debug";
        case LogLevel::Info: return "Info";
        case LogLevel::Warning: return "Warning";
        case LogLevel::Error: return "Error";
        case LogLevel::Assert: return "Assert";
    }
    return "Info";
}

CloudBackendSettings& CloudApp::Settings() { return CloudBackend::Of(engine::World::Current()).settings; }

void CloudApp::CheckAndFixDependenciesAsync(engine::World& world, std::function<void(DependencyStatus)> continuation) {
    RunCheck(world, [continuation = std::move(continuation)](const CheckAnswer& answer) {
        // The error text outranks the status: with a text set and the status Available, the caller
        // still gets UnavailableOther.
        if (!answer.error.empty()) {
            engine::Log::Error("Cloud dependency check failed: " + answer.error);
            continuation(DependencyStatus::UnavailableOther);
            return;
        }
        continuation(answer.status);
    });
}

engine::Task<DependencyStatus> CloudApp::CheckAndFixDependencies(engine::World& world) {
    engine::TaskCompletionSource<DependencyStatus> tcs;
    RunCheck(world, [tcs](const CheckAnswer& answer) mutable {
        if (!answer.error.empty()) tcs.TrySetException(std::make_exception_ptr(std::runtime_error(answer.error)));
        else tcs.TrySetResult(answer.status);
    });
    return tcs.Task();
}

std::mutex& CloudApp::Mutex() {
    static std::mutex mutex;
    return mutex;
}

// Hands out the slot itself, not a copy, so callers must hold Mutex() while they use the
// reference.
std::shared_ptr<CloudApp>& CloudApp::Slot() {
    static std::shared_ptr<CloudApp> slot;
    return slot;
}

std::shared_ptr<CloudApp> CloudApp::DefaultInstance() {
    std::lock_guard lock(Mutex());
    if (!Slot()) Slot() = std::shared_ptr<CloudApp>(new CloudApp());
    return Slot();
}

std::shared_ptr<CloudApp> CloudApp::Existing() {
    std::lock_guard lock(Mutex());
    return Slot();
}

bool CloudApp::HasDefaultInstance() {
    std::lock_guard lock(Mutex());
    return Slot() != nullptr;
}

void CloudApp::SetLogLevel(LogLevel level) { gLogLevel.store(level); }
LogLevel CloudApp::GetLogLevel() { return gLogLevel.load(); }

void CloudApp::ResetForTests() {
    {
        std::lock_guard lock(Mutex());
        // Only the slot's reference goes. Handles held elsewhere keep the old object alive, and
        // the next DefaultInstance makes a different one.
        Slot().reset();
    }
    Crashlytics::Reset();
    gLogLevel.store(LogLevel::Info);
}

bool Crashlytics::RecordException(engine::World& world, std::string_view message, bool fatal) {
    if (!IsCrashlyticsCollectionEnabled()) return false;
    CloudBackend& backend = CloudBackend::Of(world);
    nlohmann::ordered_json line = {{"t", backend.NowMs()}, {"fatal", fatal}, {"message", std::string(message)}};
    const std::filesystem::path file = backend.File(kReportsFile);
    std::ofstream out(file, std::ios::app);
    // An indent of -1 keeps the object on one line, and line breaks in the message are escaped.
    // Without the replace handler, dump would throw on a message that is not valid UTF-8.
    out << line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << '\n';
    // Flushing first brings buffered write errors into the stream state, so the one test below
    // covers a failed open and a failed write.
    out.flush();
    if (!out) {
        engine::Log::Error("Crash reporter: cannot write " + (backend.Root() / kReportsFile).string());
        return false;
    }
    return true;
}

}  // namespace sdk::cloud
