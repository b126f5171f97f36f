/*
 * Looks the settings up in whichever world is current at the call.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/World.h"

namespace engine {

RenderSettings& RenderSettings::Current() { return World::Current().Service<RenderSettings>(); }

}  // namespace engine
