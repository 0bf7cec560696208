#pragma once

#include "TextSlots.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QObject;
class TSLDatabase;

// One row of reslist: language number (1..27 in stored order), its text table,
// and whether it is offered in the "Program Language" menu.
struct ProgramLanguageEntry {
    int number = 0;
    QString table;
    bool offered = false;
};

// What LANGSET reads: the current language number and the 27 languages.
struct LanguageSettings {
    int current = 1;
    QList<ProgramLanguageEntry> languages;
    bool offered(int number) const;
};

// Reads resstat and reslist; throws TSLError when a statement fails.
LanguageSettings LANGSET(TSLDatabase& db);

// The text table reslist names for a language; throws TSLError when the
// statement fails or no row names a usable table.
QString textTableOf(TSLDatabase& db, int number);

// The rows of the given window numbers, ordered by window number then Id, decoded.
QStringList windowTextRows(TSLDatabase& db, const QString& table, const QList<int>& lessons);

// Positional assignment: slot n takes as many rows as its built-in text has
// lines, joined with CR LF. Slots past the last row keep their built-in text.
// The result maps each slot key to its text.
QHash<QString, QString> assignSlots(const WindowSlotList& window, const QStringList& rows);

// Puts each text into the property its key names on the objects under root:
// "name" the caption (menu title, action, button, label, group box, dock, page or
// flip panel title), "name.hint" the tool tip, "name.on"/"name.off" the sides of a
// rocker switch, "name.placeholder" an edit line's placeholder text,
// "name.header<N>" a table's column heading, "name.item<N>" an entry
// of a fixed list (negative N from the end). Keys naming no object are skipped.
void applySlotTexts(QObject* root, const QHash<QString, QString>& texts);

// Writes the current language number ("UPDATE resstat SET langstat=") and commits;
// nothing on a database that can only be read.
void storeLanguage(TSLDatabase& db, int number);

// Toggles whether a language is offered ("UPDATE reslist SET hide_m=... WHERE langstat=") and commits.
void setLanguageOffered(TSLDatabase& db, int number, bool offered);

// The program language of the main window: the current number and text table,
// and the texts last applied, which dialogs and messages read.
class ProgramLanguage {
public:
    explicit ProgramLanguage(TSLDatabase& db) : db_(db) {}

    int number() const { return number_; }
    const QString& table() const { return table_; }
    // The text of a slot as last applied (the built-in text before that).
    QString text(const QString& key) const;

    // APPLNGCHNG: reads the language's table and the main window's rows, applies
    // them to root, stores the number. On a storage error nothing is applied or
    // stored and the error propagates.
    void APPLNGCHNG(int number, QObject* root);

    // Called with the number after each language applied, at start-up and later.
    void setAppliedHandler(std::function<void(int)> handler) { applied_ = std::move(handler); }

    // APPLNGCHNG_D: the current table's rows of one dialog window, applied to it.
    void APPLNGCHNG_D(const WindowSlotList& dialog, int lesson, QObject* root) const;

private:
    TSLDatabase& db_;
    int number_ = 0;
    QString table_;
    QHash<QString, QString> texts_;
    std::function<void(int)> applied_;
};

// The built-in texts of a window's slots by key.
QHash<QString, QString> builtInTexts(const WindowSlotList& window);
