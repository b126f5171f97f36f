/*
 * Builds a chain of components that carries a remote value from the service to game behaviour. The
 * service's event calls DOOnCloudRemoteConfigInitialized in each reader, the reader loads its
 * value through the injected loader and raises its own typed event, and a relay on the same object
 * passes the value to a virtual action. The templates hold the reading logic, and the macros turn
 * them into named components. The injected services are optional, so a missing one stops the chain
 * at that point without an error.
 */
#pragma once
// The components that start remote configuration and read its values.
//
// InitializeRemoteConfigOnCloudInitialized starts the remote-configuration service
// when the cloud start-up succeeds (without waiting for it). Readers
// (FetchParameterOnCloudRemoteConfigInitialized<T> and the two-value form) read their
// editor-named parameters once, when the values can be read, and pass them on in an
// event. A value that does not read as the type asked for is logged inside the reader,
// which then raises no event, so the component acting on it keeps its editor value;
// nothing escapes into the service's shared event.
#include <cstdint>
#include <string>

#include "v-liveops-modules/Code/Data/Cloud/Initializer/OnCloudInitialized.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/ICloudRemoteConfigInitializer.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/ICloudRemoteConfigLoader.h"
#include "engine/core/Log.h"
#include "engine/reflect/Describe.h"

namespace liveops {

// First link of the chain: a successful cloud start-up leads to Initialize, and the event
// Initialize raises at its end sets the readers going.
class InitializeRemoteConfigOnCloudInitialized : public OnCloudInitialized {
    NIVALOR_COMPONENT(InitializeRemoteConfigOnCloudInitialized, OnCloudInitialized)
public:
    static void Describe(engine::TypeDescriber<InitializeRemoteConfigOnCloudInitialized>& f) {
        f.inject("remoteConfigInitializer", &InitializeRemoteConfigOnCloudInitialized::remoteConfigInitializer,
                 engine::InjectMode::Optional);
    }
    // Borrowed from the container and not deleted here; it stays null when no such service is
    // bound.
    ICloudRemoteConfigInitializer* remoteConfigInitializer = nullptr;

protected:
    void CloudInitialized() override;
};

// Base of the readers: subscribes when created, unsubscribes when destroyed.
class OnCloudRemoteConfigInitialized : public engine::Component {
    NIVALOR_COMPONENT(OnCloudRemoteConfigInitialized, engine::Component)
public:
    static void Describe(engine::TypeDescriber<OnCloudRemoteConfigInitialized>& f) {
        f.inject("cloudRemoteConfig", &OnCloudRemoteConfigInitialized::cloudRemoteConfig, engine::InjectMode::Optional);
    }
    // A derived class that overrides Awake must call this one, or it never hears the service's
    // event: subscription_ is private and cannot be set from outside this class.
    void Awake() override;

    ICloudRemoteConfigInitializer* cloudRemoteConfig = nullptr;

protected:
    // Runs inside the service's event call, after a failed fetch as well as a good one, so an
    // override cannot take it as proof that new values arrived.
    virtual void DOOnCloudRemoteConfigInitialized() = 0;

private:
    engine::Subscription subscription_;
};

// "True"/"False" for bools, the text otherwise.
std::string RemoteValueText(bool v);
std::string RemoteValueText(int32_t v);
std::string RemoteValueText(const std::string& v);

// Reader of one parameter. It has no component declaration or Describe of its own;
// LIVEOPS_FETCH_READER adds both in the class derived from it.
template <class T>
class FetchParameterOnCloudRemoteConfigInitialized : public OnCloudRemoteConfigInitialized {
public:
    // Carries the value alone, without the parameter name, so a listener to several readers must
    // know which one it subscribed to.
    engine::Event<T> OnFetchParameterEvent;
    ICloudRemoteConfigLoader* cloudRemoteConfigLoader = nullptr;
    // Passed unchanged to the loader as the key, so it must match the remote parameter's name
    // exactly.
    std::string parameterName;

protected:
    void DOOnCloudRemoteConfigInitialized() override {
        if (!cloudRemoteConfigLoader) return;
        std::optional<T> v = cloudRemoteConfigLoader->template LoadValue<T>(parameterName);
        // An empty result ends the read without an event. LoadValue<int32_t> gives one for "1.5"
        // when no default of that key parses, because the point is not a digit.
        if (!v) return;
        // The logged value may also be a default or one activated in an earlier run, so this line
        // does not show that a fetch succeeded.
        engine::Log::Debug("GOT RESULT, " + parameterName + ": " + RemoteValueText(*v));
        OnFetchParameterEvent.Invoke(*v);
    }
};

// Reader of two parameters that raises one event for both, so a listener never sees one value
// without the other.
template <class T1, class T2>
class FetchMultipleParameterOnCloudRemoteConfigInitialized : public OnCloudRemoteConfigInitialized {
public:
    engine::Event<T1, T2> OnFetchParameterEvents;
    ICloudRemoteConfigLoader* cloudRemoteConfigLoader = nullptr;
    std::string parameterName1;
    std::string parameterName2;

protected:
    void DOOnCloudRemoteConfigInitialized() override {
        if (!cloudRemoteConfigLoader) return;
        std::optional<T1> first = cloudRemoteConfigLoader->template LoadValue<T1>(parameterName1);
        // A failure here ends the method before the second parameter is read, so the log says
        // nothing about that one.
        if (!first) return;
        engine::Log::Debug("GOT RESULT, " + parameterName1 + ": " + RemoteValueText(*first));
        std::optional<T2> second = cloudRemoteConfigLoader->template LoadValue<T2>(parameterName2);
        // The first value is already logged by now. With T1 int32_t reading "7" and T2 bool
        // reading "maybe" with no usable default, the log shows 7 but no event is raised.
        if (!second) return;
        engine::Log::Debug("GOT RESULT, " + parameterName2 + ": " + RemoteValueText(*second));
        OnFetchParameterEvents.Invoke(*first, *second);
    }
};

// Makes a named component from the reader template. The base given to NIVALOR_COMPONENT is
// OnCloudRemoteConfigInitialized, since the template in between is not declared as a component.
// Describe lists only what the template adds; cloudRemoteConfig is described by the base.
#define LIVEOPS_FETCH_READER(Name, T)                                                                      \
    class Name : public FetchParameterOnCloudRemoteConfigInitialized<T> {                                  \
        NIVALOR_COMPONENT(Name, OnCloudRemoteConfigInitialized)                                            \
    public:                                                                                                \
        static void Describe(engine::TypeDescriber<Name>& f) {                                             \
            f.inject("cloudRemoteConfigLoader", &Name::cloudRemoteConfigLoader, engine::InjectMode::Optional); \
            f.field("parameterName", &Name::parameterName);                                                \
        }                                                                                                  \
    };

// LoadValue also takes double and int64_t, but a reader for either first needs a RemoteValueText
// overload declared above the template: with the present ones the call would be ambiguous between
// bool and int32_t.
LIVEOPS_FETCH_READER(FetchBoolParameterOnCloudRemoteConfigInitialized, bool)
LIVEOPS_FETCH_READER(FetchIntParameterOnCloudRemoteConfigInitialized, int32_t)
LIVEOPS_FETCH_READER(FetchStringParameterOnCloudRemoteConfigInitialized, std::string)
#undef LIVEOPS_FETCH_READER

class FetchMultipleStringParameterOnCloudRemoteConfigInitialized
    : public FetchMultipleParameterOnCloudRemoteConfigInitialized<std::string, std::string> {
    // As in the macro, the component base named here skips the template. This class is written out
    // by hand because it has two parameter names to describe.
    NIVALOR_COMPONENT(FetchMultipleStringParameterOnCloudRemoteConfigInitialized, OnCloudRemoteConfigInitialized)
public:
    static void Describe(engine::TypeDescriber<FetchMultipleStringParameterOnCloudRemoteConfigInitialized>& f) {
        f.inject("cloudRemoteConfigLoader", &FetchMultipleStringParameterOnCloudRemoteConfigInitialized::cloudRemoteConfigLoader,
                 engine::InjectMode::Optional);
        f.field("parameterName1", &FetchMultipleStringParameterOnCloudRemoteConfigInitialized::parameterName1);
        f.field("parameterName2", &FetchMultipleStringParameterOnCloudRemoteConfigInitialized::parameterName2);
    }
};

// Relays: each finds the reader on its own object when created and calls its action
// with the reader's value(s); a relay without a reader does nothing.
#define LIVEOPS_FETCH_RELAY(Name, ReaderType, field, Action, ...)                 \
    class Name : public engine::Component {                                        \
        NIVALOR_COMPONENT(Name, engine::Component)                                 \
    public:                                                                        \
        void Awake() override;                                                     \
        engine::Ref<ReaderType> field;                                             \
                                                                                   \
    protected:                                                                     \
        virtual void Action(__VA_ARGS__) = 0;                                      \
                                                                                   \
    private:                                                                       \
        engine::Subscription subscription_;                                        \
    };

// The action's parameters come last because the macro takes them as variadic arguments, which lets
// a list with a comma, such as value1 and value2, pass through whole. Awake is only declared by
// the macro and needs a definition for each relay. The action is pure virtual, so a relay is used
// by deriving from it.
LIVEOPS_FETCH_RELAY(DoOnFetchBoolParameterOnCloudRemoteConfig, FetchBoolParameterOnCloudRemoteConfigInitialized,
                    boolRemoteConfigListener, DOOnFetchBoolParameter, bool value)
LIVEOPS_FETCH_RELAY(DoOnFetchIntParameterOnCloudRemoteConfig, FetchIntParameterOnCloudRemoteConfigInitialized,
                    intRemoteConfigListener, DOOnFetchIntParameter, int32_t value)
LIVEOPS_FETCH_RELAY(DoOnFetchStringParameterOnCloudRemoteConfig, FetchStringParameterOnCloudRemoteConfigInitialized,
                    stringRemoteConfigListener, DOOnFetchStringParameter, const std::string& value)
LIVEOPS_FETCH_RELAY(DoOnFetchMultipleStringParameterOnCloudRemoteConfig,
                    FetchMultipleStringParameterOnCloudRemoteConfigInitialized, stringRemoteConfigListener,
                    DOOnFetchMultipleStringParameter, const std::string& value1, const std::string& value2)
#undef LIVEOPS_FETCH_RELAY

}  // namespace liveops
