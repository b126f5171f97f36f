#pragma once
// A wait on the scaled game clock, tested once per frame: it keeps waiting while less
// than `seconds` of game time has passed since it was made and its token is not
// cancelled.
#include "engine/async/CancellationToken.h"

namespace liveops {

class WaitForTaskSeconds {
public:
    explicit WaitForTaskSeconds(float seconds);
    WaitForTaskSeconds(float seconds, engine::CancellationToken token);

    // The per-frame test: true while the wait goes on.
    bool keepWaiting() const;

    engine::CancellationToken ct;
    float seconds = 0;
    double startTime = 0;  // game time at construction
};

}  // namespace liveops
