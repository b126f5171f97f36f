/*
 * Holds one typed reference per ad service, describes the references by name and hands them to the
 * container in InstallBindings. Moving to another adapter means changing the field types here,
 * while the interfaces that are bound stay the same.
 */
#pragma once
// Installs the eight ad services, each from its template (made when the container
// starts): the manager, the initialiser, and the callbacks and displayer of each kind.
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASAOACallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASAOADisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASAdsManager.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASIVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASIVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASInitializer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASRVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASRVDisplayer.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace liveops {

class GameModuleAds : public engine::MonoInstaller {
    NIVALOR_COMPONENT(GameModuleAds, engine::MonoInstaller)
public:
    // The adapter type must implement the interface it is bound to, here IAdsManager.
    engine::Ref<Yodo1MASAdsManager> adsManager;
    engine::Ref<Yodo1MASInitializer> adsInitializer;
    engine::Ref<Yodo1MASAOACallbacks> adsAOACallbacks;
    engine::Ref<Yodo1MASAOADisplayer> adsAOADisplayer;
    engine::Ref<Yodo1MASIVCallbacks> adsIVCallbacks;
    engine::Ref<Yodo1MASIVDisplayer> adsIVDisplayer;
    // A displayer built on AdsRVDisplayer injects these callbacks as Required, while
    // AdsManagerBase takes them as Optional and merely skips the reload subscriptions without
    // them.
    engine::Ref<Yodo1MASRVCallbacks> adsRVCallbacks;
    engine::Ref<Yodo1MASRVDisplayer> adsRVDisplayer;

    // Each string names its field to the describer, so a new service needs a line here as well as
    // a field and a binding.
    static void Describe(engine::TypeDescriber<GameModuleAds>& f) {
        f.field("adsManager", &GameModuleAds::adsManager);
        f.field("adsInitializer", &GameModuleAds::adsInitializer);
        f.field("adsAOACallbacks", &GameModuleAds::adsAOACallbacks);
        f.field("adsAOADisplayer", &GameModuleAds::adsAOADisplayer);
        f.field("adsIVCallbacks", &GameModuleAds::adsIVCallbacks);
        f.field("adsIVDisplayer", &GameModuleAds::adsIVDisplayer);
        f.field("adsRVCallbacks", &GameModuleAds::adsRVCallbacks);
        f.field("adsRVDisplayer", &GameModuleAds::adsRVDisplayer);
    }

    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
