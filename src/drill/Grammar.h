#pragma once

#include <QByteArray>
#include <QString>
#include <array>

class TSLDatabase;

// The record fields the grammar panel reads, as stored.
struct GrammarRecord {
    int wordtyp = 0;
    QByteArray baseq, basew, q1, q2, q3, q4, q5, L2;
};

// One row of the grammar table: label, full form, the column that stays empty,
// split form (stem, hyphen, ending).
struct GrammarRow {
    QString label, full, empty, split;
    bool operator==(const GrammarRow&) const = default;
};

// What a verdict shows: the sixteen rows of the table and, for a pair with the
// supplement display, the two supplement lines.
struct GrammarDisplay {
    std::array<GrammarRow, 16> rows{};
    bool supplement = false; // fgP1/fgP2 below are meant for the supplement display
    QString fgP1, fgP2;
};

// The grammar languages that act here (lnglist.bsgrmm).
constexpr int kGrammarSupplement = 1;
constexpr int kGrammarFinnish = 7;

// Builds the display of a record for the pair's grammar language. Stored texts
// are decoded for display after they are joined.
GrammarDisplay grammq(const GrammarRecord& record, int bsgrmm);

// Reads the record's grammar fields; an unknown id gives an empty record (wordtyp 0).
// Throws TSLError when the statement fails.
GrammarRecord readGrammarRecord(TSLDatabase& db, const QString& table, int id);

#include <QObject>

// The main window's grammar refresh: after a verdict it reads the current record
// and hands the display to the grammar table and the supplement box.
class GrammarPanelLogic : public QObject {
    Q_OBJECT
public:
    explicit GrammarPanelLogic(TSLDatabase& db, QObject* parent = nullptr) : QObject(parent), db_(db) {}

    // The active pair's table and its grammar language (set at the pair switch).
    void setPair(const QString& table, int bsgrmm)
    {
        table_ = table;
        bsgrmm_ = bsgrmm;
    }
    int grammarLanguage() const { return bsgrmm_; }

public slots:
    // After a verdict on the record `id`; throws TSLError when the read fails.
    void grammq(int id);
    // At the next question and at Stop.
    void null_captions() { emit cleared(); }

signals:
    void shown(const GrammarDisplay& display);
    void cleared();

private:
    TSLDatabase& db_;
    QString table_;
    int bsgrmm_ = 0;
};
