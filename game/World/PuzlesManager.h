#pragma once
// The record of solved puzzles.
#include "World/PuzleName.h"
#include <set>
#include <vector>
#include "Flow/GameTypes.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

// One puzzle of the record: where it is and whether it is solved.
struct PuzleData {
    PuzleName name = PuzleName::NONE;
    GameScene scene = GameScene::BARRIO;
    bool completed = false;
};

class PuzlesManager : public engine::Component {
    NIVALOR_COMPONENT(PuzlesManager, engine::Component)
public:
    static inline engine::Ref<PuzlesManager> instance;
    static void Describe(engine::TypeDescriber<PuzlesManager>& f);
    void Awake() override;
    bool IsCompleted(PuzleName puzle) const { return completed_.count(puzle) > 0; }
    void MarkCompleted(PuzleName puzle) { completed_.insert(puzle); }
    void ResetData() { completed_.clear(); }
    // Placeholders of the full record: the puzzles in list order, a new run, a completion.
    std::vector<PuzleData> puzles;
    void OnStartGame() {}
    void OnCompletePuzle(PuzleName puzle) {
        MarkCompleted(puzle);
        for (auto& p : puzles)
            if (p.name == puzle) p.completed = true;
    }

private:
    std::set<PuzleName> completed_;
};

}  // namespace game
