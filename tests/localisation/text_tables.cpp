// The 27 text tables as built: complete, translated, and carrying what the
// program joins into its messages.
#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "support/TempInstall.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

// One record's English text beside the same record's text in the table under test.
struct TextRow {
    QString english;
    QString text;
};

// The inner join drops a record that the table lacks, so gaps show up as a shorter list and the
// caller has to compare sizes. Calling it with res_en joins that table to itself and gives the
// number to compare with.
QList<TextRow> rowsBesideEnglish(TSLDatabase& db, const QString& table)
{
    TSLDataSet ds(&db);
    ds.setSQL(
        QStringLiteral("SELECT e.L2 AS E, t.L2 AS T FROM res_en e JOIN %1 t ON t.Id = e.Id ORDER BY e.Id").arg(table));
    ds.Open();
    QList<TextRow> rows;
    for (; !ds.Eof(); ds.Next())
        rows.append({UnicodeToStr(ds.FieldByName(QStringLiteral("E")).AsBytes()),
                     UnicodeToStr(ds.FieldByName(QStringLiteral("T")).AsBytes())});
    return rows;
}

// Lists the markers in order of appearance, repeats included, so two texts agree only when they
// use the same markers in the same order. The pattern takes one digit: "%12" is listed as "%1".
QStringList placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d"));
    QStringList found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    return found;
}

} // namespace

TEST(TextTables, EveryLanguageIsCompleteTranslatedAndKeepsWhatMessagesJoin)
{
    TSLDatabase db;
    db.DBName = TempInstall::builtDatabase();
    db.Open();
    QStringList tables;
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT res_table FROM reslist ORDER BY langstat"));
        ds.Open();
        for (; !ds.Eof(); ds.Next())
            tables << QString::fromLatin1(ds.Field(0).AsBytes());
    }
    ASSERT_EQ(tables.size(), 27);
    const int englishRows = int(rowsBesideEnglish(db, QStringLiteral("res_en")).size());
    ASSERT_GT(englishRows, 600);

    for (const QString& table : tables) {
        if (table == QLatin1String("res_en"))
            continue;
        const QList<TextRow> rows = rowsBesideEnglish(db, table);
        EXPECT_EQ(rows.size(), englishRows) << table.toStdString();
        // Only exact matches count, and records with a blank English text are left out. The limit
        // is an integer division: with 650 English rows it is 54, so 53 equal texts pass and 54
        // fail.
        int sameAsEnglish = 0;
        for (const TextRow& r : rows) {
            if (r.english.trimmed().isEmpty())
                continue;
            // Equal row counts do not show that a record has a text, so each one is also tested
            // for being blank.
            EXPECT_FALSE(r.text.trimmed().isEmpty())
                << table.toStdString() << ": empty for " << r.english.toStdString();
            EXPECT_EQ(placeholders(r.text), placeholders(r.english))
                << table.toStdString() << ": " << r.text.toStdString();
            // Fragments the program joins keep the blank it does not add itself.
            EXPECT_EQ(r.text.endsWith(QLatin1Char(' ')), r.english.endsWith(QLatin1Char(' ')))
                << table.toStdString() << ": \"" << r.text.toStdString() << "\"";
            if (r.text == r.english)
                ++sameAsEnglish;
        }
        // Names, codes, percentages and words a language shares with English stay;
        // a table that is mostly English is an untranslated one.
        EXPECT_LT(sameAsEnglish, englishRows / 12)
            << table.toStdString() << ": " << sameAsEnglish << " texts as in English";
    }
}
