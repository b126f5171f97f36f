#pragma once
// Developer tools for testing the cloud layer. They belong in a developer test scene,
// never in the game's scenes.
//
// SetCloudIDOnTextOnCloudInitialized shows the storage identity in a label: when
// enabled (if it differs) and again when the cloud start-up succeeds.
// FirebaseCrashServiceTester raises a test exception on its first frame and then every
// 61st frame (and on SendException), which goes to the crash reporter as an uncaught
// exception would (fatal once crash reporting is on) and to the error log. The engine
// has no boundary around a frame callback, so the exception is reported here instead
// of being thrown through the frame, which would end the process.
#include "v-liveops-modules/Code/Data/Cloud/Initializer/OnCloudInitialized.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/ICloudStorageManager.h"
#include "engine/core/Ref.h"
#include "engine/reflect/Describe.h"
#include "engine/ui/Label.h"

namespace liveops {

class SetCloudIDOnTextOnCloudInitialized : public OnCloudInitialized {
    NIVALOR_COMPONENT(SetCloudIDOnTextOnCloudInitialized, OnCloudInitialized)
public:
    static void Describe(engine::TypeDescriber<SetCloudIDOnTextOnCloudInitialized>& f) {
        f.inject("cloudManager", &SetCloudIDOnTextOnCloudInitialized::cloudManager, engine::InjectMode::Optional);
        f.field("idText", &SetCloudIDOnTextOnCloudInitialized::idText);
    }
    ICloudStorageManager* cloudManager = nullptr;
    engine::Ref<engine::ui::Label> idText;

    void OnEnable() override;
    void SetText();

protected:
    void CloudInitialized() override { SetText(); }
};

class FirebaseCrashServiceTester : public engine::Component {
    NIVALOR_COMPONENT(FirebaseCrashServiceTester, engine::Component)
public:
    static constexpr const char* kMessage = "test exception please ignore";
    static void Describe(engine::TypeDescriber<FirebaseCrashServiceTester>& f) {
        f.field("updatesBeforeException", &FirebaseCrashServiceTester::updatesBeforeException);
        f.method("SendException", &FirebaseCrashServiceTester::SendException);
    }
    int updatesBeforeException = 0;

    void Start() override { updatesBeforeException = 0; }
    void Update() override;
    void SendException();
};

}  // namespace liveops
