/*
 * Fetches an image on a worker thread, decodes it there and hands the result back through the main
 * thread's queue. Get checks the address, then runs the transport and Decode in one closure, and
 * posts the answer whether the download worked, failed or was refused. The callback runs only if
 * its owner still exists at that point.
 */
#include "engine/net/ImageDownloader.h"

#include <curl/curl.h>
#include <stb/stb_image.h>

#include <thread>

#include "engine/async/MainThread.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

namespace {

size_t Collect(char* data, size_t size, size_t count, void* user) {
    auto* body = static_cast<std::vector<unsigned char>*>(user);
    const size_t n = size * count;
    // Returning a count other than n makes libcurl stop with CURLE_WRITE_ERROR, which CurlGet
    // turns into the size message. A body of exactly kMaxBytes still passes; with 2,090,000 bytes
    // held, a 16,384-byte chunk would exceed 2,097,152 and is refused before it is stored.
    if (body->size() + n > ImageDownloader::kMaxBytes) return 0;  // aborts the transfer
    body->insert(body->end(), data, data + n);
    return n;
}

std::optional<std::vector<unsigned char>> CurlGet(const std::string& url, std::string* error) {
    // A function-local static runs the global set-up once, even when several download threads
    // arrive together.
    static const bool initialised = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    CURL* curl = initialised ? curl_easy_init() : nullptr;
    if (!curl) {
        *error = "no HTTP client";
        return std::nullopt;
    }
    std::vector<unsigned char> body;
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // The host is checked only for the original address, so a followed redirect could lead to a
    // host that was never checked.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, ImageDownloader::kTimeoutSeconds);
    // This stops early when the server announces its length; Collect enforces the cap when it does
    // not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(ImageDownloader::kMaxBytes));
    // Keeps libcurl from using signals for time-outs, which is needed because this runs on worker
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Turns HTTP statuses of 400 and up into errors, so an error page is not passed on as a body.
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, Collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    const CURLcode code = curl_easy_perform(curl);
    curl_easy_cleanup(curl);
    if (code != CURLE_OK) {
        *error = code == CURLE_WRITE_ERROR ? "larger than 2 MB" : curl_easy_strerror(code);
        return std::nullopt;
    }
    return body;
}

}  // namespace

ImageDownloader::ImageDownloader(World& world) : world_(world), transport_(CurlGet) {}

bool ImageDownloader::IsAllowed(std::string_view url) const {
    if (allowedHost_.empty()) return false;
    std::string_view rest;
    if (url.starts_with("https://")) rest = url.substr(8);
    else if (url.starts_with("http://")) rest = url.substr(7);
    else return false;
    // For "host/a.png" end is 4 and the authority is "host". With no delimiter end is npos and
    // substr takes everything. A port or user part stays in the authority, so the exact comparison
    // fails.
    const size_t end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, end);
    return authority == allowedHost_;
}

std::string ImageDownloader::PercentEncode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, so bytes from 0x80 up give table indices of 0 to 15: 0xE9 becomes "%E9".
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::shared_ptr<const Texture> ImageDownloader::Decode(const std::vector<unsigned char>& bytes) {
    if (bytes.empty() || bytes.size() > kMaxBytes) return nullptr;
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels =
        stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &channels, 4);
    if (!pixels) return nullptr;
    auto texture = std::make_shared<Texture>();
    texture->width = w;
    texture->height = h;
    // The last argument above forces four channels whatever the source has, so a 2 by 3 image
    // copies 24 bytes.
    texture->rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return texture;
}

void ImageDownloader::Get(const std::string& url, Component& owner, std::function<void(const DownloadResult&)> done) {
    Ref<Component> ref(&owner);
    auto answer = [ref, done](DownloadResult result) {
        if (ref) done(result);
    };
    if (!IsAllowed(url)) {
        Log::Warning("Image download refused: not on the configured host: " + url);
        // Posted rather than called here, so the callback does not run inside Get even on a
        // refusal.
        world_.Service<MainThreadQueue>().Post([answer] { answer({nullptr, "address not allowed"}); });
        return;
    }
    // Copies the transport and url and does not capture this, so the thread can outlive the
    // downloader and a later SetTransport does not affect it.
    auto fetch = [transport = transport_, url]() {
        std::string error;
        auto body = transport(url, &error);
        DownloadResult result;
        if (body) {
            result.texture = Decode(*body);
            if (!result.texture) result.error = "not an image";
        } else {
            result.error = error.empty() ? "download failed" : error;
        }
        return result;
    };
    auto& queue = world_.Service<MainThreadQueue>();
    if (synchronous_) {
        DownloadResult result = fetch();
        queue.Post([answer, result] { answer(result); });
        return;
    }
    // Held weakly because the detached thread may finish after the queue is gone; the result is
    // then dropped.
    std::weak_ptr<detail::MainQueueCore> core = queue.core();
    std::thread([fetch, answer, core] {
        DownloadResult result = fetch();
        if (auto c = core.lock()) c->Post([answer, result] { answer(result); });
    }).detach();
}

}  // namespace engine
