/*
 * Declares an installer whose five references are named through Describe and read by
 * InstallBindings, which ties each one to an interface. The references use base-class types, so
 * another component derived from the same base can fill a field without a change here. They must
 * be set before InstallBindings runs, because it hands them over without testing them.
 */
#pragma once
// Installs the cloud services without cloud storage, each from its template (made when
// the container starts): authenticator, start-up service, analytics, remote-config
// initializer and loader.
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalyticsBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Authentication/CloudAuthenticatorBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Initializer/CloudInitializerBase.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/CloudRemoteConfigBases.h"
#include "engine/core/Ref.h"
#include "engine/di/MonoInstaller.h"

namespace liveops {

class FB_GameModuleCloud_Basic : public engine::MonoInstaller {
    NIVALOR_COMPONENT(FB_GameModuleCloud_Basic, engine::MonoInstaller)
public:
    engine::Ref<CloudAuthenticatorBase> authenticator;
    engine::Ref<CloudInitializerBase> initializer;
    engine::Ref<CloudRemoteConfigInitializerBase> cloudRemoteConfigInitializer;
    engine::Ref<CloudRemoteConfigLoaderBase> cloudRemoteConfigLoader;
    engine::Ref<CloudAnalyticsBase> analytics;

    // A further service needs a reference above, a line here and a binding in InstallBindings; the
    // three lists are kept in step by hand.
    static void Describe(engine::TypeDescriber<FB_GameModuleCloud_Basic>& f) {
        f.field("authenticator", &FB_GameModuleCloud_Basic::authenticator);
        f.field("initializer", &FB_GameModuleCloud_Basic::initializer);
        f.field("cloudRemoteConfigInitializer", &FB_GameModuleCloud_Basic::cloudRemoteConfigInitializer);
        f.field("cloudRemoteConfigLoader", &FB_GameModuleCloud_Basic::cloudRemoteConfigLoader);
        f.field("analytics", &FB_GameModuleCloud_Basic::analytics);
    }

    void InstallBindings(engine::Container& container) override;
};

}  // namespace liveops
