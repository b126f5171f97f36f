/*
 * Checks cloud storage from the installer down to the files on disk. The uploader takes its
 * identity from the storage manager, raises its events around the back-end step and reports
 * success through a task. The contract tests replace that step with a scripted one to look at
 * events and documents alone; the others use the document store, where the result depends on the
 * signed-in user. Saver and manager refer to each other, and a sign-up also changes the manager's
 * local save version.
 */
#include <gtest/gtest.h>

#include "StorageRig.h"
#include "v-liveops-modules/Code/Data/Cloud/Modules/FB_GameModuleCloud.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudStorageManagerBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/FBCloudEraser.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/FBCloudSaver.h"
#include "v-liveops-modules/Code/Utils/Identifier/Identifier.h"
#include "engine/app/Application.h"
#include "engine/di/ProjectContext.h"

namespace cloudtest {
// The macro is given the bare class name, so it has to stand inside the namespace of the class.
NIVALOR_REGISTER_COMPONENT(ScriptedSaver)
}

namespace {

using namespace cloudtest;

// The installer names its parts through references to the ids of the other objects, which are all
// inactive here. Neither the saver nor the storage entry mentions the other, so their link has to
// be made during the boot. The fixed id PLAYER1 makes the path of the stored document predictable.
const char* kFullContext = R"({"format": 1, "index": 0, "name": "Project", "objects": [
  {"id": "context", "components": [
    {"type": "FB_GameModuleCloud", "fields": {
       "authenticator": {"ref": "auth"}, "initializer": {"ref": "init"},
       "storageManager": {"ref": "storage"}, "saver": {"ref": "saver"}, "eraser": {"ref": "eraser"},
       "cloudRemoteconfigInitializer": {"ref": "rc"}, "cloudRemoteConfigLoader": {"ref": "rcLoader"},
       "analytics": {"ref": "analytics"}}}]},
  {"id": "auth", "active": false, "components": [{"type": "FBCloudAuthenticator"}]},
  {"id": "init", "active": false, "components": [{"type": "FBCloudInitializer"}]},
  {"id": "storage", "active": false, "components": [{"type": "CloudStorageManagerBase", "fields": {"id": "PLAYER1"}}]},
  {"id": "saver", "active": false, "components": [{"type": "FBCloudSaver"}]},
  {"id": "eraser", "active": false, "components": [{"type": "FBCloudEraser"}]},
  {"id": "rc", "active": false, "components": [{"type": "FBCloudRemoteConfigInitializer"}]},
  {"id": "rcLoader", "active": false, "components": [{"type": "FBCloudRemoteConfigLoader"}]},
  {"id": "analytics", "active": false, "components": [{"type": "FBCloudAnalytics"}]}]})";

// The full installer through a start: one storage manager for both interfaces, wired
// to the uploader; the start-up success marks it initialised, and a sign-up stores the
// sign-up document under its identity and silently resets the local save version.
TEST_F(StorageTest, FullInstallerWiresStorageThroughAStartAndASignUp) {
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // Boot reads it.
    std::ofstream(dir / "project.json") << kFullContext;
    engine::DiResult boot = engine::ProjectContext::Boot(*world, dir / "project.json");
    ASSERT_TRUE(boot.ok()) << boot.message();
    auto& c = world->Service<engine::Container>();
    // Asked before the first Resolve, so that a type made on demand by the test itself cannot
    // pass.
    for (auto type : {std::type_index(typeid(liveops::ICloudStorageManager)),
                      std::type_index(typeid(liveops::ICloudStorageCallbacks)),
                      std::type_index(typeid(liveops::ICloudSaver)), std::type_index(typeid(liveops::ICloudEraser)),
                      std::type_index(typeid(liveops::ICloudRemoteConfigInitializer)),
                      std::type_index(typeid(liveops::ICloudAnalytics))})
        EXPECT_TRUE(c.IsMade(type)) << type.name();
    auto* manager = dynamic_cast<liveops::CloudStorageManagerBase*>(c.Resolve<liveops::ICloudStorageManager>());
    ASSERT_NE(manager, nullptr);
    // Both interfaces are cast back to the concrete class, because pointers to two bases of one
    // object cannot be compared directly.
    EXPECT_EQ(dynamic_cast<liveops::CloudStorageManagerBase*>(c.Resolve<liveops::ICloudStorageCallbacks>()), manager);
    auto* saver = dynamic_cast<liveops::FBCloudSaver*>(c.Resolve<liveops::ICloudSaver>());
    ASSERT_NE(saver, nullptr);
    EXPECT_EQ(saver->cloudStorageManager, manager);
    EXPECT_EQ(manager->cloudSaver, saver);

    // A start value other than 0 is needed to see the reset made by the sign-up.
    auto version = std::make_shared<liveops::LocalDataParameterIntAsset>("saveVersion", 7);
    manager->localSaveVersionParameter = version;
    int notified = 0;
    auto s = version->parameterData()->OnChangeValue.Subscribe([&] { ++notified; });
    EXPECT_FALSE(manager->IsInitialized());
    // The start-up runs over frames, so the manager turns initialised here and not during Boot.
    Seconds(0.5);
    EXPECT_TRUE(manager->IsInitialized());
    EXPECT_EQ(manager->SaveVersion(), 7);

    // Has to come before the sign-up, which copies the current version into its document.
    engine::Application::Current().SetVersion("1.4.2");
    // The store refuses a write when nobody is signed in, and this test never signs in itself, so
    // the start must already have done it.
    EXPECT_TRUE(Await(saver->SignUp()).Result());
    // The keys are in alphabetical order because the file is parsed again through engine::Json.
    // The uploaded dictionary keeps its insertion order, as SignUpDocumentAndItsLegacyForm shows.
    EXPECT_EQ(ReadStored("PLAYER1").dump(), R"({"Config":{"gameVersion":"1.4.2","registered":true,"versionSave":0}})");
    EXPECT_EQ(manager->SaveVersion(), 0);
    // The version went from 7 to 0 without a change event, so listeners to the parameter are not
    // told of this reset.
    EXPECT_EQ(notified, 0);
}

TEST_F(StorageTest, IdentityIsTheFixedIdElseTheDeviceIdentifier) {
    liveops::CloudStorageManagerBase* manager = nullptr;
    Build("storage", [&](engine::GameObject& go) { manager = &go.AddComponent<liveops::CloudStorageManagerBase>(); });
    // No id is set yet. Asking twice shows that the identifier is stable and not made anew for
    // each call.
    EXPECT_EQ(manager->ID(), liveops::Identifier::unique());
    EXPECT_EQ(manager->ID(), liveops::Identifier::unique());
    EXPECT_EQ(manager->ID().size(), 32u);
    manager->id = "FIXED";
    EXPECT_EQ(manager->ID(), "FIXED");
    EXPECT_TRUE(manager->UserDataExists());
}

// Sets up a manager and a scripted uploader on one object and writes the name of each raised event
// into a single list, so that the order across different events can be compared.
class SaverContractTest : public StorageTest {
protected:
    ScriptedSaver* saver = nullptr;
    liveops::CloudStorageManagerBase* manager = nullptr;
    std::vector<std::string> events;
    std::vector<engine::Subscription> subs;
    void SetUp() override {
        StorageTest::SetUp();
        Build("cloud", [&](engine::GameObject& go) {
            manager = &go.AddComponent<liveops::CloudStorageManagerBase>();
            manager->id = "ME";
            saver = &go.AddComponent<ScriptedSaver>();
            saver->cloudStorageManager = manager;
            saver->vLogger = &Logger();
        });
        auto on = [&](engine::Event<>& e, std::string name) {
            // The name is captured by copy, since the lambda outlives this call. The subscription
            // is stored in the fixture so that it lasts for the whole test.
            subs.push_back(e.Subscribe([this, name] { events.push_back(name); }));
        };
        on(saver->OnCloudBeforeSaveEvent(), "before");
        on(saver->OnCloudSaveSuccessEvent(), "saved");
        on(saver->OnCloudSaveFailureEvent(), "saveFailed");
        on(saver->OnSignUpSuccessEvent(), "signedUp");
        on(saver->OnSignUpFailureEvent(), "signUpFailed");
    }
};

TEST_F(SaverContractTest, EventsAndResultsOfEachUploadForm) {
    struct Case {
        const char* name;
        bool result;
        std::vector<std::string> events;
    };
    // Only the form without arguments announces itself with "before". A sign-up reports its own
    // outcome first and the general save outcome second, so a listener to save events hears of
    // sign-ups too.
    const Case cases[] = {
        {"SaveData", true, {"before", "saved"}},
        {"SaveData", false, {"before", "saveFailed"}},
        {"SaveData(d)", true, {"saved"}},
        {"SaveData(d)", false, {"saveFailed"}},
        {"SignUp", true, {"signedUp", "saved"}},
        {"SignUp", false, {"signUpFailed", "saveFailed"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.result ? " ok" : " failing"));
        events.clear();
        saver->uploads.clear();
        saver->result = c.result;
        // Set again for each case, because SaveData(d) replaces the remembered data with
        // {"given":2} and the next case would start from that.
        saver->SetLastDataToBeSaved({{"kept", 1}});
        // Made a std::string so that the comparisons below look at the text and not at pointers.
        const std::string name = c.name;
        engine::Task<bool> task = name == "SaveData" ? saver->SaveData()
                                  : name == "SignUp" ? saver->SignUp()
                                                     : saver->SaveData({{"given", 2}});
        EXPECT_EQ(Await(task).Result(), c.result);
        EXPECT_EQ(events, c.events);
        ASSERT_EQ(saver->uploads.size(), 1u);
        EXPECT_EQ(saver->uploads[0].second, "ME");
        if (name == "SaveData(d)") EXPECT_EQ(saver->LastDataToBeSaved().dump(), R"({"given":2})");
        else EXPECT_EQ(saver->LastDataToBeSaved().dump(), R"({"kept":1})");  // the sign-up leaves it alone
    }
    // Two of the six cases are sign-ups, one of them failing.
    EXPECT_EQ(Count("Signed up"), 2);  // logged before the upload, also when it then fails
}

TEST_F(SaverContractTest, SignUpDocumentAndItsLegacyForm) {
    engine::Application::Current().SetVersion("2.0");
    Await(saver->SignUp());
    // The flag is looked at on each sign-up, so one uploader can produce both forms in turn.
    saver->legacySignUp = true;
    Await(saver->SignUp());
    ASSERT_EQ(saver->uploads.size(), 2u);
    EXPECT_EQ(saver->uploads[0].first.dump(), R"({"Config":{"registered":true,"versionSave":0,"gameVersion":"2.0"}})");
    EXPECT_EQ(saver->uploads[1].first.dump(), R"({"registered":true})");
}

TEST_F(SaverContractTest, ThrowingSubscriberFailsTheTaskWithoutEvents) {
    // The recorder from SetUp was subscribed earlier and still notes "before". The exception then
    // stops the save ahead of the upload, and no failure event follows: callers learn of it from
    // the faulted task alone.
    auto s = saver->OnCloudBeforeSaveEvent().Subscribe([] { throw std::runtime_error("bad hook"); });
    engine::Task<bool> task = Await(saver->SaveData());
    EXPECT_TRUE(task.IsFaulted());
    EXPECT_EQ(events, std::vector<std::string>{"before"});
    EXPECT_TRUE(saver->uploads.empty());
}

// The document store behind the uploader and the eraser: a signed-in user is needed,
// the first writer owns the identity, another user is refused, and an erase by the
// owner deletes the stored copy.
TEST_F(StorageTest, StoreNeedsASignedInOwner) {
    liveops::CloudStorageManagerBase* manager = nullptr;
    liveops::FBCloudSaver* saver = nullptr;
    liveops::FBCloudEraser* eraser = nullptr;
    Build("cloud", [&](engine::GameObject& go) {
        manager = &go.AddComponent<liveops::CloudStorageManagerBase>();
        manager->id = "SHARED";
        saver = &go.AddComponent<liveops::FBCloudSaver>();
        saver->cloudStorageManager = manager;
        eraser = &go.AddComponent<liveops::FBCloudEraser>();
    });
    int eraseFailures = 0, saveFailures = 0;
    auto s1 = eraser->OnCloudDataEraseFailureEvent().Subscribe([&] { ++eraseFailures; });
    auto s2 = saver->OnCloudSaveFailureEvent().Subscribe([&] { ++saveFailures; });

    // Each attempt carries another number of coins (1, 2, 99), so the stored file tells which of
    // them got through.
    EXPECT_FALSE(Await(saver->SaveData({{"coins", 1}})).Result());  // nobody signed in
    EXPECT_FALSE(Await(eraser->EraseData("SHARED")).Result());
    EXPECT_FALSE(std::filesystem::exists(StoredDocument("SHARED")));

    liveops::FBCloudAuthenticator& auth = SignIn();
    EXPECT_TRUE(Await(saver->SaveData({{"coins", 2}})).Result());
    EXPECT_EQ(ReadStored("SHARED")["coins"], 2);

    BecomeAnotherUser(auth);
    EXPECT_FALSE(Await(saver->SaveData({{"coins", 99}})).Result());
    EXPECT_FALSE(Await(eraser->EraseData("SHARED")).Result());
    EXPECT_EQ(ReadStored("SHARED")["coins"], 2);
    // One failure of each kind came from the call without a user and one from the second user. The
    // counts are taken before the last erase below, which fails as well.
    EXPECT_EQ(saveFailures, 2);
    EXPECT_EQ(eraseFailures, 2);

    EXPECT_TRUE(Await(eraser->EraseData("NEVER_WRITTEN")).Result());  // nothing stored: erased
    EXPECT_FALSE(Await(eraser->EraseData("../other-store")).Result());       // not a plain name
}

// No id is set, so the document lies under the device identifier, and the erase has to be given
// that same text.
TEST_F(StorageTest, OwnerEraseDeletesTheStoredCopy) {
    liveops::FBCloudSaver* saver = nullptr;
    liveops::FBCloudEraser* eraser = nullptr;
    liveops::CloudStorageManagerBase* manager = nullptr;
    Build("cloud", [&](engine::GameObject& go) {
        manager = &go.AddComponent<liveops::CloudStorageManagerBase>();
        saver = &go.AddComponent<liveops::FBCloudSaver>();
        saver->cloudStorageManager = manager;
        eraser = &go.AddComponent<liveops::FBCloudEraser>();
    });
    SignIn();
    ASSERT_TRUE(Await(saver->SignUp()).Result());
    // Without this check, the absence tested at the end would also hold if nothing had ever been
    // written.
    ASSERT_TRUE(std::filesystem::exists(StoredDocument(manager->ID())));
    int erased = 0;
    auto s = eraser->OnCloudDataEraseSuccessEvent().Subscribe([&] { ++erased; });
    EXPECT_TRUE(Await(eraser->EraseData(manager->ID())).Result());
    EXPECT_EQ(erased, 1);
    // The whole directory of the identity has to go, not just the document in it.
    EXPECT_FALSE(std::filesystem::exists(dir / "cloud" / "storage" / manager->ID()));
}

}  // namespace
