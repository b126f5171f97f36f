/*
 * Deletes the named document from the default document store and reduces the store's status to the
 * bool from which EraseData picks its event.
 */
#include "v-liveops-modules/Code/Data/Cloud/Storage/FBCloudEraser.h"

#include "v-liveops-modules/Code/Data/Cloud/CloudLog.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/cloud/DocumentStore.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(FBCloudEraser)

engine::Task<bool> FBCloudEraser::EraseDataSDK(std::string dataName) {
    co_await engine::BindOwner(*this);
    CloudLogWithTitle(vLogger, "CLOUD", "Storage - Erase Data", LoggerColor::BLUE);
    auto store = sdk::cloud::DocumentStore::DefaultInstance(engine::World::Current());
    const sdk::cloud::StoreStatus status = co_await store->DeleteAsync(dataName);
    // Accepting NotFound makes the erase repeatable: a second call after a completed delete also
    // ends true and raises the success event.
    if (status == sdk::cloud::StoreStatus::Ok || status == sdk::cloud::StoreStatus::NotFound) co_return true;
    engine::Log::Error(std::string("Cloud erase refused: ") + sdk::cloud::ToString(status));
    co_return false;
}

}  // namespace liveops
