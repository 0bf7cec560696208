#pragma once

#include <array>

// The learner's verdict as the scheduler grades it.
enum class Grade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

// What the scheduler knows of one record's memory for one user and direction:
// stability (days until the chance of recall falls to 90 %) and difficulty (1..10).
struct MemoryState {
    double stability = 0;
    double difficulty = 0;
};

// The memory model of the review schedule (FSRS-5: its published formulas and
// default parameters w0..w18). Pure functions; days are whole local days.
class FsrsModel {
public:
    using Weights = std::array<double, 19>;
    static const Weights& defaultWeights();

    static constexpr double kDecay = -0.5;
    static constexpr double kFactor = 19.0 / 81.0;
    static constexpr double kDesiredRetention = 0.9;
    static constexpr int kMaxIntervalDays = 36500;

    explicit FsrsModel(const Weights& weights = defaultWeights()) : w_(weights) {}

    // The chance of recall t days after a review with stability s.
    static double retrievability(double elapsedDays, double stability);
    // Whole days until the chance of recall falls to the desired retention, 1 at least.
    static int intervalDays(double stability, double retention = kDesiredRetention);

    // The memory after the first verdict on a record.
    MemoryState first(Grade grade) const;
    // The memory after a later verdict given elapsedDays whole days after the
    // previous one; 0 (the same day) takes the short-term stability.
    MemoryState next(const MemoryState& memory, int elapsedDays, Grade grade) const;

    double initialDifficulty(Grade grade) const;

private:
    double nextDifficulty(double difficulty, Grade grade) const;
    double recallStability(const MemoryState& m, double r, Grade grade) const;
    double forgetStability(const MemoryState& m, double r) const;
    double shortTermStability(double stability, Grade grade) const;

    Weights w_;
};
