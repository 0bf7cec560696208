/*
 * Turns one stored record into the texts of a grammar display by joining stem and ending bytes
 * according to the word type and the pair's grammar language. The record is read first, then the
 * free grammq picks the noun rows, the verb rows or the two supplement lines, and the slot of
 * GrammarPanelLogic runs both steps and emits the result. Joining works on the stored bytes, and
 * decoding comes last. Rows without a form keep empty texts.
 */
#include "Grammar.h"

#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDataSet.h"

namespace {

QString shown(const QByteArray& stored)
{
    return UnicodeToStr(stored);
}

void noun(const GrammarRecord& r, std::array<GrammarRow, 16>& rows)
{
    static const char* const labels[16] = {"nom", "gen", "a/g",  "a/n", "part", "ess",  "trans", "ines",
                                           "ela", "ill", "ades", "abl", "all",  "abes", "kom",   "inst"};
    for (size_t i = 0; i < rows.size(); ++i)
        rows[i].label = QLatin1String(labels[i]);
    // Fills both form columns from one ending: stem "talo" and ending "n" give "talon" and
    // "talo-n".
    auto inflect = [&r](GrammarRow& row, const QByteArray& ending) {
        row.full = shown(r.baseq + ending);
        row.split = shown(r.baseq + '-' + ending);
    };
    rows[0].full = shown(r.L2);
    inflect(rows[1], r.q1);
    inflect(rows[4], r.q2);
    // Without this test an empty q3 would show the bare stem, and the stem with a loose hyphen, as
    // a form.
    if (!r.q3.isEmpty())
        inflect(rows[7], r.q3);
}

void verb(const GrammarRecord& r, std::array<GrammarRow, 16>& rows)
{
    const QByteArray& s = r.baseq;
    // The third persons take q1 as their stem when it is filled; the other present forms stay on
    // baseq.
    const QByteArray& third = r.q1.isEmpty() ? r.baseq : r.q1;
    struct Form {
        const char* label;
        QByteArray text;
    };
    const Form present[6] = {{"1.sg", s + "n"},   {"2.", s + "t"},   {"3.", third + r.q2},
                             {"1.pl", s + "mme"}, {"2.", s + "tte"}, {"3.", third + r.q3}};
    for (size_t i = 0; i < 6; ++i)
        rows[i] = {QLatin1String(present[i].label), shown(present[i].text), {}, {}};
    const QByteArray& p = r.basew;
    if (p.isEmpty())
        return;
    const Form past[6] = {{"1.sgp", p + "n"},   {"2.", p + "t"},   {"3.", p + r.q4},
                          {"1.plp", p + "mme"}, {"2.", p + "tte"}, {"3.", p + r.q5}};
    // Past forms start at index 7, so row 6 stays blank between the two tenses and rows 13 to 15
    // stay unused.
    for (size_t i = 0; i < 6; ++i)
        rows[7 + i] = {QLatin1String(past[i].label), shown(past[i].text), {}, {}};
}

QByteArray bytes(const TSLDataSet& ds, const char* field)
{
    return ds.FieldByName(QLatin1String(field)).AsBytes();
}

} // namespace

GrammarDisplay grammq(const GrammarRecord& record, int bsgrmm)
{
    GrammarDisplay d;
    if (bsgrmm == kGrammarSupplement) {
        if (record.wordtyp == 1) {
            d.supplement = true;
            d.fgP1 = shown(record.baseq);
            d.fgP2 = shown(record.basew);
        }
    } else if (bsgrmm == kGrammarFinnish) {
        if (record.wordtyp == 1)
            noun(record, d.rows);
        else if (record.wordtyp == 2)
            verb(record, d.rows);
    }
    return d;
}

GrammarRecord readGrammarRecord(TSLDatabase& db, const QString& table, int id)
{
    TSLDataSet ds(&db);
    // A table name cannot be bound as a parameter, so it goes into the text quoted, while the id
    // is bound.
    ds.setSQL(QStringLiteral("SELECT wordtyp, baseq, basew, q1, q2, q3, q4, q5, L2 FROM ") +
                  SLIdentifier::quoted(table) + QStringLiteral(" WHERE ID=?"),
              {id});
    ds.Open();
    GrammarRecord r;
    if (ds.Eof())
        return r;
    r.wordtyp = int(ds.FieldByName(QStringLiteral("wordtyp")).AsIntegerOr(0));
    r.baseq = bytes(ds, "baseq");
    r.basew = bytes(ds, "basew");
    r.q1 = bytes(ds, "q1");
    r.q2 = bytes(ds, "q2");
    r.q3 = bytes(ds, "q3");
    r.q4 = bytes(ds, "q4");
    r.q5 = bytes(ds, "q5");
    r.L2 = bytes(ds, "L2");
    return r;
}

void GrammarPanelLogic::grammq(int id)
{
    // Only the two grammar languages that show something need the record.
    if (table_.isEmpty() || (bsgrmm_ != kGrammarSupplement && bsgrmm_ != kGrammarFinnish))
        return;
    // Inside the slot the member name hides the free function, hence the leading colons; shown is
    // the signal here, not the decoding helper above.
    emit shown(::grammq(readGrammarRecord(db_, table_, id), bsgrmm_));
}
