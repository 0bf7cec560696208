/*
 * Computes how well a record is remembered and when to ask it again. A first grade gives a
 * starting stability and difficulty; next then updates both from the days elapsed and the new
 * grade, and intervalDays turns stability into a waiting time.
 */
#include "Fsrs.h"

#include <algorithm>
#include <cmath>

namespace {

// Stability is a divisor in retrievability, so it must stay above zero.
constexpr double kMinStability = 0.01;

double clampDifficulty(double d)
{
    return std::clamp(d, 1.0, 10.0);
}

int g(Grade grade)
{
    return int(grade);
}

} // namespace

const FsrsModel::Weights& FsrsModel::defaultWeights()
{
    static const Weights w = {0.40255, 1.18385, 3.173, 15.69105, 7.1949, 0.5345, 1.4604, 0.0046,  1.54575, 0.1192,
                              1.01925, 1.9395,  0.11,  0.29605,  2.2698, 0.2315, 2.9898, 0.51655, 0.6621};
    return w;
}

// Gives exactly 1 at zero elapsed days.
double FsrsModel::retrievability(double elapsedDays, double stability)
{
    return std::pow(1.0 + kFactor * elapsedDays / stability, kDecay);
}

int FsrsModel::intervalDays(double stability, double retention)
{
    const double days = stability / kFactor * (std::pow(retention, 1.0 / kDecay) - 1.0);
    return std::clamp(int(std::lround(days)), 1, kMaxIntervalDays);
}

double FsrsModel::initialDifficulty(Grade grade) const
{
    return clampDifficulty(w_[4] - std::exp(w_[5] * (g(grade) - 1)) + 1.0);
}

// The grade's number less one picks the weight, so grades must count from 1.
MemoryState FsrsModel::first(Grade grade) const
{
    return {std::max(w_[size_t(g(grade) - 1)], kMinStability), initialDifficulty(grade)};
}

double FsrsModel::nextDifficulty(double d, Grade grade) const
{
    // The step shrinks as the difficulty nears 10, and every review pulls a little
    // towards the difficulty of a first "easy".
    const double step = -w_[6] * (g(grade) - 3);
    const double damped = d + step * (10.0 - d) / 9.0;
    return clampDifficulty(w_[7] * initialDifficulty(Grade::Easy) + (1.0 - w_[7]) * damped);
}

// At r = 1 the inner term is 0 and the stability stays as it was.
double FsrsModel::recallStability(const MemoryState& m, double r, Grade grade) const
{
    const double hardPenalty = grade == Grade::Hard ? w_[15] : 1.0;
    const double easyBonus = grade == Grade::Easy ? w_[16] : 1.0;
    return m.stability * (std::exp(w_[8]) * (11.0 - m.difficulty) * std::pow(m.stability, -w_[9]) *
                              (std::exp(w_[10] * (1.0 - r)) - 1.0) * hardPenalty * easyBonus +
                          1.0);
}

double FsrsModel::forgetStability(const MemoryState& m, double r) const
{
    const double s = w_[11] * std::pow(m.difficulty, -w_[12]) * (std::pow(m.stability + 1.0, w_[13]) - 1.0) *
                     std::exp(w_[14] * (1.0 - r));
    // A lapse never leaves the memory more stable than a same-day "again" would.
    return std::min(s, m.stability / std::exp(w_[17] * w_[18]));
}

// With the default weights, grade number 3 multiplies by about 1.41 and number 1 by about 0.50.
double FsrsModel::shortTermStability(double stability, Grade grade) const
{
    return stability * std::exp(w_[17] * (g(grade) - 3 + w_[18]));
}

MemoryState FsrsModel::next(const MemoryState& m, int elapsedDays, Grade grade) const
{
    double s = 0;
    // A repeat on the same day skips the forgetting curve.
    if (elapsedDays <= 0) {
        s = shortTermStability(m.stability, grade);
    } else {
        const double r = retrievability(elapsedDays, m.stability);
        s = grade == Grade::Again ? forgetStability(m, r) : recallStability(m, r, grade);
    }
    return {std::max(s, kMinStability), nextDifficulty(m.difficulty, grade)};
}
