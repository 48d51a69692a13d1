#pragma once

#include <unistd.h>

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

// The console report, plus the median real and CPU times of every benchmark
// so that the program can print its ratios against the hand-written loop.
// Colours only on a terminal: logs of the test run stay plain text.
class RapportMedianes : public benchmark::ConsoleReporter {
public:
    struct Temps {
        double reel = 0.0, cpu = 0.0;  // seconds
    };

    RapportMedianes()
        : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

    // Keyed by the run's full name (e.g. "etape/fern", "BM_X/12/iterations:1").
    std::map<std::string, Temps> medianes;
    // The medians of each run's user counters, by run and counter name.
    std::map<std::string, std::map<std::string, double>> compteurs;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
            const double s = 1.0 / benchmark::GetTimeUnitMultiplier(r.time_unit);
            medianes[r.run_name.str()] = {r.GetAdjustedRealTime() * s, r.GetAdjustedCPUTime() * s};
            for (const auto& [nom, c] : r.counters) compteurs[r.run_name.str()][nom] = c.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }

    // Parses the command line, with repetitions by default when it names
    // none, and runs every registered benchmark through this report.
    // Repetitions are interleaved at random unless told otherwise: on a
    // shared machine whose speed drifts over seconds, a benchmark and its
    // baseline then see the same drifts, and their ratio holds.
    void executer(int argc, char** argv, int repetitionsParDefaut) {
        std::vector<char*> args(argv, argv + argc);
        bool repetitions = false, entrelacement = false;
        for (int i = 1; i < argc; ++i) {
            repetitions |= std::strncmp(argv[i], "--benchmark_repetitions", 23) == 0;
            entrelacement |= std::strncmp(argv[i], "--benchmark_enable_random_interleaving", 38) == 0;
        }
        std::string parDefaut = "--benchmark_repetitions=" + std::to_string(repetitionsParDefaut);
        std::string entrelacer = "--benchmark_enable_random_interleaving=true";
        if (!repetitions) args.push_back(parDefaut.data());
        if (!entrelacement) args.push_back(entrelacer.data());
        int n = static_cast<int>(args.size());
        benchmark::Initialize(&n, args.data());
        benchmark::RunSpecifiedBenchmarks(this);
    }

    // Median CPU time of name in microseconds, or a negative value when absent.
    double cpuMicro(const std::string& nom) const {
        const auto it = medianes.find(nom);
        return it == medianes.end() ? -1.0 : it->second.cpu * 1e6;
    }
};
