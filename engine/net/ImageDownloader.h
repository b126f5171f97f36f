#pragma once
// Downloads images for the game over HTTPS, with the limits every download keeps:
// only from the configured host, a 5-s time-out, at most 2 MB, no redirects, and only
// a body that decodes as an image (PNG, JPEG, ...). The answer comes on the main
// thread, in a later frame's queue phase, as a texture or an error text; a download
// whose owner is gone by then is dropped.
//
// The transfer runs on its own thread over libcurl; tests replace it with a fake
// transport. Main thread for every call.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/render/RuntimeTexture.h"

namespace engine {

class World;
class Component;

struct DownloadResult {
    std::shared_ptr<const Texture> texture;  // null on failure
    std::string error;                       // why it failed
};

class ImageDownloader {
public:
    static constexpr long kTimeoutSeconds = 5;
    static constexpr size_t kMaxBytes = 2 * 1024 * 1024;

    // A transport fetches `url` and returns the body, or nullopt with `error` set. It
    // must keep the time-out and the size cap; it runs off the main thread.
    using Transport = std::function<std::optional<std::vector<unsigned char>>(const std::string& url, std::string* error)>;

    explicit ImageDownloader(World& world);

    // The one host downloads may reach ("img.example.org"); empty: none.
    void SetAllowedHost(std::string host) { allowedHost_ = std::move(host); }
    const std::string& allowedHost() const { return allowedHost_; }
    void SetTransport(Transport transport) { transport_ = std::move(transport); }
    // Runs transfers inline on the main thread (tests), answering in the next frame.
    void SetSynchronous(bool synchronous) { synchronous_ = synchronous; }

    // Starts a download for `owner`. A refused address answers at once (in the next
    // queue phase) with its reason, and nothing is fetched.
    void Get(const std::string& url, Component& owner, std::function<void(const DownloadResult&)> done);

    // Whether `url` is https or http on the allowed host, with no user part or port.
    bool IsAllowed(std::string_view url) const;
    // `text` with every byte outside A-Z a-z 0-9 - _ . ~ written as %XX.
    static std::string PercentEncode(std::string_view text);
    // The decoded image, or null when `bytes` is no image.
    static std::shared_ptr<const Texture> Decode(const std::vector<unsigned char>& bytes);

private:
    World& world_;
    std::string allowedHost_;
    Transport transport_;
    bool synchronous_ = false;
};

}  // namespace engine
