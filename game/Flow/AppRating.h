#pragma once
// The in-app review prompt. A review flow is prepared when the component starts and
// whenever the player asks to rate without one; the store page opens only as the
// answer to the player's own request, when the prompt cannot be shown.
#include <optional>
#include <string>

#include "engine/app/ReviewService.h"
#include "engine/core/Component.h"
#include "engine/reflect/Describe.h"
#include "engine/routine/Routine.h"

namespace game {

class AppRating : public engine::Component {
    NIVALOR_COMPONENT(AppRating, engine::Component)
public:
    static inline engine::Ref<AppRating> instance;

    std::string storeDetailsURL;  // the store's details address; the application id follows it
    std::string applicationId;

    static void Describe(engine::TypeDescriber<AppRating>& f);
    void Start() override;

    void RateAndReview();
    void DirectlyOpen();
    bool prepared() const { return reviewInfo_.has_value(); }

private:
    // True when a flow is prepared afterwards.
    bool Prepare();
    engine::Routine RateRoutine();
    std::optional<engine::ReviewInfo> reviewInfo_;
};

}  // namespace game
