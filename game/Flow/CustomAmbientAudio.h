#pragma once
// An ambient loop that fades in while the player is inside its volume (or one of its
// extra zones) and fades out when he has left them all. The main volume counts 2 for
// an object tagged "Player", each extra zone 1 for an object tagged "Jugador"; the
// loop plays while the count is above 0.
//
// Traces `state {component: "CustomAmbientAudio", field: "state", value}` on every change.
#include <string>

#include "engine/audio/AudioService.h"
#include "engine/core/Component.h"
#include "engine/core/StateMachine.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/Enum.h"

namespace game {

enum class AmbientSoundState { NONE = 0, FADE_IN = 1, PLAYING = 2, FADE_OUT = 3 };
NIVALOR_ENUM(AmbientSoundState, NONE, FADE_IN, PLAYING, FADE_OUT)

class CustomAmbientAudio : public engine::Component {
    NIVALOR_COMPONENT(CustomAmbientAudio, engine::Component)
public:
    std::string ambient_sound_name;
    float fadeInTime = 1.f;
    float fadeOutTime = 1.f;
    int zoneCount = 0;
    engine::SoundHandle currentSound;

    engine::StateMachine<AmbientSoundState> _state{"CustomAmbientAudio", "state", AmbientSoundState::NONE};
    AmbientSoundState state() const { return _state.current(); }

    static void Describe(engine::TypeDescriber<CustomAmbientAudio>& f);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void OnEnterZone() { ChangeCount(1); }
    void OnExitZone() { ChangeCount(-1); }
    void ChangeCount(int delta);
    void StartAmbient();
    void FadeIn();
    void FadeOut();

private:
    void Resolve();
    void OnFadeInFinished();
    void OnFadeOutFinished();
};

// An extra volume of a CustomAmbientAudio above it.
class CustomAmbientAudioZone : public engine::Component {
    NIVALOR_COMPONENT(CustomAmbientAudioZone, engine::Component)
public:
    engine::Ref<CustomAmbientAudio> main;  // set by the main component
    static void Describe(engine::TypeDescriber<CustomAmbientAudioZone>& f);
    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;
};

// Makes an object's body kinematic and its box colliders triggers.
void MakeTriggerVolume(engine::GameObject& object);

}  // namespace game
