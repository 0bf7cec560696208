#pragma once

#include "core/PairSwitch.h"
#include "localisation/ProgramLanguage.h"

#include <QList>
#include <QString>
#include <functional>

class QObject;
class Settings;
class TSLDatabase;
class TSLError;

// What the loading routine read, for the window to show.
struct LoadingResult {
    bool opened = false; // the database is open
    // Opened in this run on a file that cannot be written; the learner is told once.
    bool openedReadOnly = false;
    bool languageRead = false;
    LanguageSettings languages;
    bool languageApplied = false;
    QList<PairListEntry> pairs;
    PairLoad active;       // position -1 when there is no pair
    bool complete = false; // every step ran; false when a statement failed
};

// The data side of the main window's loading routine, run at start-up and on
// every reload: open the database, read and apply the program language, read
// the pair list and the settings row, find the active pair and its lessons
// (unless lessonsLater: then the window counts them once it is shown).
// Nothing here writes to the settings row. A storage error is reported through
// onError and ends the routine at that step; a language that cannot be applied
// is reported and the routine goes on with the texts the window has. A missing
// database is reported and not created; a damaged one (or one without tables)
// is reported once and closed again, so that nothing else runs into it.
class LoadingRoutine {
public:
    LoadingRoutine(TSLDatabase& db, Settings& settings, ProgramLanguage& language)
        : db_(db), settings_(settings), language_(language)
    {
    }

    std::function<void(const QString&)> onError;
    // The active pair's lessons are left uncounted (PairLoad::lessons 0).
    bool lessonsLater = false;

    // textRoot receives the texts of the language (the main window).
    LoadingResult run(QObject* textRoot);
    // The lessons run left for later, one piece of the pair per call (pieces
    // keeps the reading between the calls), counted into load once the last
    // piece is read. A failure is reported as run reports it. False when the
    // file turned out damaged and was closed.
    bool countLessonsLater(PairLoad& load, LessonCountInPieces& pieces);

    // The language applied at start-up: the stored one; a number outside 1..27 is
    // still tried (and fails as a missing reslist row does).
    static int menuLanguage(int stored) { return stored >= 1 && stored <= 27 ? stored : 1; }

private:
    void report(const QString& message) const;
    bool open(LoadingResult& r);
    // Reports the failure; a damaged file closes the connection. True when the
    // routine must stop because the file is damaged.
    bool reportFailure(const TSLError& e);
    QString shownPath() const;

    TSLDatabase& db_;
    Settings& settings_;
    ProgramLanguage& language_;
};
