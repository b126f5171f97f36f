/*
 * Holds the list of channels and remembers the one selected last. GetChannelByName finds an entry,
 * SelectEasterEgg stores a copy of it and raises youtuberEnabled, and removing the channel lowers
 * that flag while leaving selectedEE filled. Awake makes the object survive scene loads and hands
 * imageHost to the image downloader, so the host has to be set by then.
 */
#include "Flow/EasterEggsManager.h"

#include <cctype>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/net/ImageDownloader.h"

namespace game {

namespace {
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

void EasterEggData::Describe(engine::RecordDescriber<EasterEggData>& f) {
    f.field("channelKey", &EasterEggData::channelKey);
    f.field("iconURL", &EasterEggData::iconURL);
    f.field("videoURL", &EasterEggData::videoURL);
}

void EasterEggsManager::Describe(engine::TypeDescriber<EasterEggsManager>& f) {
    f.instance(&EasterEggsManager::instance, engine::InstancePolicy::KeepFirst);
    f.field("easterEggs", &EasterEggsManager::easterEggs);
    f.field("imageHost", &EasterEggsManager::imageHost);
    f.field("thumbnailPrefix", &EasterEggsManager::thumbnailPrefix);
    f.method("PrintEasterEggs", &EasterEggsManager::PrintEasterEggs);
    f.method("RemoveSelectedChannel", &EasterEggsManager::RemoveSelectedChannel);
}

void EasterEggsManager::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    engine::World::Current().Service<engine::ImageDownloader>().SetAllowedHost(imageHost);
}

const EasterEggData* EasterEggsManager::GetChannelByName(const std::string& txt) const {
    // Both sides are lower-cased, so stored keys may use capitals. With duplicate keys the first
    // entry wins. The returned pointer leads into easterEggs and holds only while that list is
    // unchanged.
    const std::string wanted = Lower(txt);
    for (const auto& e : easterEggs)
        if (Lower(e.channelKey) == wanted) return &e;
    return nullptr;
}

void EasterEggsManager::SelectEasterEgg(const EasterEggData& data) {
    selectedEE = data;
    youtuberEnabled = true;
}

void EasterEggsManager::PrintEasterEggs() {
    std::string line;
    for (const auto& e : easterEggs) line += e.channelKey + ",";
    engine::Log::Debug(line);
}

std::string EasterEggsManager::ThumbnailURL(const EasterEggData& data) const {
    // The separating slash is added here, so the prefix is expected without one at its end: "P"
    // and "abc" give "P/vi/abc/maxresdefault.jpg".
    return thumbnailPrefix + "/vi/" + engine::ImageDownloader::PercentEncode(data.videoURL) + "/maxresdefault.jpg";
}

}  // namespace game

NIVALOR_REGISTER_COMPONENT(game::EasterEggsManager)
