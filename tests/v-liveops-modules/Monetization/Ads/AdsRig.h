/*
 * Lets a test run the ads services in simulated time and read back what they did. Network scripts
 * are set first, then Boot writes the JSON context to a folder of the test's own and starts the
 * container from it. After that, time moves only when frames are stepped, and the accessors
 * resolve services from the container. Outcomes are read from the services, the network's own
 * records, the captured log text and the trace.
 */
#pragma once
// A world with the ads installer booted from a project context: the eight services
// made from their templates over the world's test ad network, a log capture and the
// trace's `ad` lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include <unistd.h>

#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASRVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Adapters/Yodo1MASRVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsAOACallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsIVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Callbacks/IAdsRVCallbacks.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsAOADisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsIVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Displayer/IAdsRVDisplayer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Initializer/IAdsInitializer.h"
#include "v-liveops-modules/Code/Monetization/Ads/Manager/IAdsManager.h"
#include "engine/core/Log.h"
#include "engine/di/ProjectContext.h"
#include "engine/trace/Trace.h"
#include "sdk/ads/TestAdNetwork.h"
#include "support/WorldFixture.h"

namespace ads_test {

// One active object carries the installer, and its eight refs must match the ids of the inactive
// objects below it. Being inline, the variable has one definition however many test sources
// include this header.
inline const char* kAdsContext = R"({"format": 1, "index": 0, "name": "Project", "objects": [
  {"id": "context", "components": [
    {"type": "GameModuleAds", "fields": {
      "adsManager": {"ref": "manager"}, "adsInitializer": {"ref": "initializer"},
      "adsAOACallbacks": {"ref": "aoaCallbacks"}, "adsAOADisplayer": {"ref": "aoaDisplayer"},
      "adsIVCallbacks": {"ref": "ivCallbacks"}, "adsIVDisplayer": {"ref": "ivDisplayer"},
      "adsRVCallbacks": {"ref": "rvCallbacks"}, "adsRVDisplayer": {"ref": "rvDisplayer"}}}]},
  {"id": "manager", "active": false, "components": [{"type": "Yodo1MASAdsManager"}]},
  {"id": "initializer", "active": false, "components": [{"type": "Yodo1MASInitializer"}]},
  {"id": "aoaCallbacks", "active": false, "components": [{"type": "Yodo1MASAOACallbacks"}]},
  {"id": "aoaDisplayer", "active": false, "components": [{"type": "Yodo1MASAOADisplayer"}]},
  {"id": "ivCallbacks", "active": false, "components": [{"type": "Yodo1MASIVCallbacks"}]},
  {"id": "ivDisplayer", "active": false, "components": [{"type": "Yodo1MASIVDisplayer"}]},
  {"id": "rvCallbacks", "active": false, "components": [{"type": "Yodo1MASRVCallbacks"}]},
  {"id": "rvDisplayer", "active": false, "components": [{"type": "Yodo1MASRVDisplayer"}]}]})";

class AdsTest : public testsupport::WorldTest {
protected:
    std::filesystem::path dir;
    // Guards debugLines, which the log sink writes and Logged reads, in case a message comes from
    // another thread.
    std::mutex logMutex;
    std::vector<std::string> debugLines;
    int sinkId = 0;

    void SetUp() override {
        // Registered before anything boots, so start-up messages are captured too.
        sinkId = engine::Log::AddSink([this](engine::LogLevel, std::string_view text) {
            std::lock_guard lock(logMutex);
            debugLines.emplace_back(text);
        });
        // The process id and the test name keep tests that run at the same time out of each
        // other's folder.
        dir = std::filesystem::temp_directory_path() /
              ("liveops-ads-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
        // Scripts a test sets before Boot: every kind fills at once, init answers at once.
        net().initScript().latencyMs = 0;
    }
    void TearDown() override {
        // The sink refers to this object's members, so it has to go before they are destroyed.
        engine::Log::RemoveSink(sinkId);
        std::filesystem::remove_all(dir);
    }

    sdk::ads::TestAdNetwork& net() { return sdk::ads::TestAdNetwork::Of(world); }
    // Makes each load request succeed for the three kinds. A test that leaves this out runs with
    // nothing loaded.
    void FillAll() {
        for (auto k : {sdk::ads::AdKind::AppOpen, sdk::ads::AdKind::Interstitial, sdk::ads::AdKind::Rewarded})
            net().Script(k).fill = sdk::ads::Fill::Always;
    }

    // Returns void because the ASSERT macros need that; a failure leaves this helper, not the test
    // that called it.
    void Boot() {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before ProjectContext reads the file.
        std::ofstream(dir / "project.json") << kAdsContext;
        engine::DiResult boot = engine::ProjectContext::Boot(world, dir / "project.json");
        ASSERT_TRUE(boot.ok()) << boot.message();
    }
    // Boots and runs until the SDK has answered its initialisation.
    void BootAndInitialize() {
        Boot();
        // The SDK is started one second after the services, which leaves about 0.2 s for its
        // answer.
        Seconds(1.2);
        ASSERT_TRUE(manager()->Initialized());
    }
    // Counts 60 frames to a second and rounds to the nearest frame, so 1.2 s is 72 frames even if
    // the product comes out slightly below 72.
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }

    engine::Container& container() { return world.Service<engine::Container>(); }
    liveops::IAdsManager* manager() { return container().Resolve<liveops::IAdsManager>(); }
    liveops::IAdsRVDisplayer* rv() { return container().Resolve<liveops::IAdsRVDisplayer>(); }
    liveops::IAdsIVDisplayer* iv() { return container().Resolve<liveops::IAdsIVDisplayer>(); }
    liveops::IAdsAOADisplayer* aoa() { return container().Resolve<liveops::IAdsAOADisplayer>(); }
    liveops::IAdsRVCallbacks* rvCallbacks() { return container().Resolve<liveops::IAdsRVCallbacks>(); }

    // Runs frames until `task` ends (at most `seconds`).
    template <class T>
    void RunUntilDone(const engine::Task<T>& task, double seconds = 10) {
        // The default limit is 600 frames. Running out of them is not reported, so callers check
        // IsCompleted themselves; a task that is already complete costs no frame.
        for (int i = 0; i < seconds * 60 && !task.IsCompleted(); ++i) world.Step();
    }

    // The `result` of every `ad` trace line, in order.
    std::vector<std::string> AdResults() {
        std::vector<std::string> out;
        // Entries have the form kind, placement and result joined by colons, such as
        // "rv:CHARGE_WEAPON:rewarded".
        for (const auto& line : world.Service<engine::Trace>().lines())
            if (line["ev"] == "ad") out.push_back(line["kind"].get<std::string>() + ":" + line["placement"].get<std::string>() + ":" + line["result"].get<std::string>());
        return out;
    }
    // Compares whole messages, not parts of them, so the expected text must match to the last
    // character.
    bool Logged(const std::string& text) {
        std::lock_guard lock(logMutex);
        return std::find(debugLines.begin(), debugLines.end(), text) != debugLines.end();
    }
};

}  // namespace ads_test
