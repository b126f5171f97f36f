/*
 * Writes the payload to the default document store and reduces the store's status to the bool that
 * RunUpload turns into events.
 */
#include "v-liveops-modules/Code/Data/Cloud/Storage/FBCloudSaver.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/Json.h"
#include "sdk/cloud/DocumentStore.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FBCloudSaver)

engine::Task<bool> FBCloudSaver::SaveDataSDK(CloudDictionary data, std::string user) {
    co_await engine::BindOwner(*this);
    auto store = sdk::cloud::DocumentStore::DefaultInstance(engine::World::Current());
    // Goes through JSON text to get from CloudDictionary to the engine's own type; an exception
    // here reaches RunUpload, which releases the turn and rethrows.
    engine::Json document = engine::Json::parse(data.dump());
    const sdk::cloud::StoreStatus status = co_await store->SetAsync(user, std::move(document));
    if (status == sdk::cloud::StoreStatus::Ok) co_return true;
    engine::Log::Error(std::string("Cloud upload refused: ") + sdk::cloud::ToString(status));
    co_return false;
}

}  // namespace liveops
