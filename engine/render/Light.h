#pragma once
// A directional light: it shines along its object's forward (+Z) with a colour and an
// intensity. The renderer uses the first enabled one in lookup order; a scene without
// one is lit from above and slightly in front. Ambient light is in RenderSettings.
#include "engine/core/Math.h"
#include "engine/reflect/Describe.h"

namespace engine {

class Light : public Component {
    NIVALOR_COMPONENT(Light, engine::Component)
public:
    Color color{1.f, 0.96f, 0.9f, 1.f};
    float intensity = 1.f;

    static void Describe(TypeDescriber<Light>& f) {
        f.field("color", &Light::color);
        f.field("intensity", &Light::intensity);
    }
};

}  // namespace engine
