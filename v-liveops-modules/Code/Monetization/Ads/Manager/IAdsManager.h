#pragma once
// What the rest of the system asks the ad service: display counters, the time since
// the last advert, whether the mediation SDK has finished starting, and which kinds
// have an advert ready. Bound once per container (GameModuleAds).
namespace liveops {

class IAdsManager {
public:
    virtual ~IAdsManager() = default;

    // Display requests so far, per kind (counted when requested, shown or not).
    virtual int DisplayedIVAmount() const = 0;
    virtual int DisplayedRVAmount() const = 0;
    virtual int DisplayedAOAAmount() const = 0;
    // Whole seconds of game time since the older of the last interstitial and the last
    // rewarded request (a kind never requested counts from 0).
    virtual int ElapsedTimeWithoutDisplayingAds() const = 0;
    // The SDK has answered its initialisation (also when it answered with a failure).
    virtual bool Initialized() const = 0;
    virtual bool IsAOALoaded() const = 0;
    virtual bool IsIVLoaded() const = 0;
    // A rewarded advert is ready to show: what the game's rewarded buttons follow.
    virtual bool IsRVLoaded() const = 0;
};

}  // namespace liveops
