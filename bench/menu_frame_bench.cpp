// One headless frame of the menu, settled after its fade-in: with every menu window
// built (settings, language, credits, the review prompt) and with the menu as it is
// without them. The bar: the full menu's frame within 1.2x of the plain one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <random>
#include <set>

#include "app/GameSession.h"
#include "engine/core/World.h"

namespace {

namespace fs = std::filesystem;

// A copy of the assets whose menu lacks the settings, language and credits windows
// and the review prompt.
fs::path PlainMenuAssets(const fs::path& root) {
    const fs::path assets = app::DefaultAssetsDir();
    fs::remove_all(root);
    fs::copy(assets, root, fs::copy_options::recursive);
    const fs::path menu = root / "scenes" / "02-Menu.json";
    nlohmann::ordered_json doc;
    std::ifstream(menu) >> doc;
    const std::set<std::string> windows{"settingsCanvas", "languageCanvas", "creditsCanvas", "appRating"};
    auto& objects = doc["objects"];
    for (auto it = objects.begin(); it != objects.end();)
        it = windows.contains((*it)["id"].get<std::string>()) ? objects.erase(it) : it + 1;
    for (auto& o : objects)
        if (o["id"] == "menuCanvas") {
            auto& children = o["children"];
            for (auto it = children.begin(); it != children.end();) {
                const std::string id = (*it)["id"];
                it = (id == "settingsOpen" || id == "languageOpen" || id == "creditsOpen") ? children.erase(it) : it + 1;
            }
        }
    std::ofstream(menu) << doc.dump(2);
    return root;
}

void MenuFrame(benchmark::State& state, const std::string& assetsDir) {
    std::random_device rd;
    const auto dir = fs::temp_directory_path() / ("nivalor-bench-" + std::to_string(rd()));
    app::RunOptions options;
    options.dataDir = dir.string();
    options.assetsDir = assetsDir;
    options.echoLog = false;
    options.captureTrace = false;
    {
        app::GameSession session(options);
        std::string error;
        if (!session.Boot(app::ParseScript("pref int Age 18\n"), &error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        auto& w = session.world();
        while (!(w.loadedScene() && w.loadedScene()->buildIndex() == 2)) w.Step();
        w.Advance(5);  // past the fade-in and the menu music's start
        for (auto _ : state) w.Step();
    }
    fs::remove_all(dir);
}

void BM_MenuFrameWithEveryWindow(benchmark::State& state) { MenuFrame(state, app::DefaultAssetsDir()); }
BENCHMARK(BM_MenuFrameWithEveryWindow)->Unit(benchmark::kMicrosecond);

void BM_MenuFrameWithoutTheWindows(benchmark::State& state) {
    static const fs::path plain = PlainMenuAssets(fs::temp_directory_path() / "nivalor-bench-plain-assets");
    MenuFrame(state, plain.string());
}
BENCHMARK(BM_MenuFrameWithoutTheWindows)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
