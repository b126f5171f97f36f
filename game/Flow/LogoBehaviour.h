#pragma once
// The splash: plays the film and leaves for the configuration scene (first launch) or
// the menu, whether or not the film can play.
#include <string>

#include "engine/core/Component.h"
#include "engine/event/Event.h"
#include "engine/reflect/Describe.h"

namespace engine {
class VideoPlayer;
}
namespace liveops {
class ICloudAnalytics;
}

namespace game {

class LogoBehaviour : public engine::Component {
    NIVALOR_COMPONENT(LogoBehaviour, engine::Component)
public:
    engine::Ref<engine::VideoPlayer> vp;
    liveops::ICloudAnalytics* cloudAnalytics = nullptr;

    static void Describe(engine::TypeDescriber<LogoBehaviour>& f);
    void Start() override;
    void LoadConfigurationScene();

private:
    void OnPrepared();
    void OnEndReached();
    void OnError(const std::string& message);
    engine::Subscription prepared_, endReached_, error_;
    bool left_ = false;
};

}  // namespace game
