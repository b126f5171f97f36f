/*
 * Connects the remote-configuration event to the readers, and each reader's event to its relay.
 * The chain is built in the Awake methods: a reader subscribes to the service, and a relay looks
 * up the reader on its own object and subscribes to it. A missing service or reader leaves that
 * link unconnected without an error.
 */
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/RemoteConfigHooks.h"
#include "v-liveops-modules/Code/Utils/Tasks/DetachedTask.h"

#include "engine/core/Log.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(InitializeRemoteConfigOnCloudInitialized)
NIVALOR_REGISTER_COMPONENT(OnCloudRemoteConfigInitialized)
NIVALOR_REGISTER_COMPONENT(FetchBoolParameterOnCloudRemoteConfigInitialized)
NIVALOR_REGISTER_COMPONENT(FetchIntParameterOnCloudRemoteConfigInitialized)
NIVALOR_REGISTER_COMPONENT(FetchStringParameterOnCloudRemoteConfigInitialized)
NIVALOR_REGISTER_COMPONENT(FetchMultipleStringParameterOnCloudRemoteConfigInitialized)
NIVALOR_REGISTER_COMPONENT(DoOnFetchBoolParameterOnCloudRemoteConfig)
NIVALOR_REGISTER_COMPONENT(DoOnFetchIntParameterOnCloudRemoteConfig)
NIVALOR_REGISTER_COMPONENT(DoOnFetchStringParameterOnCloudRemoteConfig)
NIVALOR_REGISTER_COMPONENT(DoOnFetchMultipleStringParameterOnCloudRemoteConfig)

void InitializeRemoteConfigOnCloudInitialized::CloudInitialized() {
    // The service is an optional injection, so a null pointer means there is nothing to start.
    if (remoteConfigInitializer) Detach(*this, remoteConfigInitializer->Initialize(), "Remote config start-up");
}

void OnCloudRemoteConfigInitialized::Awake() {
    // The injected pointer must be set before Awake, since this is the only place where the
    // subscription is made.
    if (!cloudRemoteConfig) return;
    // The lambda holds this, so the subscription is kept in a member and does not outlive the
    // component.
    subscription_ = cloudRemoteConfig->OnFetchAndActivateSuccessfulEvent().Subscribe([this] { DOOnCloudRemoteConfigInitialized(); });
}

// Words are spelled out because std::to_string would print a bool as 1 or 0.
std::string RemoteValueText(bool v) { return v ? "True" : "False"; }
std::string RemoteValueText(int32_t v) { return std::to_string(v); }
std::string RemoteValueText(const std::string& v) { return v; }

void DoOnFetchBoolParameterOnCloudRemoteConfig::Awake() {
    // Looked up once: a reader added to the object after this Awake is not found.
    boolRemoteConfigListener = GetComponent<FetchBoolParameterOnCloudRemoteConfigInitialized>();
    if (auto* reader = boolRemoteConfigListener.get())
        subscription_ = reader->OnFetchParameterEvent.Subscribe([this](bool v) { DOOnFetchBoolParameter(v); });
}

void DoOnFetchIntParameterOnCloudRemoteConfig::Awake() {
    intRemoteConfigListener = GetComponent<FetchIntParameterOnCloudRemoteConfigInitialized>();
    if (auto* reader = intRemoteConfigListener.get())
        subscription_ = reader->OnFetchParameterEvent.Subscribe([this](int32_t v) { DOOnFetchIntParameter(v); });
}

void DoOnFetchStringParameterOnCloudRemoteConfig::Awake() {
    stringRemoteConfigListener = GetComponent<FetchStringParameterOnCloudRemoteConfigInitialized>();
    // The action gets a reference to the lambda's own copy, so an override that needs the text
    // after it returns must copy it.
    if (auto* reader = stringRemoteConfigListener.get())
        subscription_ = reader->OnFetchParameterEvent.Subscribe([this](std::string v) { DOOnFetchStringParameter(v); });
}

void DoOnFetchMultipleStringParameterOnCloudRemoteConfig::Awake() {
    stringRemoteConfigListener = GetComponent<FetchMultipleStringParameterOnCloudRemoteConfigInitialized>();
    // This reader's event carries both values at once, so a is the value of parameterName1 and b
    // that of parameterName2.
    if (auto* reader = stringRemoteConfigListener.get())
        subscription_ = reader->OnFetchParameterEvents.Subscribe(
            [this](std::string a, std::string b) { DOOnFetchMultipleStringParameter(a, b); });
}

}  // namespace liveops
