// The `nivalor` executable: the command line and the main loop.
#include <CLI/CLI.hpp>

#include <iostream>
#include <optional>
#include <string>

#include "app/GameSession.h"
#include "app/WindowLoop.h"
#include "engine/i18n/TermCheck.h"
#include "engine/reflect/Fields.h"
#include "engine/reflect/SceneLoader.h"

// Parses the options, then takes one path: print types, check scenes, or play. When both are
// given, `--describe-types` wins over `--check-scenes`.
int main(int argc, char** argv) {
    CLI::App cli{"Nivalor: a first-person horror and puzzle game"};
    bool headless = false, window = false, checkScenes = false, describeTypes = false;
    std::string script;
    app::RunOptions options;
    std::optional<double> forSeconds;
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_flag("--window", window, "open a window (the default when a display is there)")->excludes("--headless");
    cli.add_option("--script", script, "headless script, one command per line")->check(CLI::ExistingFile);
    cli.add_option("--trace", options.traceFile, "write the trace (JSON Lines) to this file");
    cli.add_option("--seed", options.seed, "seed of the run's random streams");
    cli.add_option("--data-dir", options.dataDir, "data folder (preferences, saves)");
    cli.add_option("--assets", options.assetsDir, "assets folder");
    cli.add_option("--for", forSeconds, "stop after this many seconds of unscaled time")->check(CLI::NonNegativeNumber);
    cli.add_flag("--check-scenes", checkScenes, "validate every scene and prefab file, then exit");
    cli.add_flag("--describe-types", describeTypes, "print every registered component type and field, then exit");
    // This macro returns from main itself on a bad command line and after `--help`, so the code
    // below sees parsed options.
    CLI11_PARSE(cli, argc, argv);

    if (describeTypes) {
        engine::DescribeTypes(std::cout);
        return 0;
    }
    const std::string assets = options.assetsDir.empty() ? app::DefaultAssetsDir() : options.assetsDir;
    if (checkScenes) {
        // Both checks run even if the first finds errors, so one call reports scene and term
        // problems together.
        int errors = engine::CheckScenes(assets) + engine::CheckTerms(assets);
        if (errors == 0) std::cout << "scenes ok\n";
        return errors == 0 ? 0 : 1;
    }
    // Stays empty without `--for`, which differs from `--for 0`.
    options.forSeconds = forSeconds;
    // `--window` tries for a window even when no display is named; RunWindowed goes headless if
    // none can be had. With neither flag, the display decides.
    if (window || (!headless && app::HasDisplay())) return app::RunWindowed(options, script);
    return app::RunHeadless(options, script);
}
