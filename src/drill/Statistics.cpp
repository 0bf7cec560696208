#include "Statistics.h"

#include "StatisticsCounts.h"
#include "core/Settings.h"

namespace {

constexpr int kProgressMaximum = 27;
constexpr int kTopicCount = 6;

QString topicTerm(int topic)
{
    return QStringLiteral("T%1").arg(topic);
}

QString countTerm(const char* kind, int user, Direction direction)
{
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(kind)).arg(user).arg(int(direction));
}

// What a refresh needs counted: the topics within the lesson choice, and the
// totals with the right-once and fulfilled counts of some users and directions.
struct CountRequest {
    QList<int> topics;
    QList<std::pair<int, Direction>> userDirections;
    bool totals = false;
};

// Counts by scans of the pair (Typeq<>999), of the chosen lesson, or of the chosen
// topic over all lessons; a selection of all lessons and topics is the pair itself.
QHash<QString, int> countScope(TSLDatabase& db, const StatisticsScope& s, const CountRequest& request)
{
    const bool counting = request.totals || !request.userDirections.isEmpty();
    const int typeq = recordTypeq(s.topic);
    const bool selectionIsPair = !s.selectedLessons && typeq < 0;

    StatisticsCountScan pair(wholePairCondition());
    StatisticsCountScan lesson({QStringLiteral("Lesson=?"), {s.lesson}});
    StatisticsCountScan topic(scopeCondition(s));

    if (counting) {
        pair.addTotal(QStringLiteral("TP"));
        for (const auto& [user, d] : request.userDirections)
            pair.addCounter(countTerm("RP", user, d), countTerm("FP", user, d), rightCounter(User(user), d),
                            s.threshold);
    }
    StatisticsCountScan& topicsIn = s.selectedLessons ? lesson : pair;
    for (int t : request.topics) {
        const int code = recordTypeq(topicFromTypeqq(t));
        if (code < 0)
            topicsIn.addTotal(topicTerm(t));
        else
            topicsIn.addCount(topicTerm(t), {QStringLiteral("Typeq=?"), {code}});
    }
    if (counting && !selectionIsPair) {
        StatisticsCountScan& selection = s.selectedLessons ? lesson : topic;
        const SqlClause within =
            s.selectedLessons && typeq >= 0 ? SqlClause{QStringLiteral("Typeq=?"), {typeq}} : SqlClause{};
        if (within.text.isEmpty())
            selection.addTotal(QStringLiteral("TS"));
        else
            selection.addCount(QStringLiteral("TS"), within);
        for (const auto& [user, d] : request.userDirections)
            selection.addCounter(countTerm("RS", user, d), countTerm("FS", user, d), rightCounter(User(user), d),
                                 s.threshold, within);
    }

    QHash<QString, int> counts;
    for (const StatisticsCountScan* scan : {&pair, &lesson, &topic})
        counts.insert(scan->run(db, s.table));
    if (counting && selectionIsPair) {
        counts.insert(QStringLiteral("TS"), counts.value(QStringLiteral("TP")));
        for (const auto& [user, d] : request.userDirections) {
            counts.insert(countTerm("RS", user, d), counts.value(countTerm("RP", user, d)));
            counts.insert(countTerm("FS", user, d), counts.value(countTerm("FP", user, d)));
        }
    }
    return counts;
}

UserDirectionCounts takeUserDirection(const QHash<QString, int>& counts, int user, Direction direction)
{
    return {counts.value(countTerm("RS", user, direction)), counts.value(countTerm("FS", user, direction)),
            counts.value(countTerm("RP", user, direction)), counts.value(countTerm("FP", user, direction))};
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
    emit progressStarted(0, kProgressMaximum);
    ProgressEnd end{this};
    const StatisticsScope s = scope();
    const bool counting = !panelsVisible_ || panelsVisible_();

    QHash<QString, int> counts;
    if (!s.table.isEmpty()) {
        CountRequest request;
        request.topics = {0, 1, 2, 3, 4, 5};
        if (counting) {
            request.totals = true;
            request.userDirections = {{0, Direction::LP}, {0, Direction::PL}, {1, Direction::LP}, {1, Direction::PL}};
        }
        counts = countScope(db_, s, request);
    }

    for (int topic = 0; topic < kTopicCount; ++topic) {
        cache_.topicCounts[size_t(topic)] = counts.value(topicTerm(topic));
        emitTopic(topic);
    }
    emit progressAdvanced(kTopicCount);

    if (counting) {
        cache_.totalSelection = counts.value(QStringLiteral("TS"));
        cache_.totalPair = counts.value(QStringLiteral("TP"));
        for (int user = 0; user < 2; ++user) {
            for (Direction d : {Direction::LP, Direction::PL}) {
                cache_.counts[size_t(user)][size_t(d)] = takeUserDirection(counts, user, d);
                setBarPanel(user, d);
            }
        }
        emit progressAdvanced(kProgressMaximum);
        emit barsChanged();
        showNumbers(activeUser(), activeDirection());
    }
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

void Statistics::STATUSREFRESH_ACTIVE()
{
    ProgressEnd end{this};
    const StatisticsScope s = scope();
    const int user = activeUser();
    const Direction direction = activeDirection();
    const int topic = int(s.topic);

    QHash<QString, int> counts;
    if (!s.table.isEmpty())
        counts = countScope(db_, s, {{topic}, {{user, direction}}, true});

    cache_.topicCounts[size_t(topic)] = counts.value(topicTerm(topic));
    emitTopic(topic);

    cache_.totalSelection = counts.value(QStringLiteral("TS"));
    cache_.totalPair = counts.value(QStringLiteral("TP"));
    cache_.counts[size_t(user)][size_t(direction)] = takeUserDirection(counts, user, direction);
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
