#pragma once

#include "StatisticsTally.h"
#include "core/Selection.h"
#include "storage/TablePieces.h"

#include <QObject>
#include <QStringList>
#include <array>
#include <functional>

class Settings;
class TSLDatabase;

// The record scope the learner chose, with the right answers that fulfil a
// record (notestrght), as the statistics read them at the moment of a refresh.
struct StatisticsScope : Scope {
    int threshold = 5;
    bool operator==(const StatisticsScope&) const = default;
};

// Right once and fulfilled, in the chosen selection and in the whole pair,
// for one user and one direction.
struct UserDirectionCounts {
    int rightOnceSelection = 0;
    int fulfilledSelection = 0;
    int rightOncePair = 0;
    int fulfilledPair = 0;
    bool operator==(const UserDirectionCounts&) const = default;
};

// The numbers kept between refreshes.
struct StatisticsCache {
    int totalSelection = 0;
    int totalPair = 0;
    std::array<std::array<UserDirectionCounts, 2>, 2> counts{}; // [user][direction]
    std::array<int, 6> topicCounts{};                           // by topic choice 0..5, within the lesson choice
    bool operator==(const StatisticsCache&) const = default;
};

// What one panel of four level bars shows: bars 1 and 2 against the selection
// total, bars 3 and 4 against the pair total.
struct LevelBarPanelState {
    int selectionMaximum = 0;
    int pairMaximum = 0;
    UserDirectionCounts values;
};

// The statistics of the drill: counts per user and direction, the topics that
// have records, and what the bars, number fields and status panels show.
// The three refreshes read the learner's choices from the settings when they run.
class Statistics : public QObject {
    Q_OBJECT
public:
    Statistics(TSLDatabase& db, const Settings& settings, QObject* parent = nullptr);

    // The active pair's vocabulary table; empty when no pair is active.
    void setTable(const QString& table) { table_ = table; }
    const QString& table() const { return table_; }

    // Whether the "Stav" or "Statistika" panel is visible at the moment of a full
    // refresh; the counts are only computed then. Visible when not set.
    void setPanelsVisible(std::function<bool()> visible) { panelsVisible_ = std::move(visible); }
    // How many rows a piece of refreshAllInPieces holds at most.
    void setRowsPerPiece(qint64 rows) { pieced_.setRowsPerPiece(rows); }

    const StatisticsCache& cache() const { return cache_; }
    bool topicAvailable(int topic) const { return topic >= 0 && topic < 6 && cache_.topicCounts[size_t(topic)] > 0; }
    const LevelBarPanelState& bars(int user, Direction direction) const
    {
        return bars_[size_t(user & 1)][size_t(direction)];
    }
    // The number fields A1, A2, A3, B1, B2, B3: totals, right once and fulfilled,
    // in the selection and in the pair, of the active user and direction.
    const std::array<int, 6>& numbers() const { return numbers_; }
    // Status-bar panels 8 to 13: each number, a blank and "T", "R" or "S".
    QStringList statusTexts() const;

    // The scope of the current settings.
    StatisticsScope scope() const;

public slots:
    // Recounts the topics and, when a statistics panel is visible, all sixteen counts.
    void STATUSREFRESH_ALL();
    // STATUSREFRESH_ALL reading one piece of the pair per call, for the start-up
    // fill-in; true while more remains. A full refresh meanwhile leaves nothing to
    // do; a change of the choices or of the data starts the reading over, so the
    // numbers shown at the end are those of the pair as it is then.
    bool refreshAllInPieces();
    // The same counts after a record was added in write mode; the grid, already
    // rebuilt by the insert, is left as it is, with the editor in it.
    void recountAfterInsert();
    // Shows the cached numbers for the now active user and direction; no query.
    void STATUSREFRESH_ALL_VIRTUAL();
    // After a verdict: the checked topic and the active user's and direction's counts.
    void STATUSREFRESH_ACTIVE();

signals:
    // The small progress bar of a full refresh.
    void progressStarted(int minimum, int maximum);
    void progressAdvanced(int value);
    void progressFinished();
    // A topic radio and its menu mirror are enabled only when the topic has records.
    void topicAvailabilityChanged(int topic, bool available);
    // bars() changed.
    void barsChanged();
    // numbers() and statusTexts() changed.
    void numbersChanged(const QStringList& statusTexts);
    void overviewRefreshRequested();

private:
    void refreshAll(bool rebuildOverview);
    void showTally(const StatisticsTally& t, bool counting, bool rebuildOverview);
    int activeUser() const;
    Direction activeDirection() const;
    void showNumbers(int user, Direction direction);
    void setBarPanel(int user, Direction direction);
    void emitTopic(int topic);

    TSLDatabase& db_;
    const Settings& settings_;
    QString table_;
    std::function<bool()> panelsVisible_;
    StatisticsCache cache_;
    std::array<std::array<LevelBarPanelState, 2>, 2> bars_{};
    std::array<int, 6> numbers_{};
    quint64 fullRefreshes_ = 0;
    PiecedCount<StatisticsScope, StatisticsTally> pieced_;
};
