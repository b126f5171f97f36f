#pragma once
// A plain-object ITimeAdapter with the same delays as TimeAdapter, for code that has
// no scene to hold the component.
#include "v-liveops-modules/Code/Utils/Time/ITimeAdapter.h"

namespace liveops {

class BasicTimeAdapter : public ITimeAdapter {
public:
    engine::Task<void> Delay(int milliseconds) override;
    engine::Task<void> Delay(TimeSpan time) override;
    engine::Task<void> Delay(int milliseconds, engine::CancellationToken ct) override;
    engine::Task<void> Delay(TimeSpan time, engine::CancellationToken ct) override;
    engine::Task<void> Yield() override;
};

}  // namespace liveops
