#pragma once
// Shows one kind of advert. Callers ask CanDisplayAd(placement) and, only when it is
// true, await DisplayAd(placement). A placement is free text passed unchanged to the
// SDK and to the events (the game passes PlacementName member names).
#include <string>

#include "engine/async/Task.h"
#include "engine/event/Event.h"

namespace liveops {

class IAdsDisplayer {
public:
    virtual ~IAdsDisplayer() = default;

    // The placement of the last display request; empty until the first.
    virtual const std::string& LastDisplayedPlacement() const = 0;
    // Raised with the placement when a display is requested.
    virtual engine::Event<std::string>& OnDisplayAdEvent() = 0;
    // Raised with the placement and a reason ("NotCached", "TooSoon") when the gate
    // refuses after the service has been initialised.
    virtual engine::Event<std::string, std::string>& OnDisplayAdAttemptEvent() = 0;
    // Shows an advert. Rewarded: true when the reward is earned, false when it cannot
    // be shown, fails to open or closes without a reward. App-open: true when closed,
    // false on a show error. Interstitial: true as soon as the show is requested.
    virtual engine::Task<bool> DisplayAd(std::string placement) = 0;
    // Records the request (last placement, OnDisplayAdEvent).
    virtual void BeforeDisplayAd(const std::string& placement) = 0;
    // The display gate of this kind (see the kind's displayer).
    virtual bool CanDisplayAd(const std::string& placement) = 0;
};

}  // namespace liveops
