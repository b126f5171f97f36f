/*
 * Registers the three event-sending components with the engine; their behaviour comes entirely
 * from the header's macro.
 */
#include "v-liveops-modules/Code/Data/Cloud/Analytics/CloudAnalyticsCustomEvents.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudAnalyticsCustomEventOnStart)
NIVALOR_REGISTER_COMPONENT(CloudAnalyticsCustomEventOnEnable)
NIVALOR_REGISTER_COMPONENT(CloudAnalyticsCustomEventOnDisable)

}  // namespace liveops
