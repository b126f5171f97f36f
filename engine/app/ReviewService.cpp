/*
 * Plays both steps of an in-app review with preset outcomes, tracing each one and handing out
 * growing ids.
 */
#include "engine/app/ReviewService.h"

#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace engine {

std::optional<ReviewInfo> ReviewService::RequestReviewFlow() {
    world_.Service<Trace>().Emit("review", {{"step", "prepare"}, {"ok", prepareSucceeds_}});
    if (!prepareSucceeds_) return std::nullopt;
    return ReviewInfo{nextId_++};
}

bool ReviewService::LaunchReviewFlow(const ReviewInfo& info) {
    // Only a success uses up ids: after id 3 launches, 1 to 3 are refused, as 0 is.
    const bool ok = launchSucceeds_ && info.id != 0 && info.id > lastUsed_;
    world_.Service<Trace>().Emit("review", {{"step", "launch"}, {"ok", ok}});
    if (ok) {
        lastUsed_ = info.id;
        ++launches_;
    }
    return ok;
}

}  // namespace engine
