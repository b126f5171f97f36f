/*
 * Fetches remote values at start-up and reads them back by type. InitializeSDK sets the defaults,
 * then FetchRemoteConfig fetches and passes on to ActivateRetrievedRemoteConfigValues, whose
 * answer travels back up as the result. The loader shares no member with the initializer: both get
 * the configuration from DefaultInstance for the current world. Bools and 32-bit numbers go
 * through LoadParsed, which can fall back to a default, while the other types use the SDK's own
 * conversions.
 */
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/FBCloudRemoteConfig.h"

#include <utility>
#include <vector>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FBCloudRemoteConfigInitializer)
NIVALOR_REGISTER_COMPONENT(FBCloudRemoteConfigLoader)

engine::Task<bool> FBCloudRemoteConfigInitializer::InitializeSDK() {
    co_await engine::BindOwner(*this);
    app = sdk::cloud::CloudApp::Existing();
    std::vector<std::pair<std::string, std::string>> defaults;
    defaults.emplace_back("Version", engine::World::Current().Service<engine::Application>().version());
    defaults.emplace_back("Example", "Example");
    remoteConfig = sdk::cloud::RemoteConfig::DefaultInstance(engine::World::Current());
    // Waited for before the fetch starts, so the defaults are already in place if the fetch brings
    // nothing.
    co_await remoteConfig->SetDefaultsAsync(std::move(defaults));
    engine::Task<bool> fetch = FetchRemoteConfig();
    const bool fetched = co_await fetch;
    if (!fetched) {
        // Offline is a device's ordinary state, not a fault: a developer line. A backend
        // that answers with an error is a fault worth a warning.
        const bool offline = remoteConfig && remoteConfig->Info().failureReason == sdk::cloud::FetchFailureReason::Offline;
        engine::Log::Write(offline ? engine::LogLevel::Debug : engine::LogLevel::Warning,
                           "Remote config: no new values fetched (" + FetchFailureText() +
                               "); the defaults and the values activated before are used");
    }
    co_return fetched;
}

engine::Task<bool> FBCloudRemoteConfigInitializer::FetchRemoteConfig() {
    co_await engine::BindOwner(*this);
    // A null app ends the fetch before any request is made. The false goes back to InitializeSDK,
    // which then writes its own line as well.
    if (!app) {
        engine::Log::Error("Remote config: the cloud SDK must not be used before it is initialised");
        co_return false;
    }
    engine::Log::Debug("Fetching data...");
    // The outcome is not taken from this call; the activation step reads it from Info, so the
    // fetch must have ended first.
    co_await remoteConfig->FetchAsync(0);
    co_return co_await ActivateRetrievedRemoteConfigValues();
}

engine::Task<bool> FBCloudRemoteConfigInitializer::ActivateRetrievedRemoteConfigValues() {
    co_await engine::BindOwner(*this);
    // A copy taken before activation, so the status tested and the time logged belong to the same
    // state.
    const sdk::cloud::ConfigInfo info = remoteConfig->Info();
    // Leaving before ActivateAsync keeps the values already in use, so a failed fetch never
    // replaces them.
    if (info.lastFetchStatus != sdk::cloud::LastFetchStatus::Success) co_return false;
    co_await remoteConfig->ActivateAsync();
    engine::Log::Debug("Remote data loaded and ready (last fetch time " + std::to_string(info.fetchTimeMs) + ").");
    co_return true;
}

std::string FBCloudRemoteConfigInitializer::FetchFailureText() const {
    if (!remoteConfig) return "no remote configuration";
    const sdk::cloud::ConfigInfo info = remoteConfig->Info();
    switch (info.failureReason) {
    case sdk::cloud::FetchFailureReason::Offline: return "offline";
    case sdk::cloud::FetchFailureReason::BackendError:
        // A failure text of "timeout" gives "backend error: timeout"; an empty one leaves out the
        // colon.
        return info.failureText.empty() ? "backend error" : "backend error: " + info.failureText;
    case sdk::cloud::FetchFailureReason::None: break;
    }
    // Reached when the fetch did not succeed but no reason is recorded; the status number is then
    // all the log can give.
    return "status " + std::to_string(static_cast<int>(info.lastFetchStatus));
}

// Looked up again on every read, so the loader keeps no pointer that depends on the initializer
// having run first.
std::shared_ptr<sdk::cloud::RemoteConfig> FBCloudRemoteConfigLoader::Config() {
    return sdk::cloud::RemoteConfig::DefaultInstance(engine::World::Current());
}

// Reads the value in use and, if it does not parse, tries the default of the same key. For an
// int32_t, a remote "abc" with default "5" logs a warning and gives 5; with default "x" it logs
// that the value is ignored and gives nullopt.
template <class T, class Parse>
std::optional<T> FBCloudRemoteConfigLoader::LoadParsed(const std::string& parameterName, const char* typeName, Parse parse) {
    auto config = Config();
    const sdk::cloud::ConfigValue value = config->GetValue(parameterName);
    if (std::optional<T> parsed = parse(value.text)) return parsed;
    std::string line = "Remote value of " + parameterName + " is not a " + typeName;
    // Only a remote value has a different text to fall back on; for other sources a second parse
    // of the default would not help.
    if (value.source == sdk::cloud::ValueSource::Remote) {
        if (std::optional<std::string> fallback = config->GetDefault(parameterName)) {
            if (std::optional<T> parsed = parse(*fallback)) {
                engine::Log::Warning(line + "; its default is used");
                return parsed;
            }
        }
    }
    engine::Log::Warning(line + "; it is ignored");
    return std::nullopt;
}

// A string needs no parsing, so it skips LoadParsed and its warnings.
std::optional<std::string> FBCloudRemoteConfigLoader::LoadString(const std::string& parameterName) {
    return Config()->GetValue(parameterName).AsString();
}

std::optional<bool> FBCloudRemoteConfigLoader::LoadBool(const std::string& parameterName) {
    return LoadParsed<bool>(parameterName, "bool", ParseRemoteBool);
}

// Unlike LoadInt, this logs no warning and tries no default when the text is not a number;
// LoadLong works the same way.
std::optional<double> FBCloudRemoteConfigLoader::LoadDouble(const std::string& parameterName) {
    return Config()->GetValue(parameterName).AsDouble();
}

std::optional<int32_t> FBCloudRemoteConfigLoader::LoadInt(const std::string& parameterName) {
    return LoadParsed<int32_t>(parameterName, "whole number", ParseRemoteInt);
}

std::optional<int64_t> FBCloudRemoteConfigLoader::LoadLong(const std::string& parameterName) {
    return Config()->GetValue(parameterName).AsLong();
}

}  // namespace liveops
