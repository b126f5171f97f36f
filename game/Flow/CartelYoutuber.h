#pragma once
// Posters of the channel typed on the fridge, shown in every level created after a
// channel was activated.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace engine {
class GameObject;
}

namespace game {

class CartelYoutuber : public engine::Component {
    NIVALOR_COMPONENT(CartelYoutuber, engine::Component)
public:
    std::vector<engine::Ref<engine::GameObject>> carteles;
    static void Describe(engine::TypeDescriber<CartelYoutuber>& f);
    void Awake() override;
};

}  // namespace game
