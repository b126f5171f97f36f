#pragma once
// World service with the scene-wide lighting settings the renderer reads: fog and
// ambient light. Plain settings: changing them traces nothing and has no other
// effect in a headless run. Get it with RenderSettings::Current() or
// World::Service<RenderSettings>().
#include "engine/core/Math.h"
#include "engine/reflect/Enum.h"
#include "engine/reflect/FieldTypes.h"

namespace engine {

enum class FogMode { Linear, Exponential, ExponentialSquared };
NIVALOR_ENUM(FogMode, Linear, Exponential, ExponentialSquared)

enum class AmbientMode { Skybox, Flat };
NIVALOR_ENUM(AmbientMode, Skybox, Flat)

struct RenderSettings {
    bool fog = false;
    FogMode fogMode = FogMode::Linear;
    float fogStartDistance = 0.f;  // metres (linear fog)
    float fogEndDistance = 300.f;  // metres (linear fog)
    Color fogColor{0.5f, 0.5f, 0.5f, 1.f};
    AmbientMode ambientMode = AmbientMode::Skybox;
    Color ambientLight{0.2f, 0.2f, 0.2f, 1.f};  // the flat ambient colour (the sky colour)
    AssetRef skybox;                             // empty: no sky drawn

    // The current world's settings.
    static RenderSettings& Current();
};

}  // namespace engine
