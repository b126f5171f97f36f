#pragma once
// Runs the `nivalor` executable as a user would and collects what it leaves behind.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/GameRun.h"

namespace testsupport {

struct ProcessRun {
    int exitCode = -1;
    std::vector<nlohmann::json> trace;  // the trace file's lines (headless runs)
    std::string stdoutText, stderrText;
    // The lines of standard error.
    std::vector<std::string> StderrLines() const {
        std::vector<std::string> out;
        size_t pos = 0;
        while (pos < stderrText.size()) {
            size_t nl = stderrText.find('\n', pos);
            if (nl == std::string::npos) nl = stderrText.size();
            out.push_back(stderrText.substr(pos, nl - pos));
            pos = nl + 1;
        }
        return out;
    }
};

inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// `nivalor ARGS` through the shell (so ARGS may redirect or prefix), with its own data
// folder in the environment.
inline ProcessRun RunCommand(const std::string& args, const std::string& prefix = {}) {
    const std::filesystem::path dir = FreshDataDir();
    const auto out = dir / "stdout.txt", err = dir / "stderr.txt";
    const std::string cmd = "NIVALOR_DATA_DIR=" + (dir / "data").string() + " " + prefix + " " + NIVALOR_BINARY + " " +
                            args + " >" + out.string() + " 2>" + err.string();
    ProcessRun run;
    const int status = std::system(cmd.c_str());
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.stdoutText = ReadAll(out);
    run.stderrText = ReadAll(err);
    std::filesystem::remove_all(dir);
    return run;
}

// A headless run with a fresh data folder, its trace read back.
inline ProcessRun RunNivalor(const std::string& args, const std::string& prefix = {}) {
    const std::filesystem::path dir = FreshDataDir();
    const std::filesystem::path trace = dir / "trace.jsonl";
    ProcessRun run = RunCommand("--headless --data-dir " + (dir / "data").string() + " --trace " + trace.string() + " " + args,
                                prefix);
    std::ifstream in(trace);
    for (std::string line; std::getline(in, line);) run.trace.push_back(nlohmann::json::parse(line));
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace testsupport
