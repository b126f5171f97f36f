#pragma once
// The delays shared by TimeAdapter and BasicTimeAdapter.
#include "v-liveops-modules/Code/Utils/Time/ITimeAdapter.h"

namespace liveops::time_detail {

// Waits `seconds` (narrowed to float) of game time. When `ct` is cancelled first and
// `cancelEndsCanceled` is set, the task ends canceled; otherwise it ends normally.
engine::Task<void> GameDelay(double seconds, engine::CancellationToken ct, bool cancelEndsCanceled);
engine::Task<void> EndOfFrame();

}  // namespace liveops::time_detail
