#pragma once
// The game-time delay service: made once from its template by the utilities installer
// and handed out as ITimeAdapter.
#include "v-liveops-modules/Code/Utils/Time/ITimeAdapter.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace liveops {

class TimeAdapter : public engine::Component, public ITimeAdapter {
    NIVALOR_COMPONENT(TimeAdapter, engine::Component)
public:
    engine::Task<void> Delay(int milliseconds) override;
    engine::Task<void> Delay(TimeSpan time) override;
    engine::Task<void> Delay(int milliseconds, engine::CancellationToken ct) override;
    engine::Task<void> Delay(TimeSpan time, engine::CancellationToken ct) override;
    engine::Task<void> Yield() override;
};

}  // namespace liveops
