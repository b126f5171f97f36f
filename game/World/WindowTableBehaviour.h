#pragma once
// A board nailed over a window: pulling its nails one by one drops it; with both boards of
// the window down the puzzle is solved.
#include <vector>

#include "World/InteractableItem.h"
#include "World/PuzleName.h"

namespace game {

class WindowTableBehaviour : public InteractableItem {
    NIVALOR_COMPONENT(WindowTableBehaviour, InteractableItem)
public:
    static constexpr float kFallSoundSpeed = 0.5f;  // m/s

    PuzleName puzleName = PuzleName::NONE;
    engine::Ref<WindowTableBehaviour> otherTable;
    std::vector<engine::TransformRef> clavos;  // the nails still in
    bool removed = false;

    static void Describe(engine::TypeDescriber<WindowTableBehaviour>& f);
    void RemoveClavo(engine::Transform* clavo);
    void RemoveTable();
    void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
