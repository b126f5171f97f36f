/*
 * Spells a name in magnets across a row of slots and shows a channel's pictures. UpdateName
 * centres the lower-cased name, looks up a magnet for each letter and switches the slots on or
 * off. OnActivateChannel reveals the magnet pack and requests two downloads, whose callback stores
 * the texture in a RuntimeTexture on the target's object. SetName passes testText through
 * FridgeInteractionBehaviour instead of calling UpdateName itself.
 */
#include "Flow/EasterEggsFridgeBehaviour.h"

#include <algorithm>
#include <cctype>

#include "Flow/EasterEggsManager.h"
#include "Flow/FridgeInteractionBehaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/net/ImageDownloader.h"
#include "engine/render/RuntimeTexture.h"

namespace game {

void FridgeCharacter::Describe(engine::RecordDescriber<FridgeCharacter>& f) {
    f.field("character", &FridgeCharacter::character);
    f.field("mesh", &FridgeCharacter::mesh);
}

void FridgeCharacterSlot::Describe(engine::RecordDescriber<FridgeCharacterSlot>& f) {
    f.field("mesh", &FridgeCharacterSlot::mesh);
}

void EasterEggsFridgeBehaviour::Describe(engine::TypeDescriber<EasterEggsFridgeBehaviour>& f) {
    f.instance(&EasterEggsFridgeBehaviour::instance, engine::InstancePolicy::LatestWins);
    f.field("characters", &EasterEggsFridgeBehaviour::characters);
    f.field("characterSlots", &EasterEggsFridgeBehaviour::characterSlots);
    f.field("iman_youtube", &EasterEggsFridgeBehaviour::iman_youtube);
    f.field("pack_imanes_easter_egg", &EasterEggsFridgeBehaviour::pack_imanes_easter_egg);
    f.field("thumbnailMaterial", &EasterEggsFridgeBehaviour::thumbnailMaterial);
    f.field("testText", &EasterEggsFridgeBehaviour::testText);
    f.method("SetName", &EasterEggsFridgeBehaviour::SetName);
}

int EasterEggsFridgeBehaviour::FirstSlot(int slots, int letters) {
    // An odd remainder puts the spare slot on the right: 10 slots and 5 letters give (10 - 5) / 2
    // = 2, leaving 2 empty slots before the name and 3 after.
    return letters >= slots ? 0 : (slots - letters) / 2;
}

const FridgeCharacter* EasterEggsFridgeBehaviour::Find(char letter) const {
    for (const auto& c : characters)
        if (c.character.size() == 1 && c.character[0] == letter) return &c;
    return nullptr;
}

void EasterEggsFridgeBehaviour::UpdateName(const std::string& txt) {
    std::string name = txt;
    // The cast is needed because std::tolower is undefined for negative values other than EOF.
    // Find compares exactly, so the case has to be settled here.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    const int slots = static_cast<int>(characterSlots.size());
    const int letters = std::min(static_cast<int>(name.size()), slots);
    const int first = FirstSlot(slots, static_cast<int>(name.size()));
    auto& random = engine::Random::Stream("fridge");
    // The loop covers all slots, not just the name's, so letters left from a longer earlier name
    // are switched off.
    for (int i = 0; i < slots; ++i) {
        auto* slot = characterSlots[static_cast<size_t>(i)].mesh.get();
        if (!slot) continue;
        // With 6 slots and "ana", first is 1: slots 1 to 3 take the letters, while slot 0 gives j
        // = -1 and slot 4 gives j = 3, both outside the name and treated as spaces.
        const int j = i - first;
        const char letter = j >= 0 && j < letters ? name[static_cast<size_t>(j)] : ' ';
        const FridgeCharacter* magnet = letter == ' ' ? nullptr : Find(letter);
        if (letter != ' ' && !magnet) engine::Log::Error(std::string("No se ha encontrado el caracter ") + letter);
        // A letter without a magnet leaves its slot empty, like a space.
        slot->gameObject().SetActive(magnet != nullptr);
        if (!magnet) continue;
        slot->texture = magnet->mesh;
        const int tilt = random.Range(kTiltMin, kTiltMax);
        slot->transform().setLocalEulerAngles({static_cast<float>(tilt), 0.f, 0.f});
    }
}

void EasterEggsFridgeBehaviour::Download(const std::string& url, engine::Ref<engine::MeshRenderer> target,
                                         const char* what) {
    // The callback keeps its own copy of the label and a reference to the renderer that it checks
    // again, so it does not depend on either outliving this call.
    std::string name = what;
    engine::World::Current().Service<engine::ImageDownloader>().Get(
        url, *this, [target, name](const engine::DownloadResult& result) {
            if (!result.texture) {
                // The previous texture stays.
                engine::Log::Error("The " + name + " could not be downloaded: " + result.error);
                return;
            }
            auto* r = target.get();
            if (!r) return;
            auto* holder = r->GetComponent<engine::RuntimeTexture>();
            // An existing holder is reused, so a later channel's picture replaces the earlier one
            // instead of adding another component.
            if (!holder) holder = &r->gameObject().AddComponent<engine::RuntimeTexture>();
            holder->texture = result.texture;
        });
}

void EasterEggsFridgeBehaviour::OnActivateChannel(const EasterEggData& data) {
    if (auto* pack = pack_imanes_easter_egg.get()) pack->SetActive(true);
    auto* eggs = EasterEggsManager::instance.get();
    Download(data.iconURL, iman_youtube, "channel icon");
    // The manager builds this address, so without one the icon is still requested but the
    // thumbnail is not.
    if (eggs) Download(eggs->ThumbnailURL(data), thumbnailMaterial, "video thumbnail");
}

void EasterEggsFridgeBehaviour::OnDisableChannel() {
    if (auto* pack = pack_imanes_easter_egg.get()) pack->SetActive(false);
}

void EasterEggsFridgeBehaviour::SetName() {
    if (auto* fridge = FridgeInteractionBehaviour::instance.get()) fridge->OnEnterChannelName(testText);
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::EasterEggsFridgeBehaviour)
