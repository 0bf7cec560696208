#pragma once

#include <benchmark/benchmark.h>
#include <chrono>
#include <utility>

// Seconds one call of f takes.
template <class F> double secondsOf(F&& f)
{
    const auto start = std::chrono::steady_clock::now();
    std::forward<F>(f)();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// A figure beside its floor. Every iteration times our work and then the bare
// baseline back to back, so both see the same load on the machine and the ratio
// needs no other case to have run first. Our work is the iteration's time: the
// case is registered with UseManualTime().
class BareRatio {
public:
    explicit BareRatio(benchmark::State& state) : state_(state) {}
    BareRatio(const BareRatio&) = delete;
    BareRatio& operator=(const BareRatio&) = delete;
    ~BareRatio()
    {
        if (ours_ <= 0 || bare_ <= 0 || state_.error_occurred())
            return;
        state_.counters["bare_ms"] = 1000.0 * bareSeconds();
        state_.counters["ratio_to_bare"] = oursSeconds() / bareSeconds();
    }

    // Our work's mean time so far.
    double oursSeconds() const { return ourRuns_ > 0 ? ours_ / double(ourRuns_) : 0.0; }
    double bareSeconds() const { return bareRuns_ > 0 ? bare_ / double(bareRuns_) : 0.0; }

    template <class F> void ours(F&& f)
    {
        const double s = secondsOf(std::forward<F>(f));
        state_.SetIterationTime(s);
        ours_ += s;
        ++ourRuns_;
    }
    template <class F> void bare(F&& f)
    {
        bare_ += secondsOf(std::forward<F>(f));
        ++bareRuns_;
    }

private:
    benchmark::State& state_;
    double ours_ = 0, bare_ = 0;
    long ourRuns_ = 0, bareRuns_ = 0;
};
