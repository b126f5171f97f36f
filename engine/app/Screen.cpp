#include "engine/app/Screen.h"

#include "engine/core/World.h"

namespace engine {

Screen& Screen::Current() { return World::Current().Service<Screen>(); }

}  // namespace engine
