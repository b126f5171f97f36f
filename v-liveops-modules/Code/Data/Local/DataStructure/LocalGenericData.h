#pragma once
// Four small scene components that hold one named value with a default and a current
// value, beside the save-data tree (they neither read nor write a module). Announcing a
// value (DoCurrentValue: raises OnChangeValue, stores nothing) and storing it
// (SetCurrentValue: stores, raises nothing) are separate calls.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace liveops {

template <class T>
class ILocalGenericDataBase {
public:
    virtual ~ILocalGenericDataBase() = default;
    virtual engine::Event<>& OnInitialize() = 0;
    virtual engine::Event<const T&>& OnChangeValue() = 0;
    virtual const T& CurrentValue() const = 0;
    virtual const T& DefaultValue() const = 0;
    virtual void SetCurrentValue(const T& value) = 0;
};

// The forms that can announce a value through their interface.
template <class T>
class ILocalGenericAnnouncingData : public ILocalGenericDataBase<T> {
public:
    virtual void DoCurrentValue(const T& value) = 0;
};

using ILocalGenericFloatData = ILocalGenericAnnouncingData<float>;
using ILocalGenericIntData = ILocalGenericAnnouncingData<int32_t>;
using ILocalGenericStringData = ILocalGenericAnnouncingData<std::string>;
using ILocalGenericLongData = ILocalGenericDataBase<int64_t>;

template <class T, class Interface>
class LocalGenericData : public engine::Component, public Interface {
public:
    std::string parameterName;
    T defaultValue{};
    T currentValue{};

    engine::Event<>& OnInitialize() override { return onInitialize_; }
    engine::Event<const T&>& OnChangeValue() override { return onChangeValue_; }
    const T& CurrentValue() const override { return currentValue; }
    const T& DefaultValue() const override { return defaultValue; }
    void SetCurrentValue(const T& value) override { currentValue = value; }

protected:
    // Raises OnChangeValue with `value` (the announcing forms' DoCurrentValue).
    void Announce(const T& value) { onChangeValue_.Invoke(value); }

private:
    engine::Event<> onInitialize_;
    engine::Event<const T&> onChangeValue_;
};

// The long form: scene data holds no 64-bit field kind, so only its name is described.
#define NIVALOR_GENERIC_DATA(Name, T, Interface)                                        \
    class Name : public LocalGenericData<T, Interface> {                                \
        NIVALOR_COMPONENT(Name, engine::Component)                                      \
    public:                                                                             \
        static void Describe(engine::TypeDescriber<Name>& f) {                          \
            f.field("parameterName", &Name::parameterName);                             \
        }                                                                               \
    };

#define NIVALOR_GENERIC_DATA_ANNOUNCING(Name, T, Interface)                             \
    class Name : public LocalGenericData<T, Interface> {                                \
        NIVALOR_COMPONENT(Name, engine::Component)                                      \
    public:                                                                             \
        static void Describe(engine::TypeDescriber<Name>& f) {                          \
            f.field("parameterName", &Name::parameterName);                             \
            f.field("defaultValue", &Name::defaultValue);                               \
            f.field("currentValue", &Name::currentValue);                               \
        }                                                                               \
        void DoCurrentValue(const T& value) override {                                  \
            LocalGenericData<T, Interface>::Announce(value);                            \
        }                                                                               \
    };

NIVALOR_GENERIC_DATA_ANNOUNCING(LocalGenericFloatData, float, ILocalGenericFloatData)
NIVALOR_GENERIC_DATA_ANNOUNCING(LocalGenericIntData, int32_t, ILocalGenericIntData)
NIVALOR_GENERIC_DATA_ANNOUNCING(LocalGenericStringData, std::string, ILocalGenericStringData)
NIVALOR_GENERIC_DATA(LocalGenericLongData, int64_t, ILocalGenericLongData)
#undef NIVALOR_GENERIC_DATA
#undef NIVALOR_GENERIC_DATA_ANNOUNCING

}  // namespace liveops
