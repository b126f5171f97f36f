/*
 * Hands out one token until it is cancelled, after which the next GetToken replaces the source;
 * CancelToken before any GetToken does nothing.
 */
#include "v-liveops-modules/Code/Utils/Cancellation/MainCancellationTokenProvider.h"

namespace liveops {

engine::CancellationToken MainCancellationTokenProvider::GetToken() {
    if (cts && !ct.IsCancellationRequested() && !cts->IsCancellationRequested()) return ct;
    cts.emplace();
    ct = cts->Token();
    return ct;
}

void MainCancellationTokenProvider::CancelToken() {
    if (cts && !ct.IsCancellationRequested()) cts->Cancel();
}

}  // namespace liveops
