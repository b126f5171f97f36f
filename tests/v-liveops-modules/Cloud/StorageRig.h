/*
 * Lets the storage tests replace the back end or run against the one kept on disk under the test
 * directory. ScriptedSaver overrides just the upload step, so the events and documents of its base
 * class stay under test. StorageTest steps the world until a task ends, switches users, and reads
 * stored documents straight from disk, past the store's own checks.
 */
#pragma once
// Helpers of the cloud storage tests: a scripted uploader, a remote-value stand-in,
// sign-in of the SDK's anonymous user, and waiting for a task over frames.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CloudFixture.h"
#include "v-liveops-modules/Code/Data/Cloud/Authentication/FBCloudAuthenticator.h"
#include "v-liveops-modules/Code/Data/Cloud/RemoteConfig/ICloudRemoteConfigLoader.h"
#include "v-liveops-modules/Code/Data/Cloud/Storage/CloudSaverBase.h"
#include "engine/async/TaskCompletionSource.h"

namespace cloudtest {

// An uploader whose back-end step records what it was given and answers `result`
// (or, with `hold`, waits until Release).
class ScriptedSaver : public liveops::CloudSaverBase {
    NIVALOR_COMPONENT(ScriptedSaver, liveops::CloudSaverBase)
public:
    static void Describe(engine::TypeDescriber<ScriptedSaver>&) {}
    bool result = true;
    bool hold = false;
    std::vector<std::pair<liveops::CloudDictionary, std::string>> uploads;
    std::optional<engine::TaskCompletionSource<bool>> pending;
    // The answer is taken from result at this moment, so a test may still change it while the
    // upload is held. Does nothing when no upload has been held.
    void Release() {
        if (pending) pending->TrySetResult(result);
    }

protected:
    engine::Task<bool> SaveDataSDK(liveops::CloudDictionary data, std::string user) override {
        // Recorded before the hold check, so a held upload is already visible in uploads.
        uploads.emplace_back(std::move(data), std::move(user));
        if (!hold) return engine::Task<bool>::FromResult(result);
        // Replaces the previous source, so hold one upload at a time: Release reaches the latest
        // one.
        pending.emplace();
        return pending->Task();
    }
};

// Parses its texts with the same functions as the real readings. An absent name becomes an empty
// text, which neither parser accepts, so it yields no value. Doubles and longs are never
// available.
struct FakeRemoteValues : liveops::ICloudRemoteConfigLoader {
    std::map<std::string, std::string> values;
    std::optional<std::string> LoadString(const std::string& n) override {
        auto it = values.find(n);
        return it == values.end() ? std::nullopt : std::optional<std::string>(it->second);
    }
    std::optional<bool> LoadBool(const std::string& n) override {
        auto v = LoadString(n);
        return liveops::ParseRemoteBool(v.value_or(""));
    }
    std::optional<double> LoadDouble(const std::string&) override { return std::nullopt; }
    std::optional<int32_t> LoadInt(const std::string& n) override {
        auto v = LoadString(n);
        return liveops::ParseRemoteInt(v.value_or(""));
    }
    std::optional<int64_t> LoadLong(const std::string&) override { return std::nullopt; }
};

class StorageTest : public CloudTest {
protected:
    // Returns the task and not its result, so that callers can also examine a faulted one. A
    // completed task costs no frame, and a timeout fails the expectation without ending the test.
    template <class T>
    engine::Task<T> Await(engine::Task<T> task, int maxFrames = 600) {
        for (int i = 0; i < maxFrames && !task.IsCompleted(); ++i) world->Step();
        EXPECT_TRUE(task.IsCompleted());
        return task;
    }
    liveops::FBCloudAuthenticator& SignIn() {
        liveops::FBCloudAuthenticator* auth = nullptr;
        Build("auth", [&](engine::GameObject& go) { auth = &go.AddComponent<liveops::FBCloudAuthenticator>(); });
        EXPECT_TRUE(Await(auth->Authenticate()).Result());
        return *auth;
    }
    // Another installation's user: a new anonymous id on the same backend.
    void BecomeAnotherUser(liveops::FBCloudAuthenticator& auth) {
        Await(auth.SignOut());
        std::filesystem::remove(dir / "cloud" / sdk::cloud::Auth::kStateFile);
        EXPECT_TRUE(Await(auth.Authenticate()).Result());
    }
    std::filesystem::path StoredDocument(const std::string& identity) {
        return dir / "cloud" / "storage" / identity / "document.json";
    }
    // Throws a parse error when the document does not exist.
    engine::Json ReadStored(const std::string& identity) {
        std::ifstream in(StoredDocument(identity));
        return engine::Json::parse(in);
    }
};

}  // namespace cloudtest
