#pragma once
// Developer tool: takes a test identifier from a text field and opens the cloud test
// scene. It belongs in a developer test scene (assets/scenes/dev/), never in the game's
// numbered scenes. The first copy is kept across scene loads; a later copy destroys its
// own object. The typed identifier is only kept here (ID): it never reaches the
// sign-in or the storage identity.
//
// The engine loads numbered scenes only, so the test scene is opened through
// `sceneLoader` when one is set (a test or a developer build sets it); without one the
// click logs that the scene cannot be opened.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace liveops {

class CloudToolInitializer : public engine::Component {
    NIVALOR_COMPONENT(CloudToolInitializer, engine::Component)
public:
    static constexpr const char* kTestScenePath = "VarnholtEngineExamples/Scenes/CloudTesting/CloudTesting";

    static void Describe(engine::TypeDescriber<CloudToolInitializer>& f) {
        f.field("input", &CloudToolInitializer::input);
        f.field("loginButton", &CloudToolInitializer::loginButton);
        f.field("id", &CloudToolInitializer::id);
        f.method("OnClickLogin", &CloudToolInitializer::OnClickLogin);
    }

    // The text field the identifier is typed into.
    engine::Ref<engine::ui::Label> input;
    engine::Ref<engine::ui::Button> loginButton;
    std::string id;
    std::function<void(std::string_view scenePath)> sceneLoader;

    const std::string& ID() const { return id; }
    // The copy kept across loads in the current world, or null.
    static CloudToolInitializer* Instance();

    void Awake() override;
    void OnDestroy() override;
    void OnClickLogin();

private:
    engine::Subscription clickSubscription_;
};

}  // namespace liveops
