#pragma once
// The video creators' channels a player can type on the neighbourhood's fridge, and
// the one matched last. Kept across loads; the list is configuration data.
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"

namespace game {

struct EasterEggData {
    std::string channelKey;  // the name to type (any letter case) and the value stored
    std::string iconURL;     // the channel icon's address, on the configured image host
    std::string videoURL;    // the identifier of one of its videos
    static void Describe(engine::RecordDescriber<EasterEggData>& f);
};

class EasterEggsManager : public engine::Component {
    NIVALOR_COMPONENT(EasterEggsManager, engine::Component)
public:
    static inline engine::Ref<EasterEggsManager> instance;

    std::vector<EasterEggData> easterEggs;
    // The host every easter-egg image comes from, and the thumbnails' address prefix on it.
    std::string imageHost;
    std::string thumbnailPrefix;
    std::optional<EasterEggData> selectedEE;
    bool youtuberEnabled = false;

    static void Describe(engine::TypeDescriber<EasterEggsManager>& f);
    void Awake() override;

    // The first entry whose channelKey matches `txt` without regard to letter case.
    const EasterEggData* GetChannelByName(const std::string& txt) const;
    void SelectEasterEgg(const EasterEggData& data);
    void RemoveSelectedChannel() { youtuberEnabled = false; }
    void PrintEasterEggs();
    // The video's thumbnail address: the prefix, "/vi/", the percent-encoded id and
    // "/maxresdefault.jpg".
    std::string ThumbnailURL(const EasterEggData& data) const;
};

}  // namespace game
