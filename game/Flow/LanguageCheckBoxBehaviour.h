#pragma once
// A language box of the language window: its own image takes the window's selected or
// unselected colour.
#include "Flow/CustomCheckboxBehaviour.h"

namespace game {

class LanguageCheckBoxBehaviour : public CustomCheckboxBehaviour {
    NIVALOR_COMPONENT(LanguageCheckBoxBehaviour, CustomCheckboxBehaviour)
public:
    static void Describe(engine::TypeDescriber<LanguageCheckBoxBehaviour>& f);
    void UpdateGraphics() override;
};

}  // namespace game
