/*
 * Forwards each call to the current World's TimeState, so a World must exist; the float getters
 * narrow the stored doubles, while the D variants keep full precision.
 */
#include "engine/core/Time.h"

#include "engine/core/World.h"

namespace engine {

float Time::time() { return static_cast<float>(World::Current().time().time); }
float Time::deltaTime() { return static_cast<float>(World::Current().time().deltaTime); }
float Time::unscaledTime() { return static_cast<float>(World::Current().time().unscaledTime); }
float Time::unscaledDeltaTime() { return static_cast<float>(World::Current().time().unscaledDeltaTime); }
float Time::fixedDeltaTime() { return static_cast<float>(World::Current().time().fixedDeltaTime); }
float Time::timeScale() { return World::Current().time().timeScale; }
// Negative scales become 0, so game time can pause but not run backwards. The next Step applies
// the new value.
void Time::setTimeScale(float scale) { World::Current().time().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return World::Current().time().frameCount; }
double Time::timeD() { return World::Current().time().time; }
double Time::unscaledTimeD() { return World::Current().time().unscaledTime; }

}  // namespace engine
