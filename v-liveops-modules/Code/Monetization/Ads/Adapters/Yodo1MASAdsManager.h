#pragma once
// The ad service over the mediation SDK: initialised when the initialiser says so;
// app-open and interstitial adverts count as loaded only once initialised, rewarded
// ones whenever the SDK holds one.
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/IAdsInitializer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/AdsManagerBase.h"

namespace liveops {

class Yodo1MASAdsManager : public AdsManagerBase {
    NIVALOR_COMPONENT(Yodo1MASAdsManager, AdsManagerBase)
public:
    IAdsInitializer* adsInitializer = nullptr;

    static void Describe(engine::TypeDescriber<Yodo1MASAdsManager>& f) {
        f.inject("adsInitializer", &Yodo1MASAdsManager::adsInitializer, engine::InjectMode::Required);
    }

    bool Initialized() const override;
    bool IsAOALoaded() const override;
    bool IsIVLoaded() const override;
    bool IsRVLoaded() const override;

protected:
    void OnLoadIV() override;
    void OnLoadRV() override;
};

}  // namespace liveops
