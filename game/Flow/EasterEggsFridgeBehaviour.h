#pragma once
// The fridge's magnets: letters spelling the typed name, centred on the slots and
// tilted a little at random, and the channel's icon and video thumbnail downloaded
// from the configured image host (held as a RuntimeTexture beside their renderers).
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/reflect/FieldTypes.h"
#include "engine/render/MeshRenderer.h"

namespace engine {
class GameObject;
}

namespace game {

struct EasterEggData;

struct FridgeCharacter {
    std::string character;  // one letter, lower case
    engine::AssetRef mesh;  // the magnet's look, given to the slot's renderer
    static void Describe(engine::RecordDescriber<FridgeCharacter>& f);
};

struct FridgeCharacterSlot {
    engine::Ref<engine::MeshRenderer> mesh;
    static void Describe(engine::RecordDescriber<FridgeCharacterSlot>& f);
};

class EasterEggsFridgeBehaviour : public engine::Component {
    NIVALOR_COMPONENT(EasterEggsFridgeBehaviour, engine::Component)
public:
    static inline engine::Ref<EasterEggsFridgeBehaviour> instance;
    // The magnets' tilt about their x axis: whole degrees from −6 to 5.
    static constexpr int kTiltMin = -6, kTiltMax = 6;

    std::vector<FridgeCharacter> characters;
    std::vector<FridgeCharacterSlot> characterSlots;  // left to right
    engine::Ref<engine::MeshRenderer> iman_youtube;
    engine::Ref<engine::GameObject> pack_imanes_easter_egg;
    engine::Ref<engine::MeshRenderer> thumbnailMaterial;
    std::string testText;

    static void Describe(engine::TypeDescriber<EasterEggsFridgeBehaviour>& f);

    // The first slot a name of `letters` letters uses on `slots` slots (0 when it does
    // not fit: the name is cut after `slots` letters).
    static int FirstSlot(int slots, int letters);
    void UpdateName(const std::string& txt);
    void OnActivateChannel(const EasterEggData& data);
    void OnDisableChannel();
    void SetName();

private:
    const FridgeCharacter* Find(char letter) const;
    void Download(const std::string& url, engine::Ref<engine::MeshRenderer> target, const char* what);
};

}  // namespace game
