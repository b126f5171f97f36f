/*
 * Keeps the list of puzzle records and the values drawn for a run. Awake keeps the object across
 * scene loads and removes duplicate records, and OnStartGame reopens the records and draws new
 * values. Triggers set playerNearPuzle, which decides whether the hints window hears of a
 * solution. Reading and marking a puzzle go through Find, with its fallback to other scenes, while
 * OnCompletePuzle accepts only a record of the current scene.
 */
#include "World/PuzlesManager.h"

#include <algorithm>
#include <array>

#include "Flow/AnalyticsManager.h"
#include "Flow/GameManager.h"
#include "World/HintsWindowController.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"

namespace game {

namespace {

// Name and scene together identify a record; the name alone may match several.
bool SameScene(const GamePuzle& p, PuzleName name, GameScene scene) {
    return p.puzleName == name && p.scene == scene;
}

// On false, out is left as it was, so callers use it only after true.
bool HasCurrentScene(GameScene& out) {
    auto* gm = GameManager::instance.get();
    if (!gm) return false;
    out = gm->CurrentScene();
    return true;
}

}  // namespace

void GamePuzle::Describe(engine::RecordDescriber<GamePuzle>& f) {
    f.field("type", &GamePuzle::type);
    f.field("scene", &GamePuzle::scene);
    f.field("puzleName", &GamePuzle::puzleName);
    f.field("descriptionKey", &GamePuzle::descriptionKey);
    f.field("nameKey", &GamePuzle::nameKey);
    f.field("icon", &GamePuzle::icon);
    f.field("completed", &GamePuzle::completed);
}

void GamePuzle::OnComplete() {
    // The flag is tested before it is set, so a repeated solution sends no event. A record set by
    // MarkCompleted counts as solved here too, until a reset reopens it.
    if (!completed)
        if (auto* analytics = AnalyticsManager::instance.get())
            analytics->OnSolveGamePuzzle(engine::EnumName(puzleName));
    completed = true;
}

void PuzlesManager::Describe(engine::TypeDescriber<PuzlesManager>& f) {
    f.instance(&PuzlesManager::instance, engine::InstancePolicy::LatestWins);
    f.field("puzles", &PuzlesManager::puzles);
}

void PuzlesManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    RefuseDuplicateRecords();
    // Sized here as well as in OnStartGame, so OnDig has its full range of holes before a run has
    // been started.
    huecos_cavados.assign(kHoleCount, false);
    playerNearPuzle = PuzleName::NONE;
}

// A name listed twice for one scene would make a solution land on one record and the
// replay read the other: the later copy is refused.
void PuzlesManager::RefuseDuplicateRecords() {
    std::vector<GamePuzle> kept;
    kept.reserve(puzles.size());
    for (const auto& p : puzles) {
        // Comparing only with the records already kept lets the first of two copies win and
        // preserves the list's order.
        const bool twice = std::any_of(kept.begin(), kept.end(),
                                       [&](const GamePuzle& k) { return SameScene(k, p.puzleName, p.scene); });
        if (twice) {
            engine::Log::Error("PuzlesManager: puzzle " + std::string(engine::EnumName(p.puzleName)) +
                               " is listed twice for scene " + std::string(engine::EnumName(p.scene)) +
                               "; the second record is ignored");
            continue;
        }
        kept.push_back(p);
    }
    puzles = std::move(kept);
}

void PuzlesManager::OnStartGame() {
    for (auto& p : puzles) p.completed = false;
    startRoomOpened = false;
    caseta_unavailable = false;
    playerNearPuzle = PuzleName::NONE;

    auto& random = engine::Random::Stream("puzles");
    // The hole and the digits come from one stream, so changing the order or number of draws
    // changes the values that follow.
    campamento_id_hueco = random.Range(0, kHoleCount);
    huecos_cavados.assign(kHoleCount, false);

    std::vector<int> digits{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    viasNumber.clear();
    for (int i = 0; i < kViasDigits; ++i) {
        // Each chosen digit is erased, so none repeats, and the range shrinks with the list. If
        // the first draw is 7 the digit is 7; a second draw of 7 then gives 8, because the list is
        // now 0 to 6, 8, 9.
        const int at = random.Range(0, static_cast<int>(digits.size()));
        viasNumber += std::to_string(digits[static_cast<size_t>(at)]);
        digits.erase(digits.begin() + at);
    }
}

// Only the solved flags are cleared; the hole, the code and the room flags stay until OnStartGame.
void PuzlesManager::ResetData() {
    for (auto& p : puzles) p.completed = false;
}

// With the preference set, a record of the current scene wins even when one of another scene
// stands earlier in the list. Without a game manager, or without such a record, the first match by
// name is returned.
const GamePuzle* PuzlesManager::Find(PuzleName name, bool preferCurrentScene) const {
    GameScene scene{};
    if (preferCurrentScene && HasCurrentScene(scene))
        for (const auto& p : puzles)
            if (SameScene(p, name, scene)) return &p;
    for (const auto& p : puzles)
        if (p.puzleName == name) return &p;
    return nullptr;
}

GamePuzle* PuzlesManager::Find(PuzleName name, bool preferCurrentScene) {
    // The cast only takes off the const that as_const added, since the object itself is not const
    // here.
    return const_cast<GamePuzle*>(std::as_const(*this).Find(name, preferCurrentScene));
}

GamePuzle* PuzlesManager::GetPuzleData(PuzleName name) { return Find(name, false); }

bool PuzlesManager::IsCompleted(PuzleName name) const {
    const GamePuzle* p = Find(name, true);
    return p && p->completed;
}

void PuzlesManager::MarkCompleted(PuzleName name) {
    if (GamePuzle* p = Find(name, true)) {
        p->completed = true;
        return;
    }
    engine::Log::Warning("No se ha encontrado el puzle " + std::string(engine::EnumName(name)) + " en la lista");
}

void PuzlesManager::OnCompletePuzle(PuzleName name) {
    GameScene scene{};
    GamePuzle* record = nullptr;
    // There is no fallback by name: a puzzle listed only for another scene is logged and stays
    // open.
    if (HasCurrentScene(scene))
        for (auto& p : puzles)
            if (SameScene(p, name, scene)) {
                record = &p;
                break;
            }
    if (!record) {
        engine::Log::Warning("No se ha encontrado el puzle " + std::string(engine::EnumName(name)) + " en la lista");
        return;
    }
    record->OnComplete();
    if (playerNearPuzle == name)
        if (auto* hints = HintsWindowController::instance.get()) hints->OnCompletePuzle(name);
}

void PuzlesManager::OnEnterPuzleTrigger(PuzleName name) {
    // A solved puzzle's zone does not become the near one, so no hints are opened for it.
    if (IsCompleted(name)) return;
    playerNearPuzle = name;
    if (auto* hints = HintsWindowController::instance.get()) hints->OnEnterPuzleZone(name);
}

void PuzlesManager::OnLeavePuzleTrigger(PuzleName name) {
    if (IsCompleted(name)) return;
    playerNearPuzle = PuzleName::NONE;
    if (auto* hints = HintsWindowController::instance.get()) hints->OnLeavePuzleZone(PuzleName::NONE);
}

void PuzlesManager::OnDig(int id) {
    // The negative test has to precede the conversion to size_t, where -1 would turn into a huge
    // index.
    if (id < 0 || id >= static_cast<int>(huecos_cavados.size())) {
        engine::Log::Warning("PuzlesManager: no camping hole " + std::to_string(id));
        return;
    }
    huecos_cavados[static_cast<size_t>(id)] = true;
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::PuzlesManager)
