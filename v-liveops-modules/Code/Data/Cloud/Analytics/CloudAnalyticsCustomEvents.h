#pragma once
// Send one editor-named event when the component starts, each time it is enabled, or
// each time it is disabled. An unset name sends an event named "".
#include <string>

#include "v-liveops-modules/Code/Data/Cloud/Analytics/ICloudAnalytics.h"
#include "engine/reflect/Describe.h"

namespace liveops {

#define LIVEOPS_CUSTOM_EVENT(Name)                                                                   \
    class Name : public engine::Component {                                                          \
        NIVALOR_COMPONENT(Name, engine::Component)                                                   \
    public:                                                                                          \
        static void Describe(engine::TypeDescriber<Name>& f) {                                       \
            f.inject("cloudAnalytics", &Name::cloudAnalytics, engine::InjectMode::Optional);         \
            f.field("customEventName", &Name::customEventName);                                      \
        }                                                                                            \
        ICloudAnalytics* cloudAnalytics = nullptr;                                                   \
        std::string customEventName;                                                                 \
                                                                                                     \
    protected:                                                                                       \
        void Send() {                                                                                \
            if (cloudAnalytics) cloudAnalytics->LogEvent(customEventName);                           \
        }                                                                                            \
                                                                                                     \
    public:

LIVEOPS_CUSTOM_EVENT(CloudAnalyticsCustomEventOnStart)
    void Start() override { Send(); }
};
LIVEOPS_CUSTOM_EVENT(CloudAnalyticsCustomEventOnEnable)
    void OnEnable() override { Send(); }
};
LIVEOPS_CUSTOM_EVENT(CloudAnalyticsCustomEventOnDisable)
    void OnDisable() override { Send(); }
};
#undef LIVEOPS_CUSTOM_EVENT

}  // namespace liveops
