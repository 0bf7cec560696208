#include "OverviewQuery.h"

#include "core/Settings.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <cmath>
#include <cstring>
#include <limits>

OverviewFilter OverviewFilter::fromSettings(const Settings& s)
{
    OverviewFilter f;
    f.minGood = s.MinGood() == 1;
    f.minGoodN = s.MinGoodN();
    f.minBad = s.MinBad() == 1;
    f.minBadN = s.MinBadN();
    f.maxGood = s.MaxGood() == 1;
    f.maxGoodN = s.MaxGoodN();
    f.maxBad = s.MaxBad() == 1;
    f.maxBadN = s.MaxBadN();
    f.limit = s.RCLimit() == 1;
    f.limitN = s.RCLimitN();
    return f;
}

QByteArrayView OverviewRow::storedBytes(int field) const
{
    if (!texts_)
        return {};
    const quint32 from = field == 0 ? 0 : ends_[size_t(field - 1)];
    return QByteArrayView(texts_->bytes.constData() + begin_ + from, ends_[size_t(field)] - from);
}

const QString& OverviewRow::text(int field) const
{
    static const QString kEmpty;
    if (!texts_)
        return kEmpty;
    std::vector<QString>& decoded = texts_->decoded[size_t(field)];
    const unsigned bit = 1u << field;
    if (!(decodedMask_ & bit)) {
        if (decoded.size() <= size_t(slot_))
            decoded.resize(std::max(size_t(slot_) + 1, texts_->slotCount));
        const QByteArrayView raw = storedBytes(field);
        const bool l1Side = field <= TextQ3 && field != TextL2;
        decoded[size_t(slot_)] =
            OverviewQuery::displayText(raw.data(), int(raw.size()), l1Side ? texts_->l1Unicode : texts_->l2Unicode);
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
    decodedMask_ |= 1u << field;
}

namespace OverviewQuery {

int windowedValue(int value, int maximum)
{
    if (maximum <= kBarWindow)
        return value;
    const int shown = value - (maximum - kBarWindow);
    return shown < 0 ? 0 : shown;
}

SqlClause filterConditions(const OverviewFilter& f, const QString& good, const QString& bad)
{
    SqlClause part;
    auto add = [&part](bool on, const QString& column, const char* op, int value) {
        if (!on)
            return;
        part.text += QStringLiteral(" AND ") + column + QLatin1String(op) + QLatin1Char('?');
        part.params.append(value);
    };
    add(f.minGood, good, ">=", f.minGoodN);
    add(f.minBad, bad, ">=", f.minBadN);
    add(f.maxGood, good, "<=", f.maxGoodN);
    add(f.maxBad, bad, "<=", f.maxBadN);
    return part;
}

SqlClause limitClause(const OverviewFilter& f)
{
    if (!f.limit)
        return {};
    return {QStringLiteral(" LIMIT ?"), {f.limitN}};
}

QString displayText(const char* bytes, int length, bool unicodeSide)
{
    if (length <= 0)
        return {};
    // Plain ASCII without references reads the same in every code page.
    bool plain = true;
    for (int i = 0; i < length && plain; ++i)
        plain = static_cast<unsigned char>(bytes[i]) < 0x80 && bytes[i] != '&';
    if (plain)
        return QString::fromLatin1(bytes, length);
    const QByteArray raw = QByteArray::fromRawData(bytes, length);
    return unicodeSide ? StrToUnicode(raw) : CodePage::toUnicode(raw);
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

int intCell(const TSLDataSet& ds, int row, int column, int fallback)
{
    if (column < 0 || ds.isNull(row, column))
        return fallback;
    int length = 0;
    const char* p = ds.data(row, column, &length);
    // Stored numbers are plain decimals; anything else gives the fallback.
    int i = 0;
    bool negative = false;
    if (i < length && (p[i] == '-' || p[i] == '+'))
        negative = p[i++] == '-';
    if (i >= length || length - i > 9)
        return fallback;
    int v = 0;
    for (; i < length; ++i) {
        if (p[i] < '0' || p[i] > '9')
            return fallback;
        v = v * 10 + (p[i] - '0');
    }
    return negative ? -v : v;
}

} // namespace

OverviewData run(TSLDatabase& db, const PairEncoding& pair, const Choice& selection, const OverviewFilter& filter,
                 const std::function<void()>& progress)
{
    const QString good = rightCounter(selection.user, selection.direction);
    const QString bad = wrongCounter(selection.user, selection.direction);

    // The rows come from the pair's table, whatever table the choice was made for.
    Scope scope = selection.scope;
    scope.table = pair.table;
    SqlClause base = scopeClause(scope);
    base += filterConditions(filter, good, bad);
    const SqlClause limit = limitClause(filter);
    SqlClause limited = base;
    limited += limit;

    OverviewData out;
    // Without a limit the rows read below are exactly the rows the two maxima
    // range over, so the maxima come from them instead of two more scans.
    if (filter.limit) {
        out.maxGood = maximumOf(db, good, QStringLiteral("MG"), limited);
        out.maxBad = maximumOf(db, bad, QStringLiteral("MB"), limited);
    }
    if (progress) {
        progress();
        progress();
    }

    TSLDataSet ds(&db);
    // The columns the grid shows; the other columns of the record are not read.
    const QString columns =
        QStringLiteral("SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, ") + good +
        QStringLiteral(", ") + bad + QLatin1Char(' ');
    SqlClause rows{columns + base.text + QStringLiteral(" ORDER BY ID"), base.params};
    rows += limit;
    ds.setSQL(rows.text, rows.params);
    ds.Open();

    const int cId = ds.FieldIndex(QStringLiteral("Id"));
    const int cLesson = ds.FieldIndex(QStringLiteral("Lesson"));
    const int cTypeq = ds.FieldIndex(QStringLiteral("Typeq"));
    const int cMarker = ds.FieldIndex(QStringLiteral("markerq"));
    const int cGood = ds.FieldIndex(good);
    const int cBad = ds.FieldIndex(bad);
    static const char* const textColumns[RecordTextCount] = {"L1", "L2",    "baseq", "q1", "q2",
                                                             "q3", "basew", "q4",    "q5"};
    std::array<int, RecordTextCount> cText{};
    for (int t = 0; t < RecordTextCount; ++t)
        cText[size_t(t)] = ds.FieldIndex(QLatin1String(textColumns[t]));

    const int count = ds.RecordCount();
    int planned = count;
    if (filter.limit && filter.limitN < planned)
        planned = filter.limitN;
    const int step = std::max(1, int(std::lround(planned / 98.0)));

    // One block for the texts of every row: the sum of the stored lengths.
    constexpr int kNoValue = std::numeric_limits<int>::min();
    int maxGood = kNoValue, maxBad = kNoValue;
    qsizetype total = 0;
    for (int r = 0; r < count; ++r) {
        if (!filter.limit) {
            // As MAX() does: nulls are skipped, and no value at all gives 0.
            const int g = intCell(ds, r, cGood, kNoValue);
            const int b = intCell(ds, r, cBad, kNoValue);
            if (g != kNoValue)
                maxGood = std::max(maxGood, g);
            if (b != kNoValue)
                maxBad = std::max(maxBad, b);
        }
        for (int t = 0; t < RecordTextCount; ++t) {
            int length = 0;
            if (cText[size_t(t)] >= 0)
                ds.data(r, cText[size_t(t)], &length);
            total += length;
        }
    }
    if (!filter.limit) {
        out.maxGood = maxGood == kNoValue ? 0 : maxGood;
        out.maxBad = maxBad == kNoValue ? 0 : maxBad;
    }
    out.texts = std::make_unique<OverviewTexts>();
    OverviewTexts& texts = *out.texts;
    texts.l1Unicode = pair.l1Unicode;
    texts.l2Unicode = pair.l2Unicode;
    texts.bytes.resize(total);
    char* next = texts.bytes.data();

    out.rows.reserve(size_t(count));
    for (int r = 0; r < count; ++r) {
        if (progress && r % step == 0)
            progress();
        int length = 0;
        if (cText[TextL1] < 0 || ds.isNull(r, cText[TextL1]))
            continue;
        ds.data(r, cText[TextL1], &length);
        if (length == 0)
            continue;
        OverviewRow row;
        row.texts_ = &texts;
        row.slot_ = int(out.rows.size());
        row.begin_ = next - texts.bytes.constData();
        row.id = intCell(ds, r, cId, 0);
        row.lesson = intCell(ds, r, cLesson, 0);
        row.typeq = intCell(ds, r, cTypeq, 0);
        const int marker = intCell(ds, r, cMarker, -1);
        row.marker = (marker == 0 || marker == 1) ? marker : -1;
        row.good = intCell(ds, r, cGood, 0);
        row.bad = intCell(ds, r, cBad, 0);
        quint32 end = 0;
        for (int t = 0; t < RecordTextCount; ++t) {
            const int c = cText[size_t(t)];
            if (c >= 0 && !ds.isNull(r, c)) {
                const char* p = ds.data(r, c, &length);
                std::memcpy(next, p, size_t(length));
                next += length;
                end += quint32(length);
            }
            row.ends_[size_t(t)] = end;
        }
        out.rows.push_back(row);
    }
    texts.slotCount = out.rows.size();
    return out;
}

} // namespace OverviewQuery
