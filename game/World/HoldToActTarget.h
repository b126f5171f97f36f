#pragma once
// A prop that starts the HUD's 6-s hold-to-act ring: the interaction ray hands it the end of
// the ring (InteractionAfterLoading) or its cancellation when the player looks or walks
// away (InteractActionCancelled). Every ring a prop starts ends in exactly one of the two.
namespace game {

class HoldToActTarget {
public:
    virtual ~HoldToActTarget() = default;
    virtual void InteractionAfterLoading() = 0;
    virtual void InteractActionCancelled() = 0;
};

}  // namespace game
