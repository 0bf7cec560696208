#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>
#include <limits>
#include <optional>

class TSLDatabase;

// The rows of a table whose rowid lies in first..last; by default every row.
struct RowidRange {
    qint64 first = std::numeric_limits<qint64>::min();
    qint64 last = std::numeric_limits<qint64>::max();
};

// A table read a piece at a time, for counts over a large pair that must not
// hold the event loop for the whole table: ranges of rowids one after another,
// each beginning at a row and spanning at most rowsPerPiece rowids, so a piece
// holds at most that many rows however sparse the rowids are.
//
// Between two pieces the learner may write. When the database changed since the
// previous piece was handed out (a write through this connection, a commit of
// another one), the reading starts over: counts summed so far would mix two
// states of the table.
class TablePieces {
public:
    static constexpr qint64 kRowsPerPiece = 16384;

    struct Piece {
        // The counts summed so far are void: this is the first piece of a pass.
        bool restarted = false;
        // The table is read to its end; range is unused.
        bool done = false;
        RowidRange range;
    };

    explicit TablePieces(QString table, qint64 rowsPerPiece = kRowsPerPiece);

    const QString& table() const { return table_; }
    // The next piece to read. Throws TSLError.
    Piece next(TSLDatabase& db);

private:
    struct Stamp {
        const void* connection = nullptr;
        qint64 changes = -1; // rows this connection wrote
        qint64 version = -1; // commits of other connections
        bool operator==(const Stamp&) const = default;
    };
    static Stamp stampOf(TSLDatabase& db);

    QString table_;
    qint64 rowsPerPiece_;
    bool started_ = false;
    bool finished_ = false;
    qint64 from_ = 0; // the lowest rowid not read yet
    Stamp stamp_;
};

// What a call of PiecedCount::readPiece left: more to read, the counts done, or
// nothing to show since a reading of the whole table came first.
enum class PieceStep { More, Done, Superseded };

// A count over a table read one piece per call, for inputs (the pair, the
// learner's choices) that may change between two calls: other inputs start the
// reading over, as changed data do, so the counts at the end belong to one state
// of the table and one set of inputs. A reading of the whole table at once in
// the meantime (the number of such readings so far passed as wholeReads) has
// shown what this one would: the reading then ends without counts.
template <typename Inputs, typename Counts> class PiecedCount {
public:
    // Adds the rows of a range of the table to the counts.
    using ReadRange = std::function<void(Counts&, const Inputs&, const RowidRange&)>;

    explicit PiecedCount(qint64 rowsPerPiece = TablePieces::kRowsPerPiece) : rowsPerPiece_(rowsPerPiece) {}
    void setRowsPerPiece(qint64 rows) { rowsPerPiece_ = rows; }

    // Reads the next piece of table; an empty name stands for no table, whose
    // counts are done at once. After Done, takeCounts() ends the reading. Throws
    // TSLError; the reading then ends, so no piece is ever left out of one.
    PieceStep readPiece(TSLDatabase& db, const Inputs& inputs, const QString& table, quint64 wholeReads,
                        const ReadRange& read)
    {
        try {
            if (reading_ && reading_->wholeReadsBefore != wholeReads) {
                reading_.reset();
                return PieceStep::Superseded;
            }
            if (!reading_ || !(reading_->inputs == inputs) || reading_->pieces.table() != table)
                reading_.emplace(Reading{inputs, TablePieces(table, rowsPerPiece_), Counts{}, wholeReads});
            if (table.isEmpty())
                return PieceStep::Done;
            const TablePieces::Piece piece = reading_->pieces.next(db);
            if (piece.restarted)
                reading_->counts = Counts{};
            if (piece.done)
                return PieceStep::Done;
            read(reading_->counts, inputs, piece.range);
            return PieceStep::More;
        } catch (...) {
            reading_.reset();
            throw;
        }
    }

    Counts takeCounts()
    {
        Counts counts = reading_ ? std::move(reading_->counts) : Counts{};
        reading_.reset();
        return counts;
    }

private:
    struct Reading {
        Inputs inputs;
        TablePieces pieces;
        Counts counts;
        quint64 wholeReadsBefore = 0;
    };
    qint64 rowsPerPiece_;
    std::optional<Reading> reading_;
};
