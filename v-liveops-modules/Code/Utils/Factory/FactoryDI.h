/*
 * Declares a template factory that forwards to a dependency-injection container, which it receives
 * by injection itself.
 */
#pragma once
// The factory over the dependency-injection container (bound from the class).
#include "v-liveops-modules/Code/Utils/Factory/IVarnholtFactory.h"
#include "engine/di/Container.h"

namespace liveops {

class FactoryDI : public IVarnholtFactory {
public:
    // Not deleted here, so the container must outlive the factory's use of it. It is null until
    // injection has run, and both overloads check for that.
    engine::Container* diContainer = nullptr;

    static void Describe(engine::InjectDescriber<FactoryDI>& f) {
        // Required, unlike an optional injection: the factory can create nothing without a
        // container.
        f.inject("diContainer", &FactoryDI::diContainer, engine::InjectMode::Required);
    }

    engine::GameObject* InstantiateTemplate(engine::GameObject& original) override;
    engine::GameObject* InstantiateTemplate(engine::GameObject& original, engine::Transform& parent) override;
};

}  // namespace liveops
