/*
 * Awake subscribes to the ad signals, and the handlers all go through SendFamily, which builds the
 * names and passes them to cloudAnalytics. Closes and errors carry no placement, so their handlers
 * ask the displayer when the signal fires, while attempts bring their own. The subscriptions are
 * kept in subscriptions_ because the handlers capture this and must not outlive the component.
 */
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalytics_Ads.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudAnalytics_Ads)

void CloudAnalytics_Ads::SendFamily(const std::string& family, const std::string& kind, const std::string& placement) {
    // Checked at each send rather than in Awake, so the subscriptions are made even without an
    // analytics service.
    if (!cloudAnalytics) return;
    // An empty placement still sends this name, ending in an underscore: "Ad_Failed_IV_".
    cloudAnalytics->LogEvent(family + "_" + kind + "_" + placement);
    cloudAnalytics->LogEvent(family + "_" + kind);
    cloudAnalytics->LogEvent(family);
}

void CloudAnalytics_Ads::Awake() {
    // Both are needed: the close and error handlers use the displayer without another check.
    if (adsIVCallbacks && adsIVDisplayer) {
        subscriptions_.push_back(adsIVCallbacks->OnIVClosedEvent().Subscribe(
            [this] { SendFamily("Ad_Displayed", "IV", adsIVDisplayer->LastDisplayedPlacement()); }));
        subscriptions_.push_back(adsIVDisplayer->OnDisplayAdAttemptEvent().Subscribe(
            [this](std::string placement, std::string) { SendFamily("Ad_Attempted", "IV", placement); }));
        subscriptions_.push_back(adsIVCallbacks->OnIVErrorEvent().Subscribe(
            [this](int32_t) { SendFamily("Ad_Failed", "IV", adsIVDisplayer->LastDisplayedPlacement()); }));
    }
    if (adsRVCallbacks && adsRVDisplayer) {
        subscriptions_.push_back(adsRVCallbacks->OnRVClosedEvent().Subscribe(
            [this] { SendFamily("Ad_Displayed", "RV", adsRVDisplayer->LastDisplayedPlacement()); }));
        subscriptions_.push_back(adsRVDisplayer->OnDisplayAdAttemptEvent().Subscribe(
            [this](std::string placement, std::string) { SendFamily("Ad_Attempted", "RV", placement); }));
        subscriptions_.push_back(adsRVCallbacks->OnRVErrorEvent().Subscribe(
            [this](int32_t) { SendFamily("Ad_Failed", "RV", adsRVDisplayer->LastDisplayedPlacement()); }));
    }
    // This kind has no attempt subscription, so no "Ad_Attempted" event is sent for it.
    if (adsAOACallbacks && adsAOADisplayer) {
        subscriptions_.push_back(adsAOACallbacks->OnAOAClosedEvent().Subscribe(
            [this] { SendFamily("Ad_Displayed", "AOA", adsAOADisplayer->LastDisplayedPlacement()); }));
        subscriptions_.push_back(adsAOACallbacks->OnAOAErrorEvent().Subscribe(
            [this](int32_t) { SendFamily("Ad_Failed", "AOA", adsAOADisplayer->LastDisplayedPlacement()); }));
    }
}

}  // namespace liveops
