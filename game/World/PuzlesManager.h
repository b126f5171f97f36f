#pragma once
// The record of the run's puzzles: which are solved, plus the few values drawn per run that
// some puzzles need across scene loads (the buried key's hole, the holes dug, the points
// lever's code, the start room, the hut). It lives for one run in memory; nothing is stored.
#include <string>
#include <vector>

#include "Flow/GameTypes.h"
#include "World/PuzleName.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"

namespace game {

// One puzzle of the record. The same name may appear once per scene.
struct GamePuzle {
    PuzleType type = PuzleType::Main;
    GameScene scene = GameScene::BARRIO;
    PuzleName puzleName = PuzleName::NONE;
    std::string descriptionKey;  // hint description term
    std::string nameKey;         // puzzle name term
    engine::AssetRef icon;
    bool completed = false;

    static void Describe(engine::RecordDescriber<GamePuzle>& f);
    void Initialize() { completed = false; }
    // Marks the record solved; the first solution of the run sends "SolvePuzzle".
    void OnComplete();
    void ShowNextTip() {}
};

class PuzlesManager : public engine::Component {
    NIVALOR_COMPONENT(PuzlesManager, engine::Component)
public:
    static constexpr int kHoleCount = 30;
    static constexpr int kViasDigits = 3;

    static inline engine::Ref<PuzlesManager> instance;

    std::vector<GamePuzle> puzles;
    int campamento_id_hueco = 0;       // the camping hole, 0 to 29, that hides the key this run
    std::vector<bool> huecos_cavados;  // the camping holes already dug
    bool caseta_unavailable = false;
    std::string viasNumber;            // three distinct digits, may start with 0
    bool startRoomOpened = false;
    PuzleName playerNearPuzle = PuzleName::NONE;

    static void Describe(engine::TypeDescriber<PuzlesManager>& f);
    void Awake() override;

    // A new run: every record open again and the per-run values drawn from the run's stream.
    void OnStartGame();
    // Every record open again (back at the menu after a level).
    void ResetData();
    // The first record with that name, whatever its scene; null when there is none.
    GamePuzle* GetPuzleData(PuzleName name);
    // Solved in this run: the current scene's record when there is one, else the first by
    // name (so a puzzle solved in its second scene reads as solved); false with no record.
    bool IsCompleted(PuzleName name) const;
    // Marks a record solved without the first-solution event (a run that starts with a
    // puzzle already done): the current scene's record, else the first by name.
    void MarkCompleted(PuzleName name);
    // A solved puzzle of the current scene; a replay finds it completed and sends nothing.
    void OnCompletePuzle(PuzleName name);
    void OnEnterPuzleTrigger(PuzleName name);
    void OnLeavePuzleTrigger(PuzleName name);
    // A camping hole dug; an id outside 0..29 is logged and ignored.
    void OnDig(int id);

private:
    GamePuzle* Find(PuzleName name, bool preferCurrentScene);
    const GamePuzle* Find(PuzleName name, bool preferCurrentScene) const;
    void RefuseDuplicateRecords();
};

}  // namespace game
