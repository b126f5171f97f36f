#pragma once
// A three-digit score drawn with digit sprites.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace engine::ui {
class Image;
}

namespace game {

class ScoreBehaviour : public engine::Component {
    NIVALOR_COMPONENT(ScoreBehaviour, engine::Component)
public:
    std::vector<engine::AssetRef> numbers;  // the digits 1, 2, ..., 9, 0
    std::vector<engine::Ref<engine::ui::Image>> digits;  // left to right
    int currentScore = 530;

    static void Describe(engine::TypeDescriber<ScoreBehaviour>& f);
    void Start() override;
    void SetScore(int score);
    // The score in decimal, "0"-prefixed to at least three characters.
    static std::string Padded(int score);
};

}  // namespace game
