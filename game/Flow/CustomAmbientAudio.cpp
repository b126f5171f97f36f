/*
 * Drives one looping sound from a count of the volumes the player is in. Trigger events, from the
 * main volume or its zones, all pass through ChangeCount, and Resolve then picks a fade by
 * comparing the count with the current state. Delayed callbacks finish a fade by moving to
 * PLAYING, or to NONE with the sound stopped. Each callback checks the state first, because the
 * opposite fade may have begun meanwhile.
 */
#include "Flow/CustomAmbientAudio.h"

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

namespace game {

namespace {
engine::AudioService& Audio() { return engine::World::Current().Service<engine::AudioService>(); }
}  // namespace

void MakeTriggerVolume(engine::GameObject& object) {
    if (auto* body = object.GetComponent<engine::Rigidbody>()) body->isKinematic = true;
    for (auto* box : object.GetComponents<engine::BoxCollider>()) box->SetTrigger(true);
}

void CustomAmbientAudio::Describe(engine::TypeDescriber<CustomAmbientAudio>& f) {
    f.field("ambient_sound_name", &CustomAmbientAudio::ambient_sound_name);
    f.field("fadeInTime", &CustomAmbientAudio::fadeInTime);
    f.field("fadeOutTime", &CustomAmbientAudio::fadeOutTime);
    f.method("StartAmbient", &CustomAmbientAudio::StartAmbient);
    f.method("OnEnterZone", &CustomAmbientAudio::OnEnterZone);
    f.method("OnExitZone", &CustomAmbientAudio::OnExitZone);
}

void CustomAmbientAudio::Start() {
    MakeTriggerVolume(gameObject());
    _state.Request(AmbientSoundState::NONE);
    // Zones learn their main component here; until then their main is unset and they pass on no
    // trigger events.
    for (auto* zone : gameObject().GetComponentsInChildren<CustomAmbientAudioZone>(true)) zone->main = this;
}

void CustomAmbientAudio::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) ChangeCount(2);
}

void CustomAmbientAudio::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) ChangeCount(-2);
}

void CustomAmbientAudio::ChangeCount(int delta) {
    zoneCount += delta;
    Resolve();
}

void CustomAmbientAudio::Resolve() {
    // Entering the main volume, then a zone, then leaving both in that order gives 2, 3, 1, 0, so
    // the fade-out begins only at the last step. A change while PLAYING goes through StartAmbient
    // again and returns to FADE_IN.
    if (zoneCount != 0) {
        if (state() != AmbientSoundState::FADE_IN) StartAmbient();
    } else if (state() != AmbientSoundState::FADE_OUT) {
        FadeOut();
    }
}

void CustomAmbientAudio::StartAmbient() {
    // A sound still fading out is kept and faded back up, so coming back quickly does not start a
    // second copy.
    if (!Audio().IsPlaying(currentSound)) currentSound = Audio().PlaySound(ambient_sound_name, {1.f, 1.f, 0.f});
    FadeIn();
}

void CustomAmbientAudio::FadeIn() {
    _state.Request(AmbientSoundState::FADE_IN);
    if (!Audio().IsPlaying(currentSound)) return;
    Audio().FadeSound(currentSound, Audio().GroupData(ambient_sound_name).volume, fadeInTime);
    // The earlier timer is dropped so that the fade is finished by the latest call's delay.
    CancelInvoke("OnFadeInFinished");
    Invoke("OnFadeInFinished", fadeInTime, [this] { OnFadeInFinished(); });
}

void CustomAmbientAudio::OnFadeInFinished() {
    if (state() == AmbientSoundState::FADE_IN) _state.Request(AmbientSoundState::PLAYING);
}

void CustomAmbientAudio::FadeOut() {
    _state.Request(AmbientSoundState::FADE_OUT);
    if (!Audio().IsPlaying(currentSound)) return;
    Audio().FadeSound(currentSound, 0.f, fadeOutTime);
    CancelInvoke("OnFadeOutFinished");
    Invoke("OnFadeOutFinished", fadeOutTime, [this] { OnFadeOutFinished(); });
}

void CustomAmbientAudio::OnFadeOutFinished() {
    // With both times at 1, leaving at 0 and returning at 0.5 leaves this timer due at 1; the
    // state is then FADE_IN, so the sound plays on.
    if (state() != AmbientSoundState::FADE_OUT) return;
    _state.Request(AmbientSoundState::NONE);
    Audio().StopSound(currentSound);
    // Clearing the handle makes the next StartAmbient play a new sound.
    currentSound = {};
}

void CustomAmbientAudioZone::Describe(engine::TypeDescriber<CustomAmbientAudioZone>& f) { (void)f; }

void CustomAmbientAudioZone::Start() { MakeTriggerVolume(gameObject()); }

void CustomAmbientAudioZone::OnTriggerEnter(engine::Collider& other) {
    // A zone only reports to its main component and keeps no count of its own.
    if (auto* m = main.get(); m && other.gameObject().CompareTag("Jugador")) m->ChangeCount(1);
}

void CustomAmbientAudioZone::OnTriggerExit(engine::Collider& other) {
    if (auto* m = main.get(); m && other.gameObject().CompareTag("Jugador")) m->ChangeCount(-1);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::CustomAmbientAudio)
NIVALOR_REGISTER_COMPONENT(game::CustomAmbientAudioZone)
