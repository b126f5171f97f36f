/*
 * Runs the virtual EraseDataSDK step inside one coroutine that turns its bool into one of two
 * events, then returns the same bool, so the event is raised before the awaiting caller gets the
 * result.
 */
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudEraserBase.h"

#include "v-liveops-modules/Code/Utils/Logger/IVLogger.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(CloudEraserBase)

void CloudEraserBase::Describe(engine::TypeDescriber<CloudEraserBase>& f) {
    f.inject("vLogger", &CloudEraserBase::vLogger, engine::InjectMode::Optional);
}

engine::Task<bool> CloudEraserBase::EraseData(std::string dataName) {
    co_await engine::BindOwner(*this);
    const bool ok = co_await EraseDataSDK(std::move(dataName));
    if (ok) onEraseSuccess_.Invoke();
    else onEraseFailure_.Invoke();
    co_return ok;
}

}  // namespace liveops
