/*
 * Sets one answer counter column to zero for the records in the current scope, behind a question,
 * a password and a second question. Control runs from start() to unlock() to reset(), and state_
 * decides which of them may act: each returns early in any other state. A reset leaves the state
 * Unlocked, so several can follow until lock() is called.
 */
#include "CounterReset.h"

#include "core/ActivePair.h"
#include "core/Selection.h"
#include "core/Settings.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"

CounterReset::CounterReset(TSLDatabase& db, Settings& settings, const ActivePair& pair, ResetPassword password,
                           RecordsDialogs dialogs, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), pair_(pair), password_(std::move(password)),
      dialogs_(std::move(dialogs))
{
}

void CounterReset::setState(State s)
{
    state_ = s;
    // Typed text lives only while the password is asked for: a match, a refusal and lock() all
    // drop it here.
    if (s != State::AskingPassword)
        typed_.clear();
    emit stateChanged(s);
}

bool CounterReset::available() const
{
    return !db_.ReadOnly();
}

void CounterReset::start()
{
    if (state_ != State::Locked || !available())
        return;
    if (!dialogs_.confirm(dialogs_.text(QStringLiteral("x_Null"))))
        return;
    // setTyped() works in any state and setState() keeps the text on this transition, so text from
    // before is cleared here.
    typed_.clear();
    setState(State::AskingPassword);
    emit focusPasswordField();
}

bool CounterReset::unlock()
{
    if (state_ != State::AskingPassword)
        return false;
    if (password_.matches(typed_)) {
        setState(State::Unlocked);
        return true;
    }
    // Confirming means another try: the state stays AskingPassword and the typed text is kept.
    if (dialogs_.confirm(dialogs_.text(QStringLiteral("x_Pswerr")))) {
        emit focusPasswordField();
        return false;
    }
    setState(State::Locked);
    return false;
}

void CounterReset::lock()
{
    setState(State::Locked);
}

QString CounterReset::confirmationText(bool right) const
{
    const Scope s = choiceFromSettings(settings_, pair_.table).scope;
    const QString user = userCaption ? userCaption() : QString();
    const QString direction = directionCaption ? directionCaption() : QString();
    const QString kind = dialogs_.text(right ? QStringLiteral("x_Rights") : QStringLiteral("x_Bads"));
    const QString lessons = s.selectedLessons
                                ? dialogs_.text(QStringLiteral("x_L")) + QLatin1Char(' ') + QString::number(s.lesson)
                                : dialogs_.text(QStringLiteral("x_AllLessons"));
    // Indexed by the topic's numeric value without a range check, so order and length must follow
    // that enumeration.
    static const char* const topics[] = {"x_ALLT", "x_Wordsx", "x_FRA", "x_GRA", "x_EXC", "x_AT"};
    const QString topic = dialogs_.text(QLatin1String(topics[int(s.topic)]));
    const QString sep = QStringLiteral(", ");
    return dialogs_.text(QStringLiteral("x_FNCC")) + QLatin1Char(' ') + QLatin1Char('"') + user + QLatin1Char('"') +
           sep + direction + sep + kind + sep + lessons + sep + topic + QStringLiteral(". ") +
           dialogs_.text(QStringLiteral("x_REALLY"));
}

bool CounterReset::reset(bool right)
{
    if (state_ != State::Unlocked || pair_.table.isEmpty())
        return false;
    if (!dialogs_.confirm(confirmationText(right)))
        return false;
    const Choice s = choiceFromSettings(settings_, pair_.table);
    const QString column = right ? rightCounter(s.user, s.direction) : wrongCounter(s.user, s.direction);
    const SqlClause where = scopeCondition(s.scope);
    // The scope's values travel as parameters; only the quoted table name, the column and the
    // condition's text are joined in.
    db_.ExecSQL(QStringLiteral("UPDATE ") + SLIdentifier::quoted(pair_.table) + QStringLiteral(" SET ") + column +
                    QStringLiteral("=0 WHERE ") + where.text,
                where.params);
    db_.Commit();
    // Emitted after the commit, so a listener that reads the counters again finds the zeros.
    emit statusRefreshAll();
    return true;
}
