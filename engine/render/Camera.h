#pragma once
// A camera's settings. Its view is its object's Transform; drawing is the renderer's
// business. Cameras with a higher depth draw over lower ones.
#include "engine/reflect/Describe.h"

namespace engine {

class Camera : public Component {
    NIVALOR_COMPONENT(Camera, engine::Component)
public:
    float fieldOfView = 60.f;    // vertical, degrees
    float nearClipPlane = 0.3f;  // metres
    float farClipPlane = 1000.f;  // metres
    float depth = 0.f;

    // The first enabled camera, in lookup order, on an active object tagged
    // "MainCamera", or null. Valid until the world next runs a frame.
    static Camera* main();

    static void Describe(TypeDescriber<Camera>& f) {
        f.field("fieldOfView", &Camera::fieldOfView);
        f.field("nearClipPlane", &Camera::nearClipPlane);
        f.field("farClipPlane", &Camera::farClipPlane);
        f.field("depth", &Camera::depth);
    }
};

}  // namespace engine
