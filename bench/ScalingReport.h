#pragma once
// Runs the registered benchmarks and, for every benchmark run at sizes n and 10n, prints
// the ratio of its time at 10n to ten times its time at n: about 1 when the cost grows
// linearly, about 10 when it grows with the square of the size.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchscale {

class Reporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            // "BM_Name/1000" → family "BM_Name", size 1000.
            const std::string name = run.benchmark_name();
            const size_t slash = name.find('/');
            if (slash == std::string::npos) continue;
            const long size = std::stol(name.substr(slash + 1));
            times_[name.substr(0, slash)][size] = run.GetAdjustedRealTime();
        }
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        for (const auto& [family, bySize] : times_)
            for (const auto& [size, time] : bySize)
                if (auto bigger = bySize.find(size * 10); bigger != bySize.end() && time > 0)
                    std::printf("%s: time(%ld) / (10 x time(%ld)) = %.2f\n", family.c_str(), size * 10, size,
                                bigger->second / (10 * time));
    }

private:
    std::map<std::string, std::map<long, double>> times_;
};

// Runs the registered benchmarks through `R` (a console reporter with extra lines).
template <class R = Reporter>
int Main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    R reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}

}  // namespace benchscale
