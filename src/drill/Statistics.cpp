/*
 * Counts the records of the chosen pair and selection and passes the results on as signals for
 * topics, bars, status texts and the overview. A tally from the database goes into cache_, and the
 * bars and numbers are filled from there, so cache_ must be updated before setBarPanel or
 * showNumbers runs. The full refresh can run in one go or in pieces, and both end in showTally.
 * STATUSREFRESH_ALL_VIRTUAL repeats the signals from cache_ without counting.
 */
#include "Statistics.h"

#include "StatisticsTally.h"
#include "core/Settings.h"

namespace {

constexpr int kProgressMaximum = 27;
constexpr int kTopicCount = 6;

UserDirectionCounts countsOf(const StatisticsTally& t, int user, Direction direction)
{
    // One index serves both arrays: selection holds the counts within the chosen scope, pair those
    // of the whole pair.
    const size_t c = size_t(StatisticsTally::counterIndex(rightCounter(User(user), direction)));
    return {t.selection[c].rightOnce, t.selection[c].fulfilled, t.pair[c].rightOnce, t.pair[c].fulfilled};
}

// Hides the progress bar however the refresh ends.
struct ProgressEnd {
    Statistics* owner;
    ~ProgressEnd() { emit owner->progressFinished(); }
};

} // namespace

Statistics::Statistics(TSLDatabase& db, const Settings& settings, QObject* parent)
    : QObject(parent), db_(db), settings_(settings)
{
}

StatisticsScope Statistics::scope() const
{
    StatisticsScope s;
    // Assigns only the Scope base part of s; the threshold belongs to the derived type and is set
    // separately.
    static_cast<Scope&>(s) = choiceFromSettings(settings_, table_).scope;
    s.threshold = settings_.notestrght();
    return s;
}

int Statistics::activeUser() const
{
    return int(userFromWhoq(settings_.whoq()));
}

Direction Statistics::activeDirection() const
{
    return directionFromDirectionq(settings_.directionq());
}

QStringList Statistics::statusTexts() const
{
    // The letters follow the order in which showNumbers fills numbers_: total, right once and
    // fulfilled for the selection, then the same three for the pair. A selection total of 120
    // reads "120 T".
    static const char* const letters[6] = {"T", "R", "S", "T", "R", "S"};
    QStringList texts;
    for (size_t i = 0; i < numbers_.size(); ++i)
        texts << QStringLiteral("%1 %2").arg(numbers_[i]).arg(QLatin1String(letters[i]));
    return texts;
}

void Statistics::showNumbers(int user, Direction direction)
{
    const UserDirectionCounts& c = cache_.counts[size_t(user)][size_t(direction)];
    numbers_ = {cache_.totalSelection, c.rightOnceSelection, c.fulfilledSelection,
                cache_.totalPair,      c.rightOncePair,      c.fulfilledPair};
    emit numbersChanged(statusTexts());
}

// Copies from cache_ only, so the totals and this user's counts must already be there.
void Statistics::setBarPanel(int user, Direction direction)
{
    LevelBarPanelState& panel = bars_[size_t(user)][size_t(direction)];
    panel.selectionMaximum = cache_.totalSelection;
    panel.pairMaximum = cache_.totalPair;
    panel.values = cache_.counts[size_t(user)][size_t(direction)];
}

void Statistics::emitTopic(int topic)
{
    emit topicAvailabilityChanged(topic, topicAvailable(topic));
}

void Statistics::STATUSREFRESH_ALL()
{
    refreshAll(true);
}

void Statistics::recountAfterInsert()
{
    refreshAll(false);
}

void Statistics::refreshAll(bool rebuildOverview)
{
    ++fullRefreshes_;
    emit progressStarted(0, kProgressMaximum);
    // Declared after progressStarted so that its destructor emits progressFinished on every way
    // out, an exception included.
    ProgressEnd end{this};
    const StatisticsScope s = scope();
    // Without a visibility callback the panels count as visible.
    const bool counting = !panelsVisible_ || panelsVisible_();
    // With no table chosen the database isn't read, and an empty tally is shown in place of the
    // old counts.
    const StatisticsTally t = s.table.isEmpty() ? StatisticsTally{} : tallyPair(db_, s, s.threshold);
    showTally(t, counting, rebuildOverview);
}

bool Statistics::refreshAllInPieces()
{
    const StatisticsScope s = scope();
    // Each call counts one range of rows and adds it to the running tally. The number of full
    // refreshes is passed along, and refreshAll raises it each time.
    const auto step = pieced_.readPiece(db_, s, s.table, fullRefreshes_,
                                        [this](StatisticsTally& t, const StatisticsScope& in, const RowidRange& rows) {
                                            t += tallyPair(db_, in, in.threshold, rows);
                                        });
    // True asks the caller to call again for the next piece. Nothing is shown until the last piece
    // is done, so the old numbers stay up meanwhile.
    if (step != PieceStep::Done)
        return step == PieceStep::More;
    emit progressStarted(0, kProgressMaximum);
    ProgressEnd end{this};
    showTally(pieced_.takeCounts(), !panelsVisible_ || panelsVisible_(), true);
    return false;
}

// Topic counts are renewed in any case. With counting false, the totals, bars and status numbers
// keep their earlier values.
void Statistics::showTally(const StatisticsTally& t, bool counting, bool rebuildOverview)
{
    for (int topic = 0; topic < kTopicCount; ++topic) {
        cache_.topicCounts[size_t(topic)] = t.topicCount(topicFromTypeqq(topic));
        emitTopic(topic);
    }
    emit progressAdvanced(kTopicCount);

    if (counting) {
        cache_.totalSelection = t.totalSelection;
        cache_.totalPair = t.totalPair;
        for (int user = 0; user < 2; ++user) {
            for (Direction d : {Direction::LP, Direction::PL}) {
                // The counts go into cache_ first, because setBarPanel reads them from there.
                cache_.counts[size_t(user)][size_t(d)] = countsOf(t, user, d);
                setBarPanel(user, d);
            }
        }
        emit progressAdvanced(kProgressMaximum);
        emit barsChanged();
        showNumbers(activeUser(), activeDirection());
    }
    if (rebuildOverview)
        emit overviewRefreshRequested();
}

void Statistics::STATUSREFRESH_ALL_VIRTUAL()
{
    for (int topic = 0; topic < kTopicCount; ++topic)
        emitTopic(topic);
    for (int user = 0; user < 2; ++user) {
        setBarPanel(user, Direction::LP);
        setBarPanel(user, Direction::PL);
    }
    emit barsChanged();
    showNumbers(activeUser(), activeDirection());
    emit overviewRefreshRequested();
}

// Renews only the active topic, user and direction. The counts of the other user and the other
// direction stay as the last full refresh left them.
void Statistics::STATUSREFRESH_ACTIVE()
{
    ProgressEnd end{this};
    const StatisticsScope s = scope();
    const int user = activeUser();
    const Direction direction = activeDirection();
    const int topic = int(s.topic);

    const StatisticsTally t = s.table.isEmpty() ? StatisticsTally{} : tallyPair(db_, s, s.threshold);

    // Only this topic's entry is replaced, since the tally was made for the active scope.
    cache_.topicCounts[size_t(topic)] = t.topicCount(s.topic);
    emitTopic(topic);

    cache_.totalSelection = t.totalSelection;
    cache_.totalPair = t.totalPair;
    cache_.counts[size_t(user)][size_t(direction)] = countsOf(t, user, direction);
    // Comes after the cache_ assignments above, as the status texts are built from cache_ and not
    // from t.
    showNumbers(user, direction);

    // The active user's maxima follow the new totals; only the active direction's bars move.
    for (Direction d : {Direction::LP, Direction::PL}) {
        bars_[size_t(user)][size_t(d)].selectionMaximum = cache_.totalSelection;
        bars_[size_t(user)][size_t(d)].pairMaximum = cache_.totalPair;
    }
    bars_[size_t(user)][size_t(direction)].values = cache_.counts[size_t(user)][size_t(direction)];
    emit barsChanged();
    emit overviewRefreshRequested();
}
