/*
 * Copies the storage identity into a label and sends test exceptions to the crash reporter on a
 * frame countdown; the two components share no state.
 */
#include "v-liveops-modules/Code/Data/Cloud/Tools/CloudTestTools.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "sdk/cloud/Crashlytics.h"

namespace liveops {

NIVALOR_REGISTER_COMPONENT(SetCloudIDOnTextOnCloudInitialized)
NIVALOR_REGISTER_COMPONENT(FirebaseCrashServiceTester)

void SetCloudIDOnTextOnCloudInitialized::SetText() {
    engine::ui::Label* label = idText.get();
    if (!label || !cloudManager) return;
    label->text = cloudManager->ID();
}

void SetCloudIDOnTextOnCloudInitialized::OnEnable() {
    engine::ui::Label* label = idText.get();
    if (label && cloudManager && label->text != cloudManager->ID()) SetText();
}

void FirebaseCrashServiceTester::Update() {
    // The counter is tested before it is lowered: at 0 the first frame sends and sets 60, the next
    // 60 frames count down to 0, and the frame after those sends again.
    if (updatesBeforeException <= 0) {
        updatesBeforeException = 60;
        SendException();
    } else {
        --updatesBeforeException;
    }
}

void FirebaseCrashServiceTester::SendException() {
    // Built only for its message text and never thrown.
    const std::runtime_error error(kMessage);
    engine::Log::Error(std::string("Unhandled exception: ") + error.what());
    sdk::cloud::Crashlytics::RecordException(engine::World::Current(), error.what(),
                                             sdk::cloud::Crashlytics::ReportUncaughtExceptionsAsFatal());
}

}  // namespace liveops
