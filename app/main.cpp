// The `nivalor` executable: the command line and the main loop.
#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

#include "app/AssetCheck.h"
#include "app/ConsoleSink.h"
#include "app/GameSession.h"
#include "app/WindowLoop.h"
#include "engine/reflect/Fields.h"

namespace {

constexpr const char* kFooter = R"(Data folder (preferences, saves, sign-in):
  --data-dir DIR, else $NIVALOR_DATA_DIR, else $XDG_DATA_HOME/nivalor (an absolute
  XDG_DATA_HOME only), else ~/.local/share/nivalor. It is created when missing; a folder
  that cannot be written stops the start.

Environment:
  NIVALOR_DATA_DIR    the data folder
  XDG_DATA_HOME       the base of the data folder when NIVALOR_DATA_DIR is not set
  HOME                the base of the data folder when neither is set
  NIVALOR_ASSETS_DIR  the assets folder when --assets is not given (else assets/
                      beside the executable, else <prefix>/share/nivalor/assets, else
                      the build's)
  NO_COLOR            console lines without colours

Without --script or --for the run follows the wall clock and goes on until Ctrl-C.
The driver's script commands and the trace events are described in docs/driver.md.

Exit codes:
  0    the run ended as asked (script done, quit, --for elapsed), or the checks passed
  1    a run-time failure: a script command that cannot be carried out, a script or
       scene error, a data folder or trace file that cannot be written
  2    a usage error on the command line
  130  stopped by Ctrl-C or SIGTERM)";

// --seed: a whole number from 0 to 2^64 - 1, without a sign.
std::string CheckSeed(const std::string& text) {
    uint64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (!text.empty() && text.front() == '-') return "must not be negative";
    if (ec == std::errc::result_out_of_range) return "must be at most 18446744073709551615";
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) return "must be a whole number";
    return {};
}

// --for: a finite number of seconds, zero or more.
std::string CheckSeconds(const std::string& text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        return "must be a number of seconds";
    if (value < 0) return "must not be negative";
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Nivalor: a first-person horror and puzzle game", "nivalor"};
    bool headless = false, window = false, checkScenes = false, describeTypes = false;
    std::string script;
    app::RunOptions options;
    std::optional<double> forSeconds;
    cli.set_version_flag("--version", "nivalor " NIVALOR_VERSION, "print the version and exit");
    cli.add_flag("--headless", headless, "run without a window");
    cli.add_flag("--window", window, "open a window (the default when a display is there)")->excludes("--headless");
    cli.add_option("--script", script, "headless script, one command per line")
        ->check(CLI::ExistingFile)
        ->option_text("FILE");
    cli.add_option("--trace", options.traceFile, "write the trace (JSON Lines) to this file; - for standard output")
        ->option_text("FILE");
    cli.add_option("--seed", options.seed, "seed of the run's random streams (0 to 2^64-1; default 1)")
        ->check(CLI::Validator(CheckSeed, ""))
        ->option_text("N");
    cli.add_option("--data-dir", options.dataDir, "data folder (preferences, saves); see below")->option_text("DIR");
    cli.add_option("--assets", options.assetsDir, "assets folder")->option_text("DIR");
    cli.add_option("--for", forSeconds, "stop after this many seconds of unscaled time")
        ->check(CLI::Validator(CheckSeconds, ""))
        ->option_text("SECONDS");
    cli.add_flag("--verbose", options.verbose, "show debug lines on the console too");
    cli.add_flag("--check-scenes", checkScenes, "validate the scene, prefab, term and sound group files, then exit");
    cli.add_flag("--describe-types", describeTypes, "print every registered component type and field, then exit");
    cli.footer(kFooter);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return cli.exit(e);
    } catch (const CLI::CallForVersion& e) {
        return cli.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, as command-line tools do, and the usage exit code.
        app::PrintLine(std::string(e.what()) + " (see --help)");
        return app::kUsageExit;
    }

    if (describeTypes) {
        engine::DescribeTypes(std::cout);
        return 0;
    }
    const std::string assets = options.assetsDir.empty() ? app::DefaultAssetsDir() : options.assetsDir;
    if (checkScenes) {
        const app::AssetCheckResult result = app::CheckAssets(assets);
        std::cout << result.summary << "\n";
        return result.errors == 0 ? 0 : 1;
    }
    options.forSeconds = forSeconds;
    if (window || (!headless && app::HasDisplay())) return app::RunWindowed(options, script);
    return app::RunHeadless(options, script);
}
