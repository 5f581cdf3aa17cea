// A main for benchmarks that are read as ratios: each measured benchmark against a yardstick that
// runs in the same process, with the repetitions of both interleaved, so that the machine's load
// at the time weighs on both alike. After the usual table it prints, for every pair, the CPU time
// per iteration (min and median over the repetitions) of each side and their ratios.
//   <bench> [Google Benchmark flags]; defaults: 5 repetitions, interleaved.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace ratio {

struct Pair {
    const char* label;
    const char* measured; // benchmark names as the table shows them, without repetition suffixes
    const char* yardstick;
};

namespace detail {

class Collector : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, std::vector<double>> seconds; // CPU s per iteration, one per repetition
    std::map<std::string, std::map<std::string, double>> counters;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred || r.iterations <= 0)
                continue;
            std::string name = r.run_name.function_name;
            if (!r.run_name.args.empty())
                name += "/" + r.run_name.args;
            seconds[name].push_back(r.cpu_accumulated_time / static_cast<double>(r.iterations));
            for (const auto& [key, counter] : r.counters)
                counters[name][key] = counter.value;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

inline double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const std::size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// Seconds in the unit that reads best at that size.
inline std::string readable(double s) {
    char out[32];
    if (s >= 1e-3)
        std::snprintf(out, sizeof out, "%.3f ms", s * 1e3);
    else
        std::snprintf(out, sizeof out, "%.2f us", s * 1e6);
    return out;
}

inline bool given(int argc, char** argv, const char* flag) {
    for (int i = 1; i < argc; ++i)
        if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
            return true;
    return false;
}

} // namespace detail

inline int runAndReport(int argc, char** argv, const std::vector<Pair>& pairs) {
    std::vector<char*> args(argv, argv + argc);
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!detail::given(argc, argv, "--benchmark_repetitions"))
        args.insert(args.begin() + 1, repetitions);
    if (!detail::given(argc, argv, "--benchmark_enable_random_interleaving"))
        args.insert(args.begin() + 1, interleave);
    int n = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data()))
        return 1;
    detail::Collector collector;
    benchmark::RunSpecifiedBenchmarks(&collector);
    benchmark::Shutdown();

    std::printf("\nRatios (CPU time per iteration; min and median over the repetitions):\n");
    int missing = 0;
    for (const Pair& p : pairs) {
        const auto m = collector.seconds.find(p.measured);
        const auto y = collector.seconds.find(p.yardstick);
        if (m == collector.seconds.end() || y == collector.seconds.end()) {
            std::printf("%s: not run (filtered out or failed)\n", p.label);
            ++missing;
            continue;
        }
        const auto mMin = std::min_element(m->second.begin(), m->second.end());
        const auto yMin = std::min_element(y->second.begin(), y->second.end());
        const double mMedian = detail::median(m->second), yMedian = detail::median(y->second);
        std::printf("%s\n", p.label);
        std::printf("  measured   %-40s min %12s  median %12s\n", p.measured,
                    detail::readable(*mMin).c_str(), detail::readable(mMedian).c_str());
        std::printf("  yardstick  %-40s min %12s  median %12s\n", p.yardstick,
                    detail::readable(*yMin).c_str(), detail::readable(yMedian).c_str());
        for (const char* name : {p.measured, p.yardstick})
            for (const auto& [key, value] : collector.counters[name])
                std::printf("  %s: %s = %.6g\n", name, key.c_str(), value);
        std::printf("  ratio = %.2f (min over min), %.2f (median over median)\n", *mMin / *yMin,
                    mMedian / yMedian);
    }
    return missing == 0 ? 0 : 2;
}

} // namespace ratio
