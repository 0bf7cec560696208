/*
 * Builds the data of one overview rebuild: run joins the scope and filter conditions into SQL,
 * reads the two counter maxima, then creates a pager and fetches the first rows, with later ones
 * coming through OverviewData::fetch. Rows hold pointers into one shared OverviewTexts, where
 * stored bytes lie in blocks and decoded strings in lists by field and slot, so it must outlive
 * them. Decoding waits until a text is asked for. The display functions copy plain ASCII directly
 * and decode anything else by the encoding of its side.
 */
#include "OverviewQuery.h"

#include "core/Settings.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <algorithm>

char* OverviewTexts::allocate(size_t size)
{
    // What is left of the current block is given up when a request does not fit: with 100 bytes
    // left, a request for 300 starts a new block. A size of 0 before the first block returns null,
    // which storedBytes reads as empty.
    if (size > left_) {
        // A row larger than a block gets a block of its own.
        const size_t bytes = std::max(size, kBlockBytes);
        blocks_.push_back(std::make_unique_for_overwrite<char[]>(bytes));
        free_ = blocks_.back().get();
        left_ = bytes;
    }
    char* out = free_;
    free_ += size;
    left_ -= size;
    return out;
}

void OverviewTexts::adopt(OverviewTexts& other)
{
    // The block this one fills goes on being filled; the other's join the list.
    blocks_.insert(blocks_.begin(), std::make_move_iterator(other.blocks_.begin()),
                   std::make_move_iterator(other.blocks_.end()));
    // The block other was filling now belongs to this object, so other must forget its free room
    // or it would go on writing there.
    other.blocks_.clear();
    other.free_ = nullptr;
    other.left_ = 0;
}

QByteArrayView OverviewRow::storedBytes(int field) const
{
    if (!texts_ || !begin_)
        return {};
    // With ends_ starting 5, 9, field 0 is bytes 0 to 4 and field 1 the four bytes from 5.
    const quint32 from = field == 0 ? 0 : ends_[size_t(field - 1)];
    return QByteArrayView(begin_ + from, ends_[size_t(field)] - from);
}

bool OverviewRow::unicodeField(int field) const
{
    // TextL2 has the value 1, inside the range up to TextQ3, so it has to be excluded by name.
    const bool l1Side = field <= TextQ3 && field != TextL2;
    return l1Side ? texts_->l1Unicode : texts_->l2Unicode;
}

QString OverviewRow::decodeStored(int field) const
{
    const QByteArrayView raw = storedBytes(field);
    return OverviewQuery::displayText(raw.data(), int(raw.size()), unicodeField(field));
}

void OverviewRow::appendShownText(QString& out, int field) const
{
    if (!texts_)
        return;
    if (decodedMask_ & (1u << field)) {
        out += text(field); // decoded already, or replaced after a save
        return;
    }
    const QByteArrayView raw = storedBytes(field);
    OverviewQuery::appendDisplayText(out, raw.data(), int(raw.size()), unicodeField(field));
}

QString OverviewRow::shownText(int field) const
{
    if (!texts_)
        return {};
    if (decodedMask_ & (1u << field))
        return text(field); // decoded already, or replaced after a save
    return decodeStored(field);
}

void OverviewRow::shownTextInto(int field, QString& out) const
{
    if (!texts_) {
        out.resize(0);
    } else if (decodedMask_ & (1u << field)) {
        out = text(field);
    } else {
        const QByteArrayView raw = storedBytes(field);
        OverviewQuery::displayTextInto(raw.data(), int(raw.size()), unicodeField(field), out);
    }
}

// Decodes on the first call and keeps the result in the shared list under the row's slot. The
// reference points into that list, so it holds only until the list grows.
const QString& OverviewRow::text(int field) const
{
    static const QString kEmpty;
    if (!texts_)
        return kEmpty;
    std::vector<QString>& decoded = texts_->decoded[size_t(field)];
    const unsigned bit = 1u << field;
    if (!(decodedMask_ & bit)) {
        // Sizing for all rows read so far spares a resize per row; slot_ + 1 covers a slotCount
        // that is still behind.
        if (decoded.size() <= size_t(slot_))
            decoded.resize(std::max(size_t(slot_) + 1, texts_->slotCount));
        decoded[size_t(slot_)] = decodeStored(field);
        decodedMask_ |= bit;
    }
    return decoded[size_t(slot_)];
}

void OverviewRow::setText(int field, const QString& text)
{
    if (!texts_)
        return;
    std::vector<QString>& decoded = texts_->decoded[size_t(field)];
    if (decoded.size() <= size_t(slot_))
        decoded.resize(std::max(size_t(slot_) + 1, texts_->slotCount));
    decoded[size_t(slot_)] = text;
    // The decoded bit makes the text methods return this string instead of decoding the stored
    // bytes, which stay as they were read.
    decodedMask_ |= 1u << field;
    replacedMask_ |= 1u << field;
}

void OverviewData::fetch(int wanted)
{
    // complete() is also true without a pager, so the call below never meets a null one.
    if (complete() || !texts)
        return;
    pager->fetch(*texts, rows, wanted);
}

namespace OverviewQuery {

int windowedValue(int value, int maximum)
{
    if (maximum <= kBarWindow)
        return value;
    // With a maximum of 50 the window starts at 20: 50 gives 30, 35 gives 15, and 12 gives 0
    // instead of -8.
    const int shown = value - (maximum - kBarWindow);
    return shown < 0 ? 0 : shown;
}

namespace {

// Plain ASCII without references reads the same in every code page.
bool plainAscii(const char* bytes, int length)
{
    // Where char is signed, the byte 0xE4 is -28 and would pass as ASCII without the cast.
    for (int i = 0; i < length; ++i)
        if (static_cast<unsigned char>(bytes[i]) >= 0x80 || bytes[i] == '&')
            return false;
    return true;
}

QString decodedText(const char* bytes, int length, bool unicodeSide)
{
    // raw borrows the bytes without copying, so they must stay in place until decoding is done.
    const QByteArray raw = QByteArray::fromRawData(bytes, length);
    return unicodeSide ? UnicodeToStr(raw) : CodePage::toUnicode(raw);
}

} // namespace

void displayTextInto(const char* bytes, int length, bool unicodeSide, QString& out)
{
    if (length <= 0) {
        out.resize(0);
    } else if (plainAscii(bytes, length)) {
        // resize keeps the room of an unshared string: no allocation per text.
        out.resize(length);
        QChar* to = out.data();
        for (int i = 0; i < length; ++i)
            to[i] = QLatin1Char(bytes[i]);
    } else if (unicodeSide) {
        // The decoder appends, so the old text has to go first.
        out.resize(0);
        AppendUnicodeToStr(out, QByteArrayView(bytes, length));
    } else {
        out = decodedText(bytes, length, unicodeSide);
    }
}

QString displayText(const char* bytes, int length, bool unicodeSide)
{
    if (length <= 0)
        return {};
    if (plainAscii(bytes, length))
        return QString::fromLatin1(bytes, length);
    return decodedText(bytes, length, unicodeSide);
}

void appendDisplayText(QString& out, const char* bytes, int length, bool unicodeSide)
{
    if (length <= 0)
        return;
    if (plainAscii(bytes, length))
        out.append(QLatin1StringView(bytes, length));
    else if (unicodeSide)
        AppendUnicodeToStr(out, QByteArrayView(bytes, length));
    else
        out += CodePage::toUnicode(QByteArray::fromRawData(bytes, length));
}

namespace {

int maximumOf(TSLDatabase& db, const QString& column, const QString& alias, const SqlClause& rest)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT MAX(") + column + QStringLiteral(") as ") + alias + QLatin1Char(' ') + rest.text,
              rest.params);
    ds.Open();
    if (ds.Eof())
        return 0;
    return int(ds.FieldByName(alias).AsIntegerOr(0));
}

} // namespace

OverviewData run(TSLDatabase& db, const PairEncoding& pair, const Choice& selection, const OverviewFilter& filter,
                 const std::function<void()>& progress, int firstRows)
{
    const QString good = rightCounter(selection.user, selection.direction);
    const QString bad = wrongCounter(selection.user, selection.direction);

    // The rows come from the pair's table, whatever table the choice was made for.
    Scope scope = selection.scope;
    scope.table = pair.table;
    SqlClause base = scopeClause(scope);
    base += filter.conditions(good, bad);
    SqlClause limited = base;
    limited += filter.limitClause();

    OverviewData out;
    // The maxima range over every matching record, read or not yet read.
    out.maxGood = maximumOf(db, good, QStringLiteral("MG"), limited);
    if (progress)
        progress();
    out.maxBad = maximumOf(db, bad, QStringLiteral("MB"), limited);
    if (progress)
        progress();

    // Allocated on its own so that its address, which the rows keep, stays the same when the
    // OverviewData is moved.
    out.texts = std::make_unique<OverviewTexts>();
    out.texts->l1Unicode = pair.l1Unicode;
    out.texts->l2Unicode = pair.l2Unicode;
    // The pager gets base without the limit clause because it continues the statement page by page
    // and counts the limit across pages itself.
    out.pager = std::make_unique<OverviewPager>(db, base, good, bad, filter.limit, filter.limitN,
                                                SLIdentifier::quoted(pair.table));
    out.fetch(firstRows);
    return out;
}

} // namespace OverviewQuery
