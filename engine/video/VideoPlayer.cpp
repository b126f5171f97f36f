/*
 * Runs a film's clock as a small state machine. Prepare and Play set flags and times, while the
 * file check, the events and the end of the film are left to Update, so no event is raised from
 * inside those calls. Preparation is timed on the unscaled clock and the film on the game clock.
 */
#include "engine/video/VideoPlayer.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

NIVALOR_REGISTER_COMPONENT(VideoPlayer)

namespace {

// A film name from scene data becomes a path: only plain relative paths inside the
// assets folder are accepted.
bool IsPlainRelativePath(const std::filesystem::path& p) {
    // Being relative is not enough: on Windows "C:film" has a root name and "\film" a root
    // directory without being absolute, and joining such a path to the folder would drop part of
    // the folder.
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p)
        if (part == ".." || part == ".") return false;
    return true;
}

}  // namespace

std::string VideoPlayer::CheckFile() const {
    if (file.empty()) return {};
    const std::string& name = file.path;
    const std::filesystem::path rel(name);
    if (!IsPlainRelativePath(rel)) return "film file name is not a relative path inside the assets folder: " + name;
    const char* dir = std::getenv("NIVALOR_ASSETS_DIR");
    if (!dir || !*dir) return "cannot open film " + name + ": NIVALOR_ASSETS_DIR is not set";
    std::error_code ec;
    // With an error code the test does not throw; a file system error counts as a missing file.
    if (!std::filesystem::is_regular_file(std::filesystem::path(dir) / rel, ec))
        return "cannot open film " + name + ": no such file in the assets folder";
    return {};
}

void VideoPlayer::Prepare() {
    if (prepared_ || preparing_) return;
    preparing_ = true;
    requestFrameTime_ = World::Current().time().unscaledTime;
}

void VideoPlayer::Play() {
    playing_ = true;
    // Playing again in mid-film restarts it, because BeginPlayback takes a new start time.
    started_ = false;
    if (prepared_) BeginPlayback();
    else Prepare();
}

void VideoPlayer::Stop() {
    playing_ = started_ = prepared_ = preparing_ = false;
}

double VideoPlayer::time() const {
    // This is also the answer after the end, where Update clears started_.
    if (!started_) return 0;
    const double t = World::Current().time().time - startTime_;
    return t < duration ? t : duration;
}

void VideoPlayer::BeginPlayback() {
    started_ = true;
    startTime_ = World::Current().time().time;
}

void VideoPlayer::Update() {
    const TimeState& clock = World::Current().time();
    // The comparison is strict, so an Update in the requesting frame does nothing: requested at
    // 5.00, it completes at the next frame's 5.02.
    if (preparing_ && clock.unscaledTime > requestFrameTime_) {
        preparing_ = false;
        if (std::string error = CheckFile(); !error.empty()) {
            playing_ = false;
            Log::Warning("VideoPlayer '" + gameObject().name() + "': " + error);
            errorReceived.Invoke(error);
            return;
        }
        prepared_ = true;
        // The state is complete before the event, so a listener that calls Play finds prepared_
        // set and starts the film at once.
        if (playing_) BeginPlayback();
        prepareCompleted.Invoke();
        return;  // the film starts counting from this frame
    }
    if (playing_ && started_ && clock.time - startTime_ >= static_cast<double>(duration) - kWaitEpsilon) {
        // prepared_ is kept and the flags are cleared before the event, so a listener can loop the
        // film by calling Play.
        playing_ = started_ = false;
        loopPointReached.Invoke();
    }
}

}  // namespace engine
