#pragma once
// The container's shared cancellation token (bound from the class, made on first use).
#include <optional>

#include "v-liveops-modules/Code/Utils/Cancellation/ICancellationTokenProvider.h"

namespace liveops {

class MainCancellationTokenProvider : public ICancellationTokenProvider {
public:
    void CancelToken() override;
    engine::CancellationToken GetToken() override;

private:
    std::optional<engine::CancellationTokenSource> cts;
    engine::CancellationToken ct;
};

}  // namespace liveops
