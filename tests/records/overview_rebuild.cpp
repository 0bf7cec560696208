#include "RecordsFixture.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>

// The rebuild reads its rows and maxima in fewer statements than the grid's
// own queries; these tests hold it to what those queries give.
class OverviewRebuildTest : public RecordsFixture {
protected:
    // The maximum queries exactly as the grid states them, with the filters of the settings.
    qint64 referenceMaximum(const char* column, const QString& conditions, const SLParams& params, bool limit)
    {
        QString sql =
            QStringLiteral("SELECT MAX(%1) as M FROM tst WHERE Typeq<>999").arg(QLatin1String(column)) + conditions;
        SLParams all = params;
        if (limit) {
            sql += QStringLiteral(" LIMIT ?");
            all << settings->RCLimitN();
        }
        TSLDataSet ds(&db);
        ds.setSQL(sql, all);
        ds.Open();
        return ds.Eof() ? 0 : ds.Field(0).AsIntegerOr(0);
    }
    // Record IDs in the order a stable sort by the grid's collator gives: one
    // compare of two texts at a time, as a reference for the sort's keys.
    QList<int> collatedIds(QList<std::pair<int, QString>> records, Qt::SortOrder order)
    {
        QCollator collator(grid->model()->collationLocale());
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        std::stable_sort(records.begin(), records.end(), [&](const auto& a, const auto& b) {
            const int c = collator.compare(a.second, b.second);
            return order == Qt::DescendingOrder ? c > 0 : c < 0;
        });
        QList<int> ids;
        for (const auto& e : records)
            ids << e.first;
        return ids;
    }
};

TEST_F(OverviewRebuildTest, MaximaAreThoseOfTheMaxQueries)
{
    openPair();
    // Counters of user 1 in L-P: ordinary, negative, null, and a record without L1
    // (not listed, yet part of the maximum).
    struct Record {
        int id;
        QByteArray l1;
        SLValue good, bad;
    } records[] = {
        {1, "a", 3, 1}, {2, "b", -4, -2}, {3, "c", SLValue(), 7}, {4, "", 45, SLValue()}, {5, "e", 12, -9},
    };
    for (const Record& r : records) {
        addRecord(r.id, r.l1, "x");
        setColumn(r.id, QStringLiteral("GoodAnsWA"), r.good);
        setColumn(r.id, QStringLiteral("BadAnsWA"), r.bad);
    }
    struct Case {
        const char* name;
        bool maxGood;
        int maxGoodN;
        bool limit;
        int limitN;
        QString conditions;
        SLParams params;
    } cases[] = {
        {"no filter", false, 0, false, 0, {}, {}},
        {"only negative right counters", true, -1, false, 0, " AND GoodAnsWA<=?", {-1}},
        {"nothing matches", true, -100, false, 0, " AND GoodAnsWA<=?", {-100}},
        {"limit", false, 0, true, 2, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Settings::LoadingGuard quiet(*settings);
            settings->setMaxGood(c.maxGood ? 1 : 0);
            settings->setMaxGoodN(c.maxGoodN);
            settings->setRCLimit(c.limit ? 1 : 0);
            settings->setRCLimitN(c.limitN);
        }
        grid->refreshsheet(0);
        EXPECT_EQ(grid->model()->maxGood(), referenceMaximum("GoodAnsWA", c.conditions, c.params, c.limit));
        EXPECT_EQ(grid->model()->maxBad(), referenceMaximum("BadAnsWA", c.conditions, c.params, c.limit));
    }
}

TEST_F(OverviewRebuildTest, RowsKeepTheirTextsThroughSortsAndEdits)
{
    openPair(true, false);
    // An L1 side with references, an 8-bit L2 side, empty and null fields between filled ones.
    addRecord(1, StrToUnicode(QStringLiteral("žluťoučký")), CodePage::fromUnicode(QStringLiteral("kůň")));
    addRecord(2, "beta", "");
    addRecord(3, "Alpha", "c");
    setColumn(1, QStringLiteral("baseq"), StrToUnicode(QStringLiteral("poznámka")));
    setColumn(1, QStringLiteral("q3"), "end");
    setColumn(3, QStringLiteral("q5"), "last");
    grid->refreshsheet(0);
    OverviewModel* m = grid->model();

    auto rowOf = [&](int id) {
        for (int r = 0; r < m->rowCount(); ++r)
            if (m->idAt(r) == id)
                return r;
        return -1;
    };
    auto expectTexts = [&] {
        EXPECT_EQ(m->cellText(rowOf(1), ColFirst), QStringLiteral("žluťoučký"));
        EXPECT_EQ(m->cellText(rowOf(1), ColSecond), QStringLiteral("kůň"));
        EXPECT_EQ(m->cellText(rowOf(1), ColA), QStringLiteral("poznámka"));
        EXPECT_EQ(m->cellText(rowOf(1), ColA1), QString());
        EXPECT_EQ(m->cellText(rowOf(1), ColA3), QStringLiteral("end"));
        EXPECT_EQ(m->cellText(rowOf(2), ColSecond), QString());
        EXPECT_EQ(m->cellText(rowOf(3), ColB2), QStringLiteral("last"));
        EXPECT_EQ(m->cellText(rowOf(3), ColFirst), QStringLiteral("Alpha"));
    };
    expectTexts();
    m->sort(ColFirst, Qt::DescendingOrder);
    EXPECT_EQ(gridIds(), (QList<int>{1, 2, 3}));
    expectTexts();
    m->sort(ColSecond, Qt::AscendingOrder);
    expectTexts();

    // A saved text replaces the shown one of that row only, also after sorting.
    m->setRecordTexts(2, QStringLiteral("gamma"), QStringLiteral("d"), QStringLiteral("A"), QStringLiteral("B"));
    m->sort(ColFirst, Qt::AscendingOrder);
    EXPECT_EQ(gridIds(), (QList<int>{3, 2, 1}));
    EXPECT_EQ(m->cellText(rowOf(2), ColFirst), QStringLiteral("gamma"));
    EXPECT_EQ(m->cellText(rowOf(2), ColB), QStringLiteral("B"));
    EXPECT_EQ(m->cellText(rowOf(3), ColFirst), QStringLiteral("Alpha"));
}

TEST_F(OverviewRebuildTest, TextSortOrdersAsTheCollatorInAStableSort)
{
    openPair();
    grid->model()->setCollationLocale(QLocale(QLocale::Czech));
    // Letters whose case folding is not plain ASCII, scripts beyond the first
    // plane, equal keys in different case (ties keep ID order) and empty texts.
    const QStringList words = {
        QStringLiteral("straße"),     QStringLiteral("STRASSE"),     QStringLiteral("Σίσυφος"),
        QStringLiteral("σίσυφος"),    QStringLiteral("ς"),           QStringLiteral("İstanbul"),
        QStringLiteral("istanbul"),   QStringLiteral("Ångström"),    QStringLiteral("ångström"),
        QStringLiteral("čaj"),        QStringLiteral("Čaj"),         QStringLiteral("zebra"),
        QStringLiteral("Zebra"),      QStringLiteral("\U00010400x"), QStringLiteral("\U00010428x"),
        QStringLiteral("\U0001F600"), QStringLiteral("a"),           QStringLiteral("A"),
        QStringLiteral("ab"),         QStringLiteral("\u00B5"),      QStringLiteral("\u039C"),
        QStringLiteral(""),
    };
    QRandomGenerator rng(7);
    QList<std::pair<int, QString>> records;
    for (int id = 1; id <= 80; ++id) {
        const QString w =
            words[int(rng.bounded(words.size()))] + (rng.bounded(3) == 0 ? QStringLiteral("b") : QString());
        records.append({id, w});
        // L2 is the sorted side; L1 must not be empty or the record is not listed.
        addRecord(id, "x", StrToUnicode(w));
    }
    grid->refreshsheet(0);
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        grid->refreshsheet(0); // every sort starts from ID order
        grid->model()->sort(ColSecond, order);
        EXPECT_EQ(gridIds(), collatedIds(records, order)) << (order == Qt::AscendingOrder ? "ascending" : "descending");
    }
}

// A sort keeps each text's place in the alphabet for the next rebuild: the rows
// that rebuild reads again unchanged keep it, the others are placed anew. Every
// change of the rows in between must give the order a first sort gives.
TEST_F(OverviewRebuildTest, ASortAfterTheRowsChangedOrdersAsAFirstSort)
{
    const QStringList words = {QStringLiteral("čaj"),   QStringLiteral("Čaj"),  QStringLiteral("cukr"),
                               QStringLiteral("chata"), QStringLiteral("hrad"), QStringLiteral(""),
                               QStringLiteral("zebra"), QStringLiteral("a"),    QStringLiteral("Ab"),
                               QStringLiteral("ab"),    QStringLiteral("žena"), QStringLiteral("dům")};
    enum Change { Nothing, OneText, FewTextsAddedAndDeleted, MostTexts, SavedInTheGrid };
    const struct {
        const char* name;
        Change change;
    } cases[] = {
        {"nothing changed", Nothing},
        {"one text changed", OneText},
        {"texts changed, records added and deleted", FewTextsAddedAndDeleted},
        {"most texts changed", MostTexts},
        {"a text saved in the grid", SavedInTheGrid},
    };
    openPair();
    grid->model()->setCollationLocale(QLocale(QLocale::Czech));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.ExecSQL(QStringLiteral("DELETE FROM tst"));
        db.Commit();
        QRandomGenerator rng(3);
        auto word = [&] { return words[int(rng.bounded(words.size()))] + QString::number(rng.bounded(3)); };
        QMap<int, QString> texts;
        for (int id = 1; id <= 60; ++id) {
            texts[id] = rng.bounded(4) == 0 ? words[int(rng.bounded(words.size()))] : word();
            addRecord(id, "x", StrToUnicode(texts[id]));
        }
        grid->refreshsheet(0);
        grid->model()->sort(ColSecond, Qt::AscendingOrder);

        auto change = [&](int id, const QString& text) {
            texts[id] = text;
            setColumn(id, QStringLiteral("L2"), StrToUnicode(text));
        };
        switch (c.change) {
        case Nothing:
            break;
        case OneText:
            change(17, texts[3]);
            break;
        case FewTextsAddedAndDeleted:
            for (int id : {1, 9, 30, 31, 60})
                change(id, word());
            change(12, QString());
            for (int id : {61, 75}) {
                texts[id] = word();
                addRecord(id, "x", StrToUnicode(texts[id]));
            }
            for (int id : {2, 44}) {
                texts.remove(id);
                db.ExecSQL(QStringLiteral("DELETE FROM tst WHERE Id=?"), {id});
                db.Commit();
            }
            break;
        case MostTexts:
            for (int id = 1; id <= 60; id += 2)
                change(id, word());
            for (int id = 2; id <= 60; id += 6)
                change(id, word());
            break;
        case SavedInTheGrid:
            // A text no other row has: a tie would keep the sorted order, not ID order.
            texts[20] = QStringLiteral("bába");
            grid->model()->setRecordTexts(20, QStringLiteral("x"), texts[20], {}, {});
            break;
        }

        QList<std::pair<int, QString>> records;
        for (auto it = texts.begin(); it != texts.end(); ++it)
            records.append({it.key(), it.value()});
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            SCOPED_TRACE(order == Qt::AscendingOrder ? "ascending" : "descending");
            // A text saved in the grid is not in the table: no rebuild before the sort.
            if (c.change != SavedInTheGrid)
                grid->refreshsheet(0);
            grid->model()->sort(ColSecond, order);
            EXPECT_EQ(gridIds(), collatedIds(records, order));
        }
    }
}

// Most texts are plain ASCII and are read straight from their bytes, the rest are
// decoded first: mixed in one column they must still order as one compare does,
// on an encoded side and on a code-page side alike.
class OverviewTextSortTest : public OverviewRebuildTest, public ::testing::WithParamInterface<bool> {};

TEST_P(OverviewTextSortTest, AsciiAndDecodedTextsOrderAsOneCompare)
{
    const bool unicodeSide = GetParam();
    openPair(true, unicodeSide);
    grid->model()->setCollationLocale(QLocale(QLocale::German));
    // ASCII signs, case and accent variants, texts sharing long beginnings or
    // one the beginning of another, and a stored NUL.
    const QStringList words = {
        QStringLiteral("apple"),
        QStringLiteral("Apple"),
        QStringLiteral("Äpfel"),
        QStringLiteral("ápple"),
        QStringLiteral("a_b"),
        QStringLiteral("a[b"),
        QStringLiteral("a`b"),
        QStringLiteral("aZ"),
        QStringLiteral("az"),
        QStringLiteral("b&w"),
        QStringLiteral("B&W"),
        QStringLiteral("&#269;"),
        QStringLiteral("Zürich"),
        QStringLiteral("zurich"),
        QStringLiteral("ZURICH"),
        QStringLiteral("abcd"),
        QStringLiteral("abcde"),
        QStringLiteral("ABCDabcd"),
        QStringLiteral("abcdabcé"),
        QStringLiteral("abc"),
        QStringLiteral("abc") + QChar(0),
        QStringLiteral("word number 12 meaning"),
        QStringLiteral("word number 120 meaning"),
        QStringLiteral("Word Number 12 Meaning"),
        QStringLiteral("word number 12 meaninG "),
        QStringLiteral("čaj"),
        QStringLiteral(""),
    };
    QRandomGenerator rng(11);
    QList<std::pair<int, QString>> records;
    for (int id = 1; id <= 120; ++id) {
        const QString w = words[int(rng.bounded(words.size()))];
        const QByteArray stored = unicodeSide ? StrToUnicode(w) : ToCodePage(w);
        records.append({id, unicodeSide ? UnicodeToStr(stored) : CodePage::toUnicode(stored)});
        addRecord(id, "x", stored);
    }
    for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
        const QList<int> ids = collatedIds(records, order);
        grid->refreshsheet(0);
        grid->model()->sort(ColSecond, order);
        EXPECT_EQ(gridIds(), ids) << (order == Qt::AscendingOrder ? "ascending" : "descending");
        // A second sort starts from the first one's order, not from ID order.
        grid->model()->sort(ColSecond, order);
        EXPECT_EQ(gridIds(), ids) << "sorted twice";
    }
}

INSTANTIATE_TEST_SUITE_P(Sides, OverviewTextSortTest, ::testing::Values(true, false),
                         [](const auto& param) { return param.param ? "Encoded" : "CodePage"; });
