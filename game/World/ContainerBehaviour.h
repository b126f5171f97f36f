#pragma once
// Base of everything that opens and closes: doors, double doors, sliding doors, drawers,
// shutters and lids. Six states; an optional key item unlocks a locked one; opening and
// closing play their sounds and make noise unless the antagonist acts. Subclasses supply
// the movement (OnAnimateOpen / OnAnimateClose), whose end calls OnFinishAction.
//
// Traces `state {component: <object name>, field: "state", value}` on every change.
#include <string>

#include "Actors/RodDoor.h"
#include "World/InteractableItem.h"
#include "World/InteractableItemName.h"
#include "World/PuzleItemName.h"
#include "engine/core/GameObject.h"
#include "engine/core/StateMachine.h"
#include "engine/reflect/Enum.h"
#include "engine/tween/AnimationCurve.h"
#include "engine/tween/Ease.h"

namespace engine {
class Collider;
class Tween;
}  // namespace engine

namespace game {

// The other leaf's component of a two-leaf openable: the one on `door1` when that is not
// `self`, else the one on `door2`; null when there is none.
template <class T>
T* PartnerLeaf(const T& self, engine::Transform* door1, engine::Transform* door2) {
    T* onFirst = door1 ? door1->gameObject().template GetComponent<T>() : nullptr;
    if (onFirst && onFirst != &self) return onFirst;
    T* onSecond = door2 ? door2->gameObject().template GetComponent<T>() : nullptr;
    return onSecond != &self ? onSecond : nullptr;
}

enum class ContainerState { OPENED = 0, CLOSED = 1, CLOSED_WITH_KEY = 2, CLOSED_BLOCKED = 3, CLOSING = 4, OPENING = 5 };
NIVALOR_ENUM(ContainerState, OPENED, CLOSED, CLOSED_WITH_KEY, CLOSED_BLOCKED, CLOSING, OPENING)

enum class ContainerType { DOOR = 0, DRAWER = 1 };
NIVALOR_ENUM(ContainerType, DOOR, DRAWER)

class ContainerBehaviour : public InteractableItem, public RodDoor {
    NIVALOR_COMPONENT(ContainerBehaviour, InteractableItem)
public:
    static constexpr float kLockedMessageSeconds = 10.f;

    InteractableItemName interactableItemName = InteractableItemName::DOOR;
    engine::StateMachine<ContainerState> state{"ContainerBehaviour", "state", ContainerState::CLOSED};
    ContainerState startingState = ContainerState::CLOSED;
    float openTime = 0.5f;
    float closeTime = 0.5f;
    engine::Ref<engine::Collider> mCollider;
    bool useDefaultCurve = true;
    engine::AnimationCurve customOpenCurve;
    engine::AnimationCurve customCloseCurve;
    engine::Ease openDefaultCurve = engine::kLibraryDefaultEase;
    engine::Ease closeDefaultCurve = engine::kLibraryDefaultEase;
    std::string openSoundClip;
    std::string closeSoundClip;  // falls back to the open sound
    bool closeSoundOnFinish = false;
    std::string tryOpenSoundClip;
    std::string nameKey;
    std::string interactionKey;
    PuzleItemName containerKey = PuzleItemName::NONE;
    engine::Ref<engine::GameObject> keyUsedGraphic;
    std::string lockedMessageKey;
    bool disableInteractionAfterUse = false;
    float noiseDistance = 2.5f;

    static void Describe(engine::TypeDescriber<ContainerBehaviour>& f);

    std::string localizedName() const override;
    std::string localizedInteractionName() const override;
    void Interact() override;
    void CompleteInteract() override;
    void RodInteraction() override;
    void Initialize() override;

    virtual void SetStartConfiguration() {}
    virtual void OnFinishAction();
    virtual void Open(bool rod);
    virtual void OnStartOpen(bool rod);
    virtual void OnAnimateOpen() {}
    virtual void OnEndOpen();
    virtual void Close(bool rod);
    virtual void OnAnimateClose() {}
    virtual void OnStartClose(bool rod);
    virtual void OnEndClose();
    void SetColliders(bool) {}

    // Closed in any of its three closed states.
    bool IsClosed() const;
    // What the antagonist asks of a door in its way (it opens only shut, unlocked ones).
    bool IsClosedUnlocked() const override { return state.current() == ContainerState::CLOSED; }
    engine::Collider* DoorCollider() override { return mCollider.get(); }
    // Switches a named navigation cut (none when the name is empty).
    static void SwitchCut(const std::string& cut, bool on);

protected:
    // The interaction of the player (rod false) or the antagonist (rod true), by state.
    void ProcessInteraction(bool rod);
    // Applies the open or close ease (or custom curve) of this container to a movement.
    void Ease(engine::Tween& tween, bool opening) const;
    // Plays a sound group at this object at volume 1; an empty name plays nothing.
    void PlayAtObject(const std::string& group);
    void MakeNoise();
    // Stops every running movement of mTrans without its completion.
    void StopMovements();
    // Plays `tween` as this openable's movement: its end calls OnFinishAction, unless
    // the component is gone by then.
    void EndsMovement(engine::Tween& tween);

private:
    void OnStateExit(ContainerState from);
};

}  // namespace game
