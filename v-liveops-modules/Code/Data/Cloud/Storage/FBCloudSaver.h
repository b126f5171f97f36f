#pragma once
// Uploads to the backend's document store: the dictionary becomes the document of the
// storage identity, replacing the one before. The store needs a signed-in user, takes
// the first user who writes an identity as its owner and refuses every other user;
// a refusal, an identity that is not a plain file name and a store error end false.
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudSaverBase.h"

namespace liveops {

class FBCloudSaver : public CloudSaverBase {
    NIVALOR_COMPONENT(FBCloudSaver, CloudSaverBase)
public:
    static void Describe(engine::TypeDescriber<FBCloudSaver>&) {}

protected:
    engine::Task<bool> SaveDataSDK(CloudDictionary data, std::string user) override;
};

}  // namespace liveops
