/*
 * Implements the serializer interface as an engine component. It owns the four events and returns
 * them by reference, so subscribers attach to the very objects that the two conversions raise. The
 * using declarations keep the overloads that take a whole record visible, as the overrides would
 * otherwise hide them from calls made through this class.
 */
#pragma once
#include "v-liveops-modules/Code/Data/Local/Serializer/ILocalDataSerializer.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class LocalDataSerializer : public engine::Component, public ILocalDataSerializer {
    NIVALOR_COMPONENT(LocalDataSerializer, engine::Component)
public:
    static void Describe(engine::TypeDescriber<LocalDataSerializer>&) {}

    engine::Event<>& OnBeforeSerialize() override { return onBeforeSerialize_; }
    engine::Event<>& OnSerialize() override { return onSerialize_; }
    engine::Event<>& OnBeforeDeserialize() override { return onBeforeDeserialize_; }
    engine::Event<>& OnDeserialize() override { return onDeserialize_; }

    using ILocalDataSerializer::DeserializeData;
    using ILocalDataSerializer::SerializeData;
    void SerializeData(const std::vector<std::shared_ptr<LocalDataBase>>& storedData,
                       LocalSaveDataSerialized& serializedData) override;
    void DeserializeData(LocalSaveDataSerialized& serializedData) override;

private:
    engine::Event<> onBeforeSerialize_;
    engine::Event<> onSerialize_;
    engine::Event<> onBeforeDeserialize_;
    engine::Event<> onDeserialize_;
};

}  // namespace liveops
