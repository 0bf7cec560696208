#pragma once

#include "OverviewPager.h"
#include "core/Selection.h"

#include <QByteArrayView>
#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class Settings;
class TSLDatabase;

// The overview-only filters of the selection panel.
using OverviewFilter = CounterFilter;

// Which texts of a record are stored character-reference encoded.
struct PairEncoding {
    QString table;
    bool l1Unicode = false;
    bool l2Unicode = false;
};

// Stored text fields of a record in side order: L1 group first, then L2 group.
enum RecordText { TextL1, TextL2, TextBaseq, TextQ1, TextQ2, TextQ3, TextBasew, TextQ4, TextQ5, RecordTextCount };

// The stored text bytes of one rebuild, in blocks that never move once written,
// so a rebuild allocates nothing per row and growth copies nothing; and the
// texts decoded so far, per field and row slot.
struct OverviewTexts {
    bool l1Unicode = false, l2Unicode = false;
    size_t slotCount = 0; // rows of the rebuild read so far
    // decoded[field][slot]; a field's list is sized when its first text is decoded.
    std::array<std::vector<QString>, RecordTextCount> decoded;

    // Room for `size` bytes that stays where it is for the life of the rebuild.
    char* allocate(size_t size);
    // Takes over the bytes other holds (read on another thread): they stay where they are.
    void adopt(OverviewTexts& other);

private:
    static constexpr size_t kBlockBytes = size_t(1) << 20;
    std::vector<std::unique_ptr<char[]>> blocks_;
    char* free_ = nullptr;
    size_t left_ = 0;
};

struct OverviewRow {
    int id = 0;
    int lesson = 0;
    int typeq = 0;
    int marker = -1; // 0 or 1; any other stored value shows no check box
    int good = 0;    // right counter of the chosen user and direction
    int bad = 0;

    // Decoded when first shown, sorted or exported, because a rebuild of a
    // large pair would otherwise decode texts nobody looks at.
    const QString& text(int field) const;
    void setText(int field, const QString& text);
    // The stored bytes of a text field, valid while the rebuild's data lives.
    QByteArrayView storedBytes(int field) const;
    // The field's text as shown, for work that reads every row once: a text not
    // decoded yet is decoded for the caller and not kept.
    QString shownText(int field) const;
    // The same appended to out, without a text of its own when it needs no decoding.
    void appendShownText(QString& out, int field) const;
    // The same into `out`: a plain text reuses the room out has.
    void shownTextInto(int field, QString& out) const;
    // The row's place in the rebuild, which sorting does not change.
    int slot() const { return slot_; }
    // The field shows a text saved after the rebuild read the row, not its stored bytes.
    bool replaced(int field) const { return replacedMask_ & (1u << field); }

    // What the row holds of its record. A row listed for a sort by one text holds
    // that text and L1 (and its ID) only, until the rest is read as it is shown.
    static constexpr quint16 kNumbersHeld = 1u << RecordTextCount;
    static constexpr quint16 kAllHeld = (1u << (RecordTextCount + 1)) - 1;
    bool holds(int field) const { return heldMask_ & (1u << field); }
    bool whole() const { return heldMask_ == kAllHeld; }

private:
    friend class OverviewPager;
    QString decodeStored(int field) const;
    // Whether the field's side stores its texts character-reference encoded.
    bool unicodeField(int field) const;

    OverviewTexts* texts_ = nullptr;
    int slot_ = 0;                // the row's place in the rebuild, which sorting does not change
    const char* begin_ = nullptr; // the first text's bytes, in a block of texts_
    // End of each field's bytes, counted from begin_; a field starts where the one
    // before ends. A stored row is at most a gigabyte, so 32 bits hold it.
    std::array<quint32, RecordTextCount> ends_{};
    mutable quint16 decodedMask_ = 0;
    quint16 replacedMask_ = 0;
    quint16 heldMask_ = kAllHeld;
};

struct OverviewData {
    int maxGood = 0; // MG
    int maxBad = 0;  // MB
    // The rows read so far, in ID order until they are sorted.
    std::vector<OverviewRow> rows;
    // The rows point into it, so the data moves but is not copied.
    std::unique_ptr<OverviewTexts> texts;
    // Reads the rows not read yet; none when the rebuild read nothing.
    std::unique_ptr<OverviewPager> pager;

    bool complete() const { return !pager || pager->atEnd(); }
    // Appends the next rows: at least `wanted` listed ones, or all that are left
    // when wanted < 0. Throws TSLError.
    void fetch(int wanted);
};

namespace OverviewQuery {

// The bars show at most the 30 highest steps below the maximum.
constexpr int kBarWindow = 30;
int windowedValue(int value, int maximum);

// Filter conditions and limit appended to the scope conditions.

// A stored text of a side as the grid shows it: decoded when the side is encoded.
QString displayText(const char* bytes, int length, bool unicodeSide);
// The same appended to out.
void appendDisplayText(QString& out, const char* bytes, int length, bool unicodeSide);
// The same into `out`, whose room a plain ASCII or encoded text reuses.
void displayTextInto(const char* bytes, int length, bool unicodeSide, QString& out);

// Rows read by a rebuild before the grid asks for more.
constexpr int kPageRows = 1000;
// A read of many rows shares its IDs out among connections of its own, at
// least this many IDs each: with fewer, opening a connection costs more than
// it saves.
constexpr qint64 kIdsPerConnection = 25000;

// Runs the two maximum queries and reads the first `firstRows` listed rows of
// the row query (all of them when firstRows < 0); the data's pager reads the
// rest on demand. Rows with an empty L1 are left out. progress() is called
// after each maximum query.
OverviewData run(TSLDatabase& db, const PairEncoding& pair, const Choice& selection, const OverviewFilter& filter,
                 const std::function<void()>& progress = {}, int firstRows = kPageRows);

} // namespace OverviewQuery
