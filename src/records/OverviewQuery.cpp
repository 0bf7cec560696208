#include "OverviewQuery.h"

#include "core/Settings.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

#include <cmath>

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

const QString& OverviewRow::text(int field) const
{
    const unsigned bit = 1u << field;
    if (!(decodedMask_ & bit)) {
        const QByteArray& raw = stored[size_t(field)];
        const bool l1Side = field <= TextQ3 && field != TextL2;
        decoded_[size_t(field)] =
            OverviewQuery::displayText(raw.constData(), int(raw.size()), l1Side ? l1Unicode : l2Unicode);
        decodedMask_ |= bit;
    }
    return decoded_[size_t(field)];
}

void OverviewRow::setText(int field, const QString& text)
{
    decoded_[size_t(field)] = text;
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

SqlPart filterConditions(const OverviewFilter& f, const QString& good, const QString& bad)
{
    SqlPart part;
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

SqlPart limitClause(const OverviewFilter& f)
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

int maximumOf(TSLDatabase& db, const QString& column, const QString& alias, const SqlPart& rest)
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

OverviewData run(TSLDatabase& db, const PairEncoding& pair, const RecordSelection& selection,
                 const OverviewFilter& filter, const std::function<void()>& progress)
{
    const QString good = RecordScope::counterColumn(true, selection.user, selection.direction);
    const QString bad = RecordScope::counterColumn(false, selection.user, selection.direction);

    SqlPart base{QStringLiteral("FROM ") + SLIdentifier::quoted(pair.table), {}};
    base += RecordScope::conditions(selection);
    base += filterConditions(filter, good, bad);
    const SqlPart limit = limitClause(filter);
    SqlPart limited = base;
    limited += limit;

    OverviewData out;
    out.maxGood = maximumOf(db, good, QStringLiteral("MG"), limited);
    if (progress)
        progress();
    out.maxBad = maximumOf(db, bad, QStringLiteral("MB"), limited);
    if (progress)
        progress();

    TSLDataSet ds(&db);
    // The columns the grid shows; the other columns of the record are not read.
    const QString columns = QStringLiteral("SELECT Id, L1, L2, Lesson, Typeq, markerq, baseq, q1, q2, q3, basew, q4, q5, ") +
                            good + QStringLiteral(", ") + bad + QLatin1Char(' ');
    SqlPart rows{columns + base.text + QStringLiteral(" ORDER BY ID"), base.params};
    rows += limit;
    ds.setSQL(rows.text, rows.params);
    ds.Open();

    const int cId = ds.FieldIndex(QStringLiteral("Id"));
    const int cLesson = ds.FieldIndex(QStringLiteral("Lesson"));
    const int cTypeq = ds.FieldIndex(QStringLiteral("Typeq"));
    const int cMarker = ds.FieldIndex(QStringLiteral("markerq"));
    const int cGood = ds.FieldIndex(good);
    const int cBad = ds.FieldIndex(bad);
    static const char* const textColumns[RecordTextCount] = {"L1", "L2", "baseq", "q1", "q2",
                                                             "q3", "basew", "q4", "q5"};
    std::array<int, RecordTextCount> cText{};
    for (int t = 0; t < RecordTextCount; ++t)
        cText[size_t(t)] = ds.FieldIndex(QLatin1String(textColumns[t]));

    const int count = ds.RecordCount();
    int planned = count;
    if (filter.limit && filter.limitN < planned)
        planned = filter.limitN;
    const int step = std::max(1, int(std::lround(planned / 98.0)));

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
        row.l1Unicode = pair.l1Unicode;
        row.l2Unicode = pair.l2Unicode;
        row.id = intCell(ds, r, cId, 0);
        row.lesson = intCell(ds, r, cLesson, 0);
        row.typeq = intCell(ds, r, cTypeq, 0);
        const int marker = intCell(ds, r, cMarker, -1);
        row.marker = (marker == 0 || marker == 1) ? marker : -1;
        row.good = intCell(ds, r, cGood, 0);
        row.bad = intCell(ds, r, cBad, 0);
        for (int t = 0; t < RecordTextCount; ++t) {
            const int c = cText[size_t(t)];
            if (c < 0 || ds.isNull(r, c))
                continue;
            const char* p = ds.data(r, c, &length);
            row.stored[size_t(t)] = QByteArray(p, length);
        }
        out.rows.push_back(std::move(row));
    }
    return out;
}

} // namespace OverviewQuery
