// Paired measurement: a subject and its floor, timed alternately round by round in one process.
//
// Machine noise (other processes, frequency changes) hits both sides of a round alike, so the median of
// the per-round ratios is far steadier than a ratio of two separately measured medians. Run pinned:
//     taskset -c 2,3 build/bench/worbel_bench --benchmark_filter=Step
// Each benchmark reports subject and floor medians per repetition (`subject_us`, `floor_us`) and the
// median ratio (`ratio`) as counters.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace Bench {

struct PairedResult {
    double subjectSeconds = 0;  // median per repetition
    double floorSeconds = 0;
    double ratio = 0;  // median of subject / floor per round
};

inline double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n == 0 ? 0.0 : n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
}

template <class F>
double TimeRepetitions(F& f, int repetitions) {
    const auto t0 = std::chrono::steady_clock::now();
    for (int i = 0; i < repetitions; ++i) f();
    const auto t1 = std::chrono::steady_clock::now();
    return std::chrono::duration<double>(t1 - t0).count() / repetitions;
}

// `rounds` rounds of `repetitions` calls of each side; the order within a round alternates too.
template <class Subject, class Floor>
PairedResult RunPaired(int rounds, int repetitions, Subject&& subject, Floor&& floor) {
    subject();  // warm caches and lazy set-up on both sides
    floor();
    std::vector<double> s, f, r;
    for (int round = 0; round < rounds; ++round) {
        double ts, tf;
        if (round % 2 == 0) {
            ts = TimeRepetitions(subject, repetitions);
            tf = TimeRepetitions(floor, repetitions);
        } else {
            tf = TimeRepetitions(floor, repetitions);
            ts = TimeRepetitions(subject, repetitions);
        }
        s.push_back(ts);
        f.push_back(tf);
        r.push_back(ts / tf);
    }
    return {Median(s), Median(f), Median(r)};
}

inline void Report(benchmark::State& state, const PairedResult& p, double scale = 1e6) {
    state.counters["subject_us"] = p.subjectSeconds * scale;
    state.counters["floor_us"] = p.floorSeconds * scale;
    state.counters["ratio"] = p.ratio;
}

}  // namespace Bench
