/*
 * Supplies the bookkeeping that the displayers share: announcing a request, reporting a refusal
 * and tracing an outcome. Nothing here calls the SDK; derived displayers do that between the
 * announcement and the trace.
 */
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/AdsDisplayerBase.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/trace/Trace.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(AdsDisplayerBase)

void AdsDisplayerBase::BeforeDisplayAd(const std::string& placement) {
    // Stored before the event is raised, so a listener that reads LastDisplayedPlacement sees the
    // new placement.
    lastDisplayedPlacement = placement;
    onDisplayAdEvent.Invoke(placement);
}

void AdsDisplayerBase::DisplayAdAttempt(const std::string& placement, const std::string& reason) {
    engine::Log::Debug("DisplayAdAttemp: PlacementName = " + placement + ", Reason = " + reason);
    onDisplayAdAttemptEvent.Invoke(placement, reason);
}

void AdsDisplayerBase::TraceShow(std::string_view kind, const std::string& placement, std::string_view result) {
    // The ordered JSON type keeps the fields in the order written here, which gives trace lines a
    // stable layout.
    nlohmann::ordered_json fields = {{"kind", kind}, {"placement", placement}, {"result", result}};
    engine::World::Current().Service<engine::Trace>().Emit("ad", std::move(fields));
}

}  // namespace liveops
