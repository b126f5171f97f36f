/*
 * Keeps one prepared review flow ready and spends it when the player asks to rate. Start fills
 * reviewInfo_ through Prepare, and RateRoutine takes it, preparing one on the spot if none is
 * held. If preparing or launching fails, the routine falls back to DirectlyOpen.
 */
#include "Flow/AppRating.h"

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace game {

namespace {
engine::ReviewService& Reviews() { return engine::World::Current().Service<engine::ReviewService>(); }
}  // namespace

void AppRating::Describe(engine::TypeDescriber<AppRating>& f) {
    f.instance(&AppRating::instance, engine::InstancePolicy::LatestWins);
    f.field("storeDetailsURL", &AppRating::storeDetailsURL);
    f.field("applicationId", &AppRating::applicationId);
    f.method("RateAndReview", &AppRating::RateAndReview);
}

void AppRating::Start() {
    // A failed preparation only logs: the store page opens for a player's request only.
    if (!Prepare()) engine::Log::Warning("Review flow could not be prepared");
}

bool AppRating::Prepare() {
    reviewInfo_ = Reviews().RequestReviewFlow();
    return reviewInfo_.has_value();
}

void AppRating::RateAndReview() { StartRoutine("RateAndReview", RateRoutine()); }

engine::Routine AppRating::RateRoutine() {
    if (!reviewInfo_ && !Prepare()) {
        DirectlyOpen();
        co_return;
    }
    const engine::ReviewInfo info = *reviewInfo_;
    // A prepared flow is used once. It is copied out before the reset, and the empty slot makes
    // the next request prepare a new one.
    reviewInfo_.reset();
    const bool shown = Reviews().LaunchReviewFlow(info);
    co_await engine::NextFrame();
    if (!shown) DirectlyOpen();
}

void AppRating::DirectlyOpen() {
    // Both parts are needed, since the page address is the two strings joined as they stand, with
    // no separator added.
    if (storeDetailsURL.empty() || applicationId.empty()) {
        engine::Log::Warning("No store page configured");
        return;
    }
    (void)engine::Application::Current().OpenURL(storeDetailsURL + applicationId);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::AppRating)
