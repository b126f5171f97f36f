#pragma once
// Base of the components that wire services into the container. Installers sit on the
// project context's objects; the context calls InstallBindings of each once, while the
// container is being built, before any service exists. An installer only binds.
#include "engine/reflect/Describe.h"

namespace engine {

class Container;

class MonoInstaller : public Component {
    NIVALOR_COMPONENT(MonoInstaller, engine::Component)
public:
    virtual void InstallBindings(Container& container) = 0;
};

}  // namespace engine
