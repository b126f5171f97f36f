#pragma once
// The frame clock. Headless runs use a fixed frame time; every clock derives from the
// frame counter, so a run is the same whatever the machine does. Read at the start of
// the frame. At time scale 0 frames still run with a scaled frame time of 0.
#include <cstdint>

namespace engine {

struct TimeState {
    double dt = 1.0 / 60.0;           // unscaled frame time of a headless frame
    double fixedDeltaTime = 1.0 / 60.0;  // fixed step in game time
    float timeScale = 1.f;
    int64_t frameCount = 0;
    double unscaledTime = 0;  // frame × dt
    double unscaledDeltaTime = 0;
    double time = 0;  // game time: the sum of scaled frame times
    double deltaTime = 0;
    double fixedTime = 0;
};

// Static access to the current world's clock, in the vocabulary game code expects.
struct Time {
    static float time();
    static float deltaTime();
    static float unscaledTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void setTimeScale(float scale);
    static int64_t frameCount();
    // Full-precision game and unscaled time, for timers.
    static double timeD();
    static double unscaledTimeD();
};

// Waits end when elapsed ≥ duration − this, so a 0.2-s wait at 60 Hz is 12 frames.
inline constexpr double kWaitEpsilon = 1e-6;

}  // namespace engine
