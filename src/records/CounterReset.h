#pragma once

#include "RecordsDialogs.h"
#include "ResetPassword.h"

#include <QObject>
#include <functional>

class Settings;
class TSLDatabase;
struct ActivePair;

// Setting the answer counters of the selected records back to zero, behind a
// confirmation and a password. The state is not stored: every start is locked.
class CounterReset : public QObject {
    Q_OBJECT
public:
    enum class State { Locked, AskingPassword, Unlocked };

    CounterReset(TSLDatabase& db, Settings& settings, const ActivePair& pair, ResetPassword password,
                 RecordsDialogs dialogs, QObject* parent = nullptr);

    State state() const { return state_; }
    // False on a database that cannot be written: the counters cannot change.
    bool available() const;
    const QString& typed() const { return typed_; }

    // The captions the question names: the chosen user option and direction menu entry.
    std::function<QString()> userCaption;
    std::function<QString()> directionCaption;

    // The question asked before a reset, from its parts.
    QString confirmationText(bool right) const;

public slots:
    void start();
    void setTyped(const QString& text) { typed_ = text; }
    // Compares the typed text; false when it did not match.
    bool unlock();
    void lock();
    bool resetRight() { return reset(true); }
    bool resetWrong() { return reset(false); }

signals:
    void stateChanged(CounterReset::State state);
    void focusPasswordField();
    // The full status refresh, which also rebuilds the grid.
    void statusRefreshAll();

private:
    bool reset(bool right);
    void setState(State s);

    TSLDatabase& db_;
    Settings& settings_;
    const ActivePair& pair_;
    ResetPassword password_;
    RecordsDialogs dialogs_;
    State state_ = State::Locked;
    QString typed_;
};
