#pragma once
// Stand-in of the SDK's document store: one JSON document per storage identity, kept
// in "storage/<identity>/" in the backend's folder. Every call needs a signed-in user
// (Auth); the first user to write an identity owns it ("owner.json"), and the store
// refuses every other user for that identity. Delete removes the identity's folder
// from the disk. Identities must be plain file names (engine::IsValidFileName). The
// work runs on a worker thread; the tasks complete on the main thread. One instance
// per world; thread-safe.
#include <memory>
#include <mutex>
#include <string>

#include "engine/async/Task.h"
#include "engine/data/Json.h"

namespace engine {
class World;
}

namespace sdk::cloud {

enum class StoreStatus { Ok, NotSignedIn, NotOwner, InvalidIdentity, NotFound, Failed };
const char* ToString(StoreStatus status);

struct StoreRead {
    StoreStatus status = StoreStatus::Failed;
    engine::Json document;
};

class DocumentStore : public std::enable_shared_from_this<DocumentStore> {
public:
    static std::shared_ptr<DocumentStore> DefaultInstance(engine::World& world);
    explicit DocumentStore(engine::World& world) : world_(world) {}

    engine::Task<StoreStatus> SetAsync(const std::string& identity, engine::Json document);
    engine::Task<StoreRead> GetAsync(const std::string& identity);
    engine::Task<StoreStatus> DeleteAsync(const std::string& identity);

private:
    enum class Op { Set, Get, Delete };
    engine::Task<StoreRead> Run(Op op, const std::string& identity, engine::Json document);
    engine::World& world_;
    std::mutex mutex_;
};

}  // namespace sdk::cloud
