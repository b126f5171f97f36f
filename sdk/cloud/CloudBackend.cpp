/*
 * Gives each world its backend folder, a way to run jobs after a latency, and a clock. RunAfter
 * and NowMs both branch on threaded(), so delays and timestamps follow the same mode. Services
 * resolve their paths through File before they queue a job, and the job then works with the
 * finished path.
 */
#include "sdk/cloud/CloudBackend.h"

#include <chrono>
#include <system_error>
#include <thread>

#include "engine/async/Delay.h"
#include "engine/async/WorkerExecutor.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/DataFolder.h"
#include "sdk/cloud/CloudApp.h"

namespace sdk::cloud {

const char* ToString(DependencyStatus status) {
    switch (status) {
        case DependencyStatus::Available: return "Available";
        case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
        case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
        case DependencyStatus::UnavailableMissingPermission: return "UnavailableMissingPermission";
        case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
        case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
        case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "UnavailableOther";
}

CloudBackend::CloudBackend(engine::World& world) : world_(world) {}

// A new world is a new run of the process: it starts with no app and the crash
// reporter off.
CloudBackend::~CloudBackend() { CloudApp::ResetForTests(); }

CloudBackend& CloudBackend::Of(engine::World& world) { return world.Service<CloudBackend>(); }

const std::filesystem::path& CloudBackend::Root() {
    // A custom folder set after the first use is picked up on the next call; otherwise the cached
    // path returns without touching the disk.
    if (root_.empty() || (!settings.root.empty() && root_ != settings.root)) {
        root_ = settings.root.empty() ? world_.Service<engine::DataFolder>().path() / "cloud" : settings.root;
        // Returns before create_directories, so a refused default folder is not created through a
        // link.
        if (settings.root.empty() && !world_.Service<engine::DataFolder>().Inside("cloud")) return root_;
        std::error_code ec;
        std::filesystem::create_directories(root_, ec);
        if (ec) engine::Log::Error("Cloud backend: cannot create " + root_.string() + ": " + ec.message());
    }
    return root_;
}

std::filesystem::path CloudBackend::File(const std::filesystem::path& relative) {
    // Called in both cases, because Root() also creates the folder.
    const std::filesystem::path& root = Root();
    if (!settings.root.empty()) return root / relative;  // a folder chosen by the caller
    auto inside = world_.Service<engine::DataFolder>().Inside(std::filesystem::path("cloud") / relative);
    return inside ? *inside : std::filesystem::path();
}

bool CloudBackend::threaded() const {
    return world_.Service<engine::WorkerExecutor>().mode() == engine::WorkerExecutor::Mode::Threaded;
}

void CloudBackend::RunAfter(double latencyMs, std::function<void()> job) {
    engine::WorkerExecutor* worker = &world_.Service<engine::WorkerExecutor>();
    if (threaded()) {
        worker->Run([latencyMs, job = std::move(job)] {
            if (latencyMs > 0) std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(latencyMs));
            job();
        });
        return;
    }
    if (latencyMs <= 0) {
        worker->Run(std::move(job));
        return;
    }
    // The delay only decides when the job is queued; the job itself still runs through the worker,
    // as it does without latency.
    engine::Delay(latencyMs).ContinueWith([worker, job = std::move(job)](const engine::Task<bool>&) { worker->Run(job); });
}

int64_t CloudBackend::NowMs() const {
    if (threaded()) {
        using namespace std::chrono;
        return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    }
    // Adding 0.5 rounds to the nearest millisecond: 1.2346 s gives 1235.1 and so 1235, where plain
    // truncation would give 1234.
    return static_cast<int64_t>(world_.time().unscaledTime * 1000.0 + 0.5);
}

}  // namespace sdk::cloud
