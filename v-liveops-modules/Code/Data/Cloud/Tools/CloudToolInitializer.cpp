/*
 * Keeps one tool per world and passes a click on the login button to the scene loader. Awake
 * claims the world's CloudToolInstance slot or destroys its own object, Instance() reads that
 * slot, and OnDestroy frees it.
 */
#include "v-liveops-modules/Code/Data/Cloud/Tools/CloudToolInitializer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudToolInitializer)

namespace {
// The first tool of a world (keep-the-first policy).
struct CloudToolInstance {
    engine::Ref<CloudToolInitializer> first;
};
}  // namespace

CloudToolInitializer* CloudToolInitializer::Instance() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Service<CloudToolInstance>().first.get() : nullptr;
}

void CloudToolInitializer::Awake() {
    CloudToolInstance& instance = engine::World::Current().Service<CloudToolInstance>();
    // A first copy already marked for destruction does not count, so a new copy can take over the
    // slot. The early return leaves a rejected copy without a click subscription.
    if (CloudToolInitializer* first = instance.first.get(); first && first != this && !first->destroyRequested()) {
        engine::Destroy(gameObject());
        return;
    }
    instance.first = engine::Ref<CloudToolInitializer>(this);
    if (!gameObject().transform().parent()) engine::DontDestroyOnLoad(gameObject());
    else engine::Log::Warning("CloudToolInitializer on " + gameObject().name() + " is not a root object: it is not kept across loads");
    if (engine::ui::Button* button = loginButton.get())
        clickSubscription_ = button->onClick.Subscribe([this] { OnClickLogin(); });
}

void CloudToolInitializer::OnDestroy() {
    clickSubscription_.Reset();
    CloudToolInstance& instance = engine::World::Current().Service<CloudToolInstance>();
    // Checked because a rejected copy is destroyed as well, and it must not clear the slot of the
    // copy that stays.
    if (instance.first.get() == this) instance.first = {};
}

void CloudToolInitializer::OnClickLogin() {
    // The text is stored before the loader runs, so code started by the loader can already read it
    // through ID(); without a field the former id stays.
    if (engine::ui::Label* field = input.get()) id = field->text;
    if (sceneLoader) sceneLoader(kTestScenePath);
    else engine::Log::Warning(std::string("The cloud test scene ") + kTestScenePath + " cannot be opened: no test-scene loader is set");
}

}  // namespace liveops
