/*
 * Drives the components that react to cloud save, load, sign-out and erase, with a scripted saver
 * recording uploads. The fixture puts a storage manager, that saver and a merger on one object and
 * joins them to a local data rig in the same world. A test then adds the hook it is about, points
 * the hook's fields at these shared objects, raises an event or starts a save, and reads what
 * arrived in the saver's uploads. Since all hooks of a test act on the same saver, tests that loop
 * over cases clear its uploads and destroy the hook object before the next case.
 */
#include <gtest/gtest.h>

#include "../Data/Local/LocalDataRig.h"
#include "StorageRig.h"
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudEraseHooks.h"
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudLoaderHooks.h"
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudSaverHooks.h"
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudServiceSaveDataListener.h"
#include "v-liveops-modules/Code/Data/Cloud/Hooks/CloudSignOutHooks.h"
#include "v-liveops-modules/Code/Data/Cloud/Hooks/SaveLoadDataIntermediaryService.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudLoaderBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudStorageManagerBase.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/FBCloudEraser.h"
#include "engine/app/Application.h"
#include "sdk/cloud/DocumentStore.h"
#include "v-liveops-modules/Code/Data/Local/Encrypt/CriptoSaveLoad.h"
#include "v-liveops-modules/Code/Data/Local/Merge/LocalDataMergerBase.h"

namespace cloud_hooks_test {

// Both ends of a download are scripted. The SDK step returns an already finished task holding
// `result`, so a test picks success or failure before it calls LoadData. Packages do not come with
// that call: a test raises `receive` by hand.
class FakeLoader : public liveops::CloudLoaderBase<int> {
    NIVALOR_COMPONENT(FakeLoader, engine::Component)
public:
    static void Describe(engine::TypeDescriber<FakeLoader>&) {}
    bool result = true;
    engine::Event<int> receive;
    engine::Event<int>& OnReceiveDataEvent() override { return receive; }

protected:
    engine::Task<bool> LoadDataSDK(std::string) override { return engine::Task<bool>::FromResult(result); }
};
NIVALOR_REGISTER_COMPONENT(FakeLoader)

class CountingMergeable : public engine::Component, public liveops::ICloudMergeable {
    NIVALOR_COMPONENT(CountingMergeable, engine::Component)
public:
    static void Describe(engine::TypeDescriber<CountingMergeable>&) {}
    int refreshed = 0;
    void Refresh() override { ++refreshed; }
};
NIVALOR_REGISTER_COMPONENT(CountingMergeable)

class IntRefreshOnLoaded : public liveops::RefreshMergeableOnCloudDataLoaded<int> {
    NIVALOR_COMPONENT(IntRefreshOnLoaded, engine::Component)
public:
    static void Describe(engine::TypeDescriber<IntRefreshOnLoaded>&) {}
};
NIVALOR_REGISTER_COMPONENT(IntRefreshOnLoaded)

class RecordReceived : public liveops::OnReceiveCloudData<int> {
    NIVALOR_COMPONENT(RecordReceived, engine::Component)
public:
    static void Describe(engine::TypeDescriber<RecordReceived>&) {}
    // Not owned. It has to be set before the first package arrives and must outlive the hook,
    // because OnReceiveData writes straight through it.
    std::vector<int>* received = nullptr;

protected:
    engine::Task<void> OnReceiveData(int data) override {
        received->push_back(data);
        return engine::Task<void>::Completed();
    }
};
NIVALOR_REGISTER_COMPONENT(RecordReceived)

}  // namespace cloud_hooks_test

namespace {

using namespace cloudtest;
using namespace cloud_hooks_test;

// The local save data, a storage manager and a scripted uploader, wired by hand.
class CloudHooksTest : public StorageTest {
protected:
    // Held by pointer because it needs the world, which exists only once the base SetUp has run.
    std::unique_ptr<liveops::testing::LocalDataRig> rig;
    // This pointer and the two below refer to components on the "cloud" object, which owns them;
    // they are valid only while that object lives.
    liveops::CloudStorageManagerBase* manager = nullptr;
    ScriptedSaver* saver = nullptr;
    liveops::SingleModuleLocalDataMerger* merger = nullptr;
    // The hooks from AddBool keep a pointer to this, so a test can change a value between two
    // uploads and the next upload sees it.
    FakeRemoteValues remote;

    void SetUp() override {
        // The order matters: the base makes the world the rig is built on, and the rig must exist
        // before the build callback reads its module.
        StorageTest::SetUp();
        liveops::CriptoSaveLoad::Initialize();
        rig = std::make_unique<liveops::testing::LocalDataRig>(*world);
        Build("cloud", [&](engine::GameObject& go) {
            manager = &go.AddComponent<liveops::CloudStorageManagerBase>();
            manager->id = "HOOKS";
            saver = &go.AddComponent<ScriptedSaver>();
            // Saver and manager point at each other, so both directions are set here by hand.
            saver->cloudStorageManager = manager;
            manager->cloudSaver = saver;
            merger = &go.AddComponent<liveops::SingleModuleLocalDataMerger>();
            merger->localDataModuleManager = rig->module;
        });
    }
    void TearDown() override {
        // The rig was built on the world, so it goes before the base takes the world down.
        rig.reset();
        StorageTest::TearDown();
    }
    // Adds the hook that swaps the saver's dictionary for a fresh export of the merger's module
    // before an upload. Whether it is called before or after AddBool decides if the added value
    // survives.
    void AddRefresh(engine::GameObject& go) {
        auto& refresh = go.AddComponent<liveops::RefreshLocalDataOnBeforeSaveCloudData>();
        refresh.cloudSaver = saver;
        refresh.localDataMerger = merger;
    }
    // The name serves twice: as the key looked up in the remote values and as the label written to
    // the upload. With "p" set to "TRUE" remotely, the upload gains "p":true.
    void AddBool(engine::GameObject& go, const std::string& name) {
        auto& add = go.AddComponent<liveops::AddBoolParameterToCloudDataOnBeforeSaveCloudData>();
        add.cloudSaver = saver;
        add.remoteConfigLoader = &remote;
        add.parameterName = name;
    }
};

// The upload is the export of the current module plus the remote values, when the
// refresh subscribed before the add components.
TEST_F(CloudHooksTest, UploadIsTheExportPlusRemoteValuesInSubscriptionOrder) {
    Frames(1);
    // Creates the parameter with the value 3, which is why every expected upload below holds
    // "coins":3.
    rig->module->GetData("coins", 3);
    // Capitals on purpose: the upload must hold the JSON value true, so parsing has to ignore
    // case.
    remote.values["p"] = "TRUE";
    struct Case {
        const char* name;
        std::vector<std::string> order;  // "refresh" or a remote parameter name
        bool ok;
        const char* upload;
    };
    // In the second case the add writes p first and the refresh then replaces the whole
    // dictionary, so p is lost. In the third the remote values hold no "coins", and the exported 3
    // stays. In the fourth "missing" adds nothing, yet the hook after it still adds p.
    const Case cases[] = {
        {"refresh then add", {"refresh", "p"}, true, R"({"coins":3,"p":true})"},
        {"add then refresh", {"p", "refresh"}, true, R"({"coins":3})"},
        {"add of a local label keeps the label", {"refresh", "coins"}, true, R"({"coins":3})"},
        {"remote value that is not a bool is skipped", {"refresh", "missing", "p"}, true, R"({"coins":3,"p":true})"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        saver->uploads.clear();
        // The saver keeps its dictionary from one save to the next, so a case would otherwise
        // start with the p of the case before it.
        saver->SetLastDataToBeSaved(liveops::CloudDictionary::object());
        int saved = 0, failed = 0;
        engine::GameObject& go = Build("hooks", [&](engine::GameObject& o) {
            for (const std::string& step : c.order) {
                if (step == "refresh") AddRefresh(o);
                else AddBool(o, step);
            }
        });
        auto s1 = saver->OnCloudSaveSuccessEvent().Subscribe([&] { ++saved; });
        auto s2 = saver->OnCloudSaveFailureEvent().Subscribe([&] { ++failed; });
        engine::Task<bool> task = Await(saver->SaveData());
        if (c.ok) {
            ASSERT_TRUE(task.IsCompletedSuccessfully());
            ASSERT_EQ(saver->uploads.size(), 1u);
            // Compares the exact text, so a value uploaded as the string "true" instead of a bool
            // would fail.
            EXPECT_EQ(saver->uploads[0].first.dump(), c.upload);
            EXPECT_EQ(saved, 1);
        } else {
            EXPECT_TRUE(task.IsFaulted());
            EXPECT_TRUE(saver->uploads.empty());
            EXPECT_EQ(saved + failed, 0);
        }
        // The frame lets the destruction finish. Hooks left over from this case would still act on
        // the shared saver and change the next case's upload.
        engine::Destroy(go);
        Frames(1);
    }
}

// Without a refresh the dictionary stays from upload to upload: the add replaces its own
// earlier value.
TEST_F(CloudHooksTest, AddWithoutRefreshReplacesItsValueOnTheNextUpload) {
    remote.values["p"] = "false";
    Build("hooks", [&](engine::GameObject& o) { AddBool(o, "p"); });
    EXPECT_TRUE(Await(saver->SaveData()).IsCompletedSuccessfully());
    // The value flips from false to true between the uploads, so a stale entry would show up as
    // false in the second one.
    remote.values["p"] = "true";
    engine::Task<bool> second = Await(saver->SaveData());
    ASSERT_TRUE(second.IsCompletedSuccessfully());
    EXPECT_TRUE(second.Result());
    ASSERT_EQ(saver->uploads.size(), 2u);
    EXPECT_EQ(saver->uploads[1].first.dump(), R"({"p":true})");
}

// The hook makes sign-out wait for an upload. The first half releases that upload and sees the
// sign-out finish; the second half leaves it hanging and relies on the time limit.
TEST_F(CloudHooksTest, SignOutWaitsBoundedForItsUpload) {
    liveops::FBCloudAuthenticator& auth = SignIn();
    liveops::SaveCloudDataBeforeCloudSignOut* hook = nullptr;
    Build("signout", [&](engine::GameObject& go) {
        hook = &go.AddComponent<liveops::SaveCloudDataBeforeCloudSignOut>();
        hook->cloudAuthenticator = &auth;
        hook->cloudSaver = saver;
        hook->forceSaveOnExit = true;
    });
    // While hold is set, an upload is recorded as soon as it begins but its task stays open until
    // Release.
    saver->hold = true;
    engine::Task<void> signOut = auth.SignOut();
    // Several frames pass so that a sign-out that did not wait for the upload would have finished
    // by now.
    Frames(5);
    ASSERT_EQ(saver->uploads.size(), 1u);
    EXPECT_FALSE(signOut.IsCompleted());
    EXPECT_TRUE(auth.Authenticated());  // still signed in while the upload runs
    saver->Release();
    Await(signOut);
    EXPECT_FALSE(auth.Authenticated());

    // An upload that never ends holds the sign-out for the authenticator's bound only.
    ASSERT_TRUE(Await(auth.Authenticate()).Result());
    // Release ended only the upload that was running. Hold is still set, so the upload of this
    // second sign-out stays open.
    signOut = auth.SignOut();
    // The constant is in milliseconds and Seconds takes seconds, with 0.1 s added to get past the
    // limit: a bound of 2000 ms would give 2.1 s.
    Seconds(liveops::CloudAuthenticatorBase::kSignOutWaitMs / 1000.0 + 0.1);
    EXPECT_TRUE(signOut.IsCompleted());
    // Uploads were not cleared in between, so 2 means the second sign-out did start its own upload
    // before giving up on it.
    EXPECT_EQ(saver->uploads.size(), 2u);
}

TEST_F(CloudHooksTest, SignOutUploadsOnlyWhenForcedAndStillWanted) {
    liveops::FBCloudAuthenticator& auth = SignIn();
    struct Case {
        bool force, onExit, destroyed;
        size_t uploads;
    };
    // The fields are force, onExit, destroyed and the expected uploads. An upload needs the hook's
    // force flag, the saver's exit flag and a living hook together; the last three rows take away
    // one of these at a time.
    const Case cases[] = {{true, true, false, 1}, {false, true, false, 0}, {true, false, false, 0}, {true, true, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.force << c.onExit << c.destroyed);
        saver->uploads.clear();
        saver->SetSaveDataOnExit(c.onExit);
        engine::GameObject& go = Build("signout", [&](engine::GameObject& o) {
            auto& hook = o.AddComponent<liveops::SaveCloudDataBeforeCloudSignOut>();
            hook.cloudAuthenticator = &auth;
            hook.cloudSaver = saver;
            hook.forceSaveOnExit = c.force;
        });
        // Here the hook is gone before the sign-out starts, so it must have stopped listening to
        // the authenticator.
        if (c.destroyed) {
            engine::Destroy(go);
            Frames(1);
        }
        Await(auth.SignOut());
        EXPECT_EQ(saver->uploads.size(), c.uploads);
        if (!c.destroyed) {
            engine::Destroy(go);
            Frames(1);
        }
        // Every case ends signed out, and the next one needs a user to sign out again.
        ASSERT_TRUE(Await(auth.Authenticate()).Result());
    }
}

TEST_F(CloudHooksTest, EraseRemovesCloudAndLocalDataAndStopsTheExitUpload) {
    Frames(1);
    auto coins = rig->module->GetData("coins", 8);
    // Writes the file first, so that its absence later proves the erase and not that it never
    // existed.
    rig->saver->SaveLocalData();
    ASSERT_TRUE(std::filesystem::exists(dir / "data" / "Data.json"));
    liveops::FBCloudEraser* eraser = nullptr;
    liveops::EraseLocalAndCloudData* erase = nullptr;
    Build("erase", [&](engine::GameObject& go) {
        eraser = &go.AddComponent<liveops::FBCloudEraser>();
        // Listens to the same eraser that `erase` drives below. When a cloud erase succeeds it
        // turns the saver's exit upload off, so that the erased data is not sent up again on the
        // way out.
        auto& disable = go.AddComponent<liveops::DisableCloudSaverOnEraseCloudDataConsequence>();
        disable.cloudEraser = eraser;
        disable.cloudSaver = saver;
        erase = &go.AddComponent<liveops::EraseLocalAndCloudData>();
        erase->cloudEraser = eraser;
        erase->localDataEraser = rig->eraser;
        erase->cloudStorageManager = manager;
        erase->cloudSaver = saver;
    });

    // Nobody signed in: the cloud erase fails, the local erase still runs.
    Await(erase->EraseAsync());
    // The failed cloud erase leaves the exit upload on, since the cloud copy was not removed.
    EXPECT_TRUE(saver->SaveDataOnExit());
    EXPECT_FALSE(std::filesystem::exists(dir / "data" / "Data.json"));
    EXPECT_EQ(Count(liveops::EraseLocalAndCloudData::kErasedLine), 0);
    EXPECT_EQ(Count(liveops::EraseLocalAndCloudData::kCloudEraseFailedLine), 1);

    SignIn();
    auto store = sdk::cloud::DocumentStore::DefaultInstance(*world);
    // Stores a document under the manager's id, "HOOKS", so the cloud erase has something to
    // remove; the path checked below ends in the same name.
    ASSERT_EQ(Await(store->SetAsync("HOOKS", engine::Json{{"coins", 8}})).Result(), sdk::cloud::StoreStatus::Ok);
    // Started without awaiting a task, unlike EraseAsync above, so frames are stepped to let it
    // finish.
    erase->Erase();
    Frames(10);
    EXPECT_FALSE(saver->SaveDataOnExit());
    EXPECT_FALSE(std::filesystem::exists(dir / "cloud" / "storage" / "HOOKS"));
    EXPECT_EQ(coins->Content(), 8);  // values in memory stay
    EXPECT_EQ(Count(liveops::EraseLocalAndCloudData::kErasedLine), 1);
}

TEST_F(CloudHooksTest, BridgeUploadsDirtyDataAndClearsTheFlag) {
    Frames(1);  // the first load and its save
    // Built directly and not added to a game object, so the test itself calls Initialize, after
    // the three fields are set.
    liveops::SaveLoadDataIntermediaryService bridge;
    bridge.cloudStorageCallbacks = manager;
    bridge.cloudSaver = saver;
    bridge.localDataSaver = rig->saver;
    bridge.Initialize();
    struct Case {
        bool dirty, result;
        size_t uploads;
    };
    // The fields are dirty, result and the expected uploads. Clean data is not uploaded at all;
    // dirty data is uploaded once, whatever the outcome.
    for (const Case& c : {Case{false, true, 0}, Case{true, true, 1}, Case{true, false, 1}}) {
        SCOPED_TRACE(testing::Message() << c.dirty << c.result);
        saver->uploads.clear();
        saver->result = c.result;
        rig->saver->SetIsDirty(c.dirty);
        manager->OnReadyToSaveEvent().Invoke();
        Frames(1);
        EXPECT_EQ(saver->uploads.size(), c.uploads);
        // For {true, false} this gives true && !false, so the flag must be set; for {true, true}
        // it gives false, so a good upload leaves it clear.
        EXPECT_EQ(rig->saver->IsDirty(), c.dirty && !c.result);  // a failed upload stays due
    }
}

TEST_F(CloudHooksTest, BridgeRunsOneUploadAtATimeAndUploadsChangesMadeDuringIt) {
    Frames(1);
    liveops::SaveLoadDataIntermediaryService bridge;
    bridge.cloudStorageCallbacks = manager;
    bridge.cloudSaver = saver;
    bridge.localDataSaver = rig->saver;
    bridge.Initialize();
    saver->hold = true;
    rig->saver->SetIsDirty(true);
    manager->OnReadyToSaveEvent().Invoke();
    manager->OnReadyToSaveEvent().Invoke();  // while the first runs: no second upload
    ASSERT_EQ(saver->uploads.size(), 1u);
    // The bridge cleared the flag when the first upload began, so setting it now marks a newer
    // change and not the data already on its way.
    rig->saver->SetIsDirty(true);  // a change during the upload
    // Ends the first upload. The bridge then finds the flag set and starts a second one, which is
    // held as well and needs its own Release.
    saver->Release();
    Frames(1);
    ASSERT_EQ(saver->uploads.size(), 2u);  // uploaded right after the first
    // The outcome is read when the upload is released, so this makes the one already running fail.
    saver->result = false;
    saver->Release();
    Frames(1);
    EXPECT_TRUE(rig->saver->IsDirty());  // failed: still due
    // A failure is not retried at once, although the flag is set; the data waits for the next
    // ready event.
    EXPECT_EQ(saver->uploads.size(), 2u);
    saver->result = true;
    // The upload starts inside Invoke, so the Release on the next line already has one to end.
    manager->OnReadyToSaveEvent().Invoke();
    saver->Release();
    Frames(1);
    EXPECT_EQ(saver->uploads.size(), 3u);
    EXPECT_FALSE(rig->saver->IsDirty());
}

TEST_F(CloudHooksTest, UploadsOfTheSaverNeverOverlap) {
    saver->hold = true;
    // Neither save is awaited here: with hold set the first cannot end before Release, and the
    // second is queued behind it.
    engine::Task<bool> first = saver->SaveData();
    engine::Task<bool> second = saver->SaveData(liveops::CloudDictionary{{"b", 2}});
    ASSERT_EQ(saver->uploads.size(), 1u);  // the second waits
    // Ends the first upload only. The second then starts, still with the dictionary it was given,
    // and is held until the next Release.
    saver->Release();
    Frames(1);
    ASSERT_TRUE(first.IsCompleted());
    ASSERT_EQ(saver->uploads.size(), 2u);
    EXPECT_EQ(saver->uploads[1].first.dump(), R"({"b":2})");
    saver->Release();
    Frames(1);
    ASSERT_TRUE(second.IsCompleted());
    EXPECT_TRUE(second.Result());
}

TEST_F(CloudHooksTest, BridgeGoneBeforeItsUploadEndsTouchesNothing) {
    Frames(1);
    saver->hold = true;
    // On the heap so that the test can end its life in the middle of an upload.
    auto bridge = std::make_unique<liveops::SaveLoadDataIntermediaryService>();
    bridge->cloudStorageCallbacks = manager;
    bridge->cloudSaver = saver;
    bridge->localDataSaver = rig->saver;
    bridge->Initialize();
    rig->saver->SetIsDirty(true);
    manager->OnReadyToSaveEvent().Invoke();
    EXPECT_FALSE(rig->saver->IsDirty());  // cleared as the upload began
    bridge.reset();
    // The upload has to fail here, because failure is the outcome after which a living bridge sets
    // the flag again; a success would leave it clear either way.
    saver->result = false;
    saver->Release();
    Frames(1);
    EXPECT_FALSE(rig->saver->IsDirty());  // the failure is not written back by a gone bridge
    manager->OnReadyToSaveEvent().Invoke();  // no listener left
    EXPECT_EQ(saver->uploads.size(), 1u);
}

TEST_F(CloudHooksTest, SaveVersionListenerBindsKeepsVersionsAndIsResetBySignUp) {
    engine::Application::Current().SetVersion("3.1");
    // The two assets are shared: the listener binds and writes them, the manager reads the save
    // version through the first, and the test looks at the same objects.
    auto saveVersion = std::make_shared<liveops::LocalDataParameterIntAsset>("versionSave");
    auto gameVersion = std::make_shared<liveops::LocalDataParameterStringAsset>("gameVersion");
    Build("listener", [&](engine::GameObject& go) {
        auto& listener = go.AddComponent<liveops::CloudServiceSaveDataListener>();
        listener.localDataModuleManager = rig->module;
        listener.localDataLoader = rig->loader;
        listener.cloudStorageCallbacks = manager;
        listener.saveVersion = saveVersion;
        listener.gameVersion = gameVersion;
        // The labels carry no trace of this parent: the full label checked below is plain
        // "versionSave".
        listener.parent = std::make_shared<liveops::LocalDataParameterParentAsset>("Unused");
    });
    manager->localSaveVersionParameter = saveVersion;
    Frames(2);  // load, bind; the manager subscribes at its start
    ASSERT_TRUE(saveVersion->bound() && gameVersion->bound());
    EXPECT_EQ(saveVersion->parameterData()->FullLabel(), "versionSave");
    EXPECT_EQ(gameVersion->GetValue(), "3.1");
    int notified = 0;
    // Counts change notices. Neither the write of 12 nor the reset to 0 may raise one, so the
    // final count is 0.
    auto s = saveVersion->parameterData()->OnChangeValue.Subscribe([&] { ++notified; });
    engine::Application::Current().SetVersion("3.2");
    // One event updates both values: the number it carries becomes the save version, and the game
    // version is read anew from the application, giving 3.2.
    manager->OnVersionSavedChange().Invoke(12);
    EXPECT_EQ(saveVersion->GetValue(), 12);
    EXPECT_EQ(gameVersion->GetValue(), "3.2");
    EXPECT_EQ(manager->SaveVersion(), 12);
    // A new account starts without saved versions, so signing up puts the 12 back to 0.
    ASSERT_TRUE(Await(saver->SignUp()).Result());
    EXPECT_EQ(saveVersion->GetValue(), 0);
    EXPECT_EQ(notified, 0);
}

TEST_F(CloudHooksTest, MergeableRefreshesOnlyAfterASuccessfulDownload) {
    FakeLoader* loader = nullptr;
    Build("loader", [&](engine::GameObject& go) { loader = &go.AddComponent<FakeLoader>(); });
    struct Case {
        bool flag, loaded;
        int refreshed;
    };
    // The fields are flag, loaded and the expected refreshes. Only a hook with its flag set and a
    // download that succeeded give 1.
    for (const Case& c : {Case{true, true, 1}, Case{true, false, 0}, Case{false, true, 0}}) {
        SCOPED_TRACE(testing::Message() << c.flag << c.loaded);
        CountingMergeable* mergeable = nullptr;
        engine::GameObject& go = Build("mergeable", [&](engine::GameObject& o) {
            // The hook is given the loader but no pointer to the mergeable; both sit on the same
            // object, where it has to find it.
            mergeable = &o.AddComponent<CountingMergeable>();
            auto& hook = o.AddComponent<IntRefreshOnLoaded>();
            hook.cloudLoader = loader;
            hook.refreshDataOnRetrieveFromCloud = c.flag;
        });
        loader->result = c.loaded;
        EXPECT_EQ(Await(loader->LoadData("HOOKS")).Result(), c.loaded);
        EXPECT_EQ(mergeable->refreshed, c.refreshed);
        engine::Destroy(go);
        Frames(1);
        // The loader is shared by all cases, so a destroyed hook must have taken its listener off
        // it.
        EXPECT_EQ(loader->OnUserDataLoaded().listenerCount(), 0u);
    }
}

// The package hook listens for as long as it lives, and no longer.
TEST_F(CloudHooksTest, ReceivedPackagesReachTheHookWhileItLives) {
    FakeLoader* loader = nullptr;
    std::vector<int> received;
    Build("loader", [&](engine::GameObject& go) { loader = &go.AddComponent<FakeLoader>(); });
    engine::GameObject& go = Build("receiver", [&](engine::GameObject& o) {
        auto& hook = o.AddComponent<RecordReceived>();
        hook.cloudLoader = loader;
        hook.received = &received;
    });
    loader->receive.Invoke(4);
    engine::Destroy(go);
    Frames(1);
    // A hook still subscribed would add 5 here and the vector would be {4, 5}.
    loader->receive.Invoke(5);
    EXPECT_EQ(received, std::vector<int>{4});
}

}  // namespace
