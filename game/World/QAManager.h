#pragma once
// The question-and-answer window. It takes the calls of the level cycle.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"

namespace game {

class QAManager : public engine::Component {
    NIVALOR_COMPONENT(QAManager, engine::Component)
public:
    static inline engine::Ref<QAManager> instance;
    void ResetData() {}
    void OnFinalizeGameplay() {}
    void HideWindow() {}
    void HideWindowForRace(bool) {}
    static void Describe(engine::TypeDescriber<QAManager>& f);
};

}  // namespace game
