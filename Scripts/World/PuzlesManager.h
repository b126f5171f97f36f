/*
 * Remembers which puzzles are solved as a set of names. Marking a puzzle twice leaves one entry,
 * an unmarked one reads as not completed, and ResetData makes them all read as unsolved again.
 */
#pragma once
// The record of solved puzzles.
#include "World/PuzleName.h"
#include <set>
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

class PuzlesManager : public engine::Component {
    NIVALOR_COMPONENT(PuzlesManager, engine::Component)
public:
    static inline engine::Ref<PuzlesManager> instance;
    static void Describe(engine::TypeDescriber<PuzlesManager>& f);
    void Awake() override;
    void OnDestroy() override;
    bool IsCompleted(PuzleName puzle) const { return completed_.count(puzle) > 0; }
    void MarkCompleted(PuzleName puzle) { completed_.insert(puzle); }
    void ResetData() { completed_.clear(); }

private:
    std::set<PuzleName> completed_;
};

}  // namespace game
