#pragma once
// Waiting for a tween inside a routine:
//
//     auto done = engine::WaitForCompletion(Tween::MoveLocalZ(lid, 6.4f, 6.f));
//     co_await done;
//
// (The awaiter is built in its own statement: g++ 12 mishandles temporaries holding a
// callable inside a co_await expression.)
// The routine goes on at the first routine pass after the tween has completed or been
// killed (a killed tween ends the wait too, so nothing waits for ever).
#include "engine/routine/Routine.h"
#include "engine/tween/Tween.h"

namespace engine {

inline auto WaitForCompletion(Tween tween) {
    return WaitWhile([tween] { return tween.active(); });
}

}  // namespace engine
