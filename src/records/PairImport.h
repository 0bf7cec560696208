#pragma once

#include "ImportField.h"
#include "ImportSource.h"
#include "core/ActivePair.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

class TSLDatabase;

// What becomes of a record whose L1 text the pair holds already.
enum class DuplicatePolicy { Skip, UpdateL2, Add };

// Which column of the source fills which field, and what rows without a value get.
struct ImportMapping {
    // The source column of each field (ImportField order), -1 for none.
    std::array<int, ImportFieldCount> columns;
    int defaultLesson = 1;
    int defaultTopic = 1;
    DuplicatePolicy duplicates = DuplicatePolicy::Skip;

    ImportMapping() { columns.fill(-1); }
    int& column(ImportField f) { return columns[size_t(ImportFields::index(f))]; }
    int column(ImportField f) const { return columns[size_t(ImportFields::index(f))]; }

    // What the source suggests: the export's columns as the grid shows them in
    // the given direction, KVTML's first two languages and its lessons, the
    // headings of a header row, or else the first two columns as L1 and L2.
    static ImportMapping suggested(const ImportSource& source, Direction direction);
};

enum class RejectReason { BrokenQuote, Empty, TooLong, OutOfRange };

// A line of the file that gives no record, and why.
struct Rejection {
    int line = 0;
    RejectReason reason = RejectReason::Empty;
    ImportField field = ImportField::L1;
    int limit = 0; // TooLong: the column's size in bytes

    bool operator==(const Rejection&) const = default;
};

// A row as the pair will store it, shown the way the overview grid shows it.
struct ImportPreviewRow {
    int line = 0;
    std::array<QString, ImportTextFieldCount> texts;
    int lesson = 0;
    int topic = 0;
    std::optional<Rejection> rejection;
    // Its L1 text is in the pair already.
    bool duplicate = false;
};

struct ImportSummary {
    int added = 0;
    int updated = 0;
    // Duplicates left out and rejected lines.
    int skipped = 0;
    QList<Rejection> rejected;
    // Cancelled: everything was rolled back, the pair is as it was.
    bool cancelled = false;
    // The pair is read-only: nothing was tried.
    bool refused = false;
};

// Imports the records of a source into a pair's table. A text is stored by its
// side's Unicode flag as the record editor stores it, and a new record takes
// the columns the editor fills (the supplements q1..q5 besides); everything
// else keeps its default, so counters start at 0.
class PairImporter {
public:
    static constexpr int kMaxLesson = 10000;
    static constexpr int kMaxTopic = 4;

    // Reads the sizes of the pair's text columns and the L1 texts it holds.
    PairImporter(TSLDatabase& db, const ActivePair& pair);

    bool readOnly() const { return readOnly_; }

    ImportPreviewRow preview(const SourceRow& row, const ImportMapping& mapping) const;

    // Done so far, 0..1; false cancels.
    using Progress = std::function<bool(double done)>;

    // All rows of the source in one transaction: on a storage error (thrown as
    // TSLError) or a cancel, everything is rolled back.
    ImportSummary run(ImportSource& source, const ImportMapping& mapping, const Progress& progress = {});

private:
    struct Prepared {
        std::array<QByteArray, ImportTextFieldCount> stored;
        std::array<bool, ImportTextFieldCount> given{};
        int lesson = 0;
        int topic = 0;
        std::optional<Rejection> rejection;
    };
    Prepared prepare(const SourceRow& row, const ImportMapping& mapping) const;
    bool unicodeOf(ImportField f) const;
    QString shown(const QByteArray& stored, ImportField f) const;
    QHash<QString, int> storedFirstTexts() const;

    TSLDatabase& db_;
    QString table_;
    bool l1Unicode_ = false;
    bool l2Unicode_ = false;
    bool readOnly_ = false;
    // Bytes a text column holds at most; 0 for no limit (longtext).
    std::array<int, ImportTextFieldCount> limits_{};
    // L1 texts of the pair as the grid shows them, with the lowest Id of each.
    QHash<QString, int> firstTexts_;
};
