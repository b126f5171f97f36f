#include "v-liveops-modules/Code/Utils/Identifier/Identifier.h"

#include <algorithm>
#include <optional>
#include <random>

#include "v-liveops-modules/Code/Utils/Identifier/Encrypting.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/SecretStore.h"
#include "engine/data/SecureRandom.h"

namespace liveops {

namespace {

// The identifier of one run; a World service so that every run (and every test) has
// its own cache.
struct IdentifierCache {
    std::string cached;
};

// Used only when no World exists (tools that run outside the game).
IdentifierCache& ProcessCache() {
    static IdentifierCache cache;
    return cache;
}

IdentifierCache& Cache() {
    engine::World* world = engine::World::CurrentOrNull();
    return world ? world->Service<IdentifierCache>() : ProcessCache();
}

std::string NewInstallId() {
    if (auto id = engine::SecureRandom::Alphanumeric(32)) return *id;
    // The OS source failed (already logged); an id from the standard source still
    // keeps this installation apart from the others.
    std::random_device rd;
    std::string id;
    static constexpr char kChars[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    for (int i = 0; i < 32; ++i) id += kChars[rd() % 62];
    return id;
}

// The platform's device id: the per-install id from the secret store, made and stored
// on first use.
std::string DeviceId() {
    engine::World* world = engine::World::CurrentOrNull();
    if (!world) return NewInstallId();
    engine::SecretStore& store = world->Service<engine::SecretStore>();
    if (std::optional<std::string> stored = store.Get(Identifier::kInstallIdSecret); stored && !stored->empty())
        return *stored;
    std::string id = NewInstallId();
    if (!store.Set(Identifier::kInstallIdSecret, id))
        engine::Log::Warning("Identifier: the device id could not be stored; it holds for this run only");
    return id;
}

}  // namespace

void Identifier::Initialize() {
    std::string digest = Encrypting::MD5(DeviceId());
    std::erase(digest, '-');
    Cache().cached = std::move(digest);
}

const std::string& Identifier::unique() {
    if (Cache().cached.empty()) Initialize();
    return Cache().cached;
}

}  // namespace liveops
