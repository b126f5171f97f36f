#pragma once
// Erases the storage identity's document in the backend's document store. The store
// needs a signed-in user and refuses a user who does not own the identity; both, an
// identity that is not a plain file name and a store error end false. An identity with
// nothing stored counts as erased.
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudEraserBase.h"

namespace liveops {

class FBCloudEraser : public CloudEraserBase {
    NIVALOR_COMPONENT(FBCloudEraser, CloudEraserBase)
public:
    static void Describe(engine::TypeDescriber<FBCloudEraser>&) {}

protected:
    engine::Task<bool> EraseDataSDK(std::string dataName) override;
};

}  // namespace liveops
