/*
 * Creates template copies through the injection container, so their components arrive with
 * dependencies filled in. Both overloads log an error naming the template and return null when no
 * container is set.
 */
#include "v-liveops-modules/Code/Utils/Factory/FactoryDI.h"

#include "engine/core/Log.h"

namespace liveops {

engine::GameObject* FactoryDI::InstantiateTemplate(engine::GameObject& original) {
    if (!diContainer) {
        engine::Log::Error("FactoryDI: no container to instantiate '" + original.name() + "' with");
        return nullptr;
    }
    return diContainer->InstantiateInjected(original);
}

engine::GameObject* FactoryDI::InstantiateTemplate(engine::GameObject& original, engine::Transform& parent) {
    if (!diContainer) {
        engine::Log::Error("FactoryDI: no container to instantiate '" + original.name() + "' with");
        return nullptr;
    }
    // The parent goes into the container call rather than being set afterwards, so the copy is
    // created under it.
    return diContainer->InstantiateInjected(original, &parent);
}

}  // namespace liveops
