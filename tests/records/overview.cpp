/*
 * Checks what the overview lists and shows for a pair. The tests write records straight into the
 * table tst, choose filters, user and direction through the settings, and call refreshsheet(),
 * which rebuilds the model from both; a change made to either only shows after that call. They
 * then read the model's cells, fonts and maxima, or act on the grid and look at what reached the
 * database. The later tests cover sorting by the alphabet of a locale and the text the export
 * appends for each cell.
 */
#include "RecordsFixture.h"

#include "records/OverviewQuery.h"

#include <algorithm>

// The window is the top 30 steps below the maximum: its lower edge is maximum - 30, but not below
// 0, and values at or under it show 0. With 45 the edge is 15, so 20 shows 5, 15 shows 0 and 45
// shows 30. With 31 the edge is 1 and 7 shows 6; up to 30 a value shows unchanged.
TEST(OverviewWindowedValue, ShowsTheThirtyHighestSteps)
{
    struct Case {
        int value, maximum, shown;
    } cases[] = {{20, 45, 5}, {10, 45, 0}, {45, 45, 30}, {15, 45, 0}, {20, 30, 20}, {0, 0, 0}, {7, 31, 6}};
    for (const Case& c : cases)
        EXPECT_EQ(OverviewQuery::windowedValue(c.value, c.maximum), c.shown) << c.value << " of " << c.maximum;
}

class OverviewTest : public RecordsFixture {};

TEST_F(OverviewTest, RecordsWithEmptyL1AreNeverListed)
{
    openPair();
    addRecord(1, "one", "eins");
    addRecord(2, "", "zwei");
    // Leaves L1 out of the insert, in contrast to record 2, which stores an empty text. Neither
    // may be listed.
    db.ExecSQL(QStringLiteral("INSERT INTO tst (Id, L2) VALUES (3, 'drei')"));
    // An empty L2 is no reason to leave a record out.
    addRecord(4, "four", "");
    db.Commit();
    // The rule stays with L1 even when direction 1 puts L2 in the first column.
    for (int direction : {0, 1}) {
        settings->setDirectionq(direction);
        grid->refreshsheet(0);
        EXPECT_EQ(gridIds(), (QList<int>{1, 4})) << "direction " << direction;
    }
}

TEST_F(OverviewTest, FiltersAndLimitKeepIdOrderAndCountMatchingRecordsOnly)
{
    openPair();
    // Inserted out of order; right counters of user 1 in direction L-P.
    const int goods[] = {0, 5, 1, 7, 3, 9, 2};
    // goods is indexed by ID - 1, so record 2 has 5, record 4 has 7 and record 6 has 9, whatever
    // the order of insertion.
    for (int id : {7, 3, 5, 1, 6, 2, 4}) {
        addRecord(id, "w" + QByteArray::number(id), "x");
        setColumn(id, QStringLiteral("GoodAnsWA"), goods[id - 1]);
    }
    // The first call switches the filter on, the second gives its threshold. At least 2 drops
    // records 1 and 3, with 0 and 1.
    settings->setMinGood(1);
    settings->setMinGoodN(2);
    grid->refreshsheet(0);
    EXPECT_EQ(gridIds(), (QList<int>{2, 4, 5, 6, 7}));
    EXPECT_EQ(grid->model()->maxGood(), 9);

    // At most 7 drops record 6, leaving 2, 4, 5 and 7; the limit of 3 then takes the first three
    // by ID. It counts records that pass the filters, not rows read.
    settings->setMaxGood(1);
    settings->setMaxGoodN(7);
    settings->setRCLimit(1);
    settings->setRCLimitN(3);
    grid->refreshsheet(0);
    EXPECT_EQ(gridIds(), (QList<int>{2, 4, 5}));
    // The maximum right filter caps the maximum too.
    EXPECT_EQ(grid->model()->maxGood(), 7);

    // Nothing reaches 100. An empty selection must give 0 for both maxima, not the values of the
    // previous one.
    settings->setMinGoodN(100);
    grid->refreshsheet(0);
    EXPECT_TRUE(gridIds().isEmpty());
    EXPECT_EQ(grid->model()->maxGood(), 0);
    EXPECT_EQ(grid->model()->maxBad(), 0);
}

// Counters have a column for each user and direction. Record 2 gets values in two sets, so showing
// 9 in place of 4 would mean the wrong set was read.
TEST_F(OverviewTest, ScopeFollowsLessonTopicUserAndDirection)
{
    openPair();
    addRecord(1, "a", "b", 1, 1);
    addRecord(2, "c", "d", 2, 1);
    addRecord(3, "e", "f", 2, 0);
    setColumn(2, QStringLiteral("GoodAnsQSF"), 4);
    setColumn(2, QStringLiteral("BadAnsQSF"), 2);
    setColumn(2, QStringLiteral("GoodAnsWA"), 9);
    settings->setCless(1);
    settings->setClesson(2);
    settings->setTypeqq(5); // other: Typeq 0
    grid->refreshsheet(0);
    // Lesson 2 holds records 2 and 3, and only record 3 has topic 0.
    EXPECT_EQ(gridIds(), (QList<int>{3}));

    settings->setTypeqq(0);
    // User and direction must change together to reach the QSF columns filled above.
    settings->setWhoq(1);
    settings->setDirectionq(1);
    grid->refreshsheet(0);
    ASSERT_EQ(gridIds(), (QList<int>{2, 3}));
    const OverviewModel* m = grid->model();
    EXPECT_EQ(m->cellText(0, ColRight), "4");
    EXPECT_EQ(m->cellText(0, ColWrong), "2");
    // The largest right count in the selection is 4, under 30, so the bar shows the value itself.
    EXPECT_EQ(m->cellText(0, ColRightBar), "4");
}

TEST_F(OverviewTest, BarsAreWindowedAgainstTheSelectionMaximum)
{
    openPair();
    addRecord(1, "a", "b");
    addRecord(2, "c", "d");
    addRecord(3, "e", "f");
    setColumn(1, QStringLiteral("GoodAnsWA"), 45);
    setColumn(2, QStringLiteral("GoodAnsWA"), 20);
    setColumn(3, QStringLiteral("GoodAnsWA"), 10);
    grid->refreshsheet(0);
    const OverviewModel* m = grid->model();
    // The maximum is 45, so the window starts at 15: 20 gives a bar of 5 and 10 gives 0, while the
    // number column still shows the full 20.
    EXPECT_EQ(m->cellText(1, ColRightBar), "5");
    EXPECT_EQ(m->cellText(1, ColRight), "20");
    EXPECT_EQ(m->cellText(2, ColRightBar), "0");
    // The bar is also available as a number through its own role; the record with the maximum
    // fills all 30 steps.
    EXPECT_EQ(m->data(m->index(0, ColRightBar), OverviewModel::BarValueRole).toInt(), 30);
}

TEST_F(OverviewTest, DirectionSwapsTheLanguageColumnsAndTheirFontsOnly)
{
    // The first side is stored encoded and the second in the code page, so each text is written
    // below in the form of its own side.
    openPair(true, false);
    db.ExecSQL(QStringLiteral("UPDATE lnglist SET FName4='Serif4', FStyle4=1, FName5='Sans5', FStyle5=2, L2RL=1 "
                              "WHERE tableq='tst'"));
    db.Commit();
    // The pair in memory was loaded before the update, so it is read again to pick up the new
    // fonts and the right-to-left setting.
    pair = loadActivePair(db, QStringLiteral("tst"));
    addRecord(1, StrToUnicode(QStringLiteral("Příliš")), CodePage::fromUnicode(QStringLiteral("zu viel")));
    setColumn(1, QStringLiteral("baseq"), StrToUnicode(QStringLiteral("poznámka")));
    setColumn(1, QStringLiteral("basew"), QByteArray("Notiz &#34;x&#34;"));

    grid->refreshsheet(0);
    const OverviewModel* m = grid->model();
    EXPECT_EQ(m->headerText(ColFirst), QStringLiteral("Čeština"));
    EXPECT_EQ(m->cellText(0, ColFirst), QStringLiteral("Příliš"));
    EXPECT_EQ(m->cellText(0, ColSecond), QStringLiteral("zu viel"));
    // A side without encoding shows its bytes as stored.
    EXPECT_EQ(m->cellText(0, ColB), QStringLiteral("Notiz &#34;x&#34;"));
    EXPECT_EQ(m->columnFont(ColFirst).family(), "Serif4");
    EXPECT_EQ(m->columnFont(ColSecond).family(), "Sans5");
    EXPECT_TRUE(m->columnAlignment(ColSecond) & Qt::AlignRight);

    // Header, text, font and alignment must move together, since all of them belong to the
    // language and not to the column's position.
    settings->setDirectionq(1);
    grid->refreshsheet(0);
    EXPECT_EQ(m->headerText(ColFirst), QStringLiteral("Deutsch"));
    EXPECT_EQ(m->cellText(0, ColFirst), QStringLiteral("zu viel"));
    EXPECT_EQ(m->cellText(0, ColSecond), QStringLiteral("Příliš"));
    EXPECT_EQ(m->columnFont(ColFirst).family(), "Sans5");
    EXPECT_TRUE(m->columnFont(ColFirst).bold());
    EXPECT_EQ(m->columnFont(ColSecond).family(), "Serif4");
    EXPECT_TRUE(m->columnFont(ColFirst).bold());
    EXPECT_TRUE(m->columnAlignment(ColFirst) & Qt::AlignRight);
    EXPECT_TRUE(m->columnAlignment(ColSecond) & Qt::AlignLeft);
    // The A and B groups keep their sides.
    EXPECT_EQ(m->columnFont(ColA).family(), "Serif4");
    EXPECT_EQ(m->columnFont(ColB).family(), "Sans5");
    EXPECT_EQ(m->cellText(0, ColA), QStringLiteral("poznámka"));
}

// A marker of 7 is neither state, so its cell is empty and cannot be checked; a click there has no
// value to overwrite.
TEST_F(OverviewTest, MarkerCellShowsOnlyZeroOrOneAndWritesItsRecord)
{
    openPair();
    addRecord(1, "a", "b");
    addRecord(2, "c", "d");
    addRecord(3, "e", "f");
    setColumn(2, QStringLiteral("markerq"), 1);
    setColumn(3, QStringLiteral("markerq"), 7);
    grid->refreshsheet(0);
    OverviewModel* m = grid->model();
    EXPECT_EQ(m->cellText(0, ColMarker), "False");
    EXPECT_EQ(m->cellText(1, ColMarker), "True");
    EXPECT_EQ(m->cellText(2, ColMarker), "");
    EXPECT_FALSE(m->flags(m->index(2, ColMarker)) & Qt::ItemIsUserCheckable);

    // No current record: nothing is written and the cell goes back.
    m->setData(m->index(0, ColMarker), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(stored(1, "markerq"), "0");
    EXPECT_EQ(m->cellText(0, ColMarker), "False");

    // Selecting a row makes its record the current one. The same setData() call that was dropped
    // above now writes to the table.
    grid->selectRow(0);
    EXPECT_EQ(run.currentRecordId(), 1);
    m->setData(m->index(0, ColMarker), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(stored(1, "markerq"), "1");
    EXPECT_EQ(stored(2, "markerq"), "1");

    // The second way to change the marker: it acts on the current record and updates the cell as
    // well as the table.
    grid->setCurrentMarker(false);
    EXPECT_EQ(stored(1, "markerq"), "0");
    EXPECT_EQ(m->cellText(0, ColMarker), "False");
}

TEST_F(OverviewTest, ColumnLayoutIsStoredPerPairExceptTheRunOnlyColumns)
{
    openPair();
    grid->setColumnVisible(ColId, false);
    // Made visible without being stored: the check after the layout is applied again shows that
    // the column keeps this for the run.
    grid->setColumnVisible(ColLesson, true);
    EXPECT_EQ(number("SELECT FCV6 FROM lnglist WHERE tableq='tst'"), 0);
    grid->setRowHeight(22);
    EXPECT_EQ(number("SELECT FRows FROM lnglist WHERE tableq='tst'"), 22);
    // Noting a width and storing it are separate steps; the database is read only after the save.
    grid->noteColumnWidth(ColB2, 133);
    grid->saveColumnWidths();
    EXPECT_EQ(number("SELECT FColw13 FROM lnglist WHERE tableq='tst'"), 133);

    // While settings load, the row height is neither applied nor stored.
    {
        // The guard lasts for this block only, and the check after it expects the earlier height
        // of 22.
        Settings::LoadingGuard guard(*settings);
        grid->setRowHeight(50);
    }
    EXPECT_EQ(number("SELECT FRows FROM lnglist WHERE tableq='tst'"), 22);

    // Reads the stored layout back first, so applyPairLayout() works from the database and not
    // from what the pair held before the changes.
    pair = loadActivePair(db, QStringLiteral("tst"));
    grid->applyPairLayout();
    EXPECT_FALSE(grid->columnVisible(ColId));
    EXPECT_TRUE(grid->columnVisible(ColLesson)); // not stored, kept for the run
    EXPECT_EQ(grid->rowHeight(), 22);
}

TEST_F(OverviewTest, SortingKeepsRowsWholeAndTheRebuildRestoresIdOrder)
{
    openPair();
    addRecord(1, "cherry", "c");
    addRecord(2, "Apple", "a");
    addRecord(3, "banana", "b");
    setColumn(1, QStringLiteral("GoodAnsWA"), 2);
    setColumn(3, QStringLiteral("GoodAnsWA"), 11);
    grid->refreshsheet(0);
    OverviewModel* m = grid->model();
    m->sort(ColFirst, Qt::AscendingOrder);
    EXPECT_EQ(gridIds(), (QList<int>{2, 3, 1}));
    // Taken from record 2, now in the first row: the other cells must move along with the sorted
    // one.
    EXPECT_EQ(m->cellText(0, ColSecond), "a");
    // The counts 11, 2 and 0 sort as numbers. Compared as text, "2" would come before "11" and the
    // order would be 1, 3, 2.
    m->sort(ColRight, Qt::DescendingOrder);
    EXPECT_EQ(gridIds(), (QList<int>{3, 1, 2}));
    // A sort lasts until the next rebuild, which lists by ID again.
    grid->refreshsheet(0);
    EXPECT_EQ(gridIds(), (QList<int>{1, 2, 3}));
}

TEST_F(OverviewTest, GridKeysNeedACurrentRecord)
{
    openPair();
    addRecord(1, "a", "b");
    grid->refreshsheet(0);
    QList<int> shortcuts;
    QObject::connect(grid.get(), &OverviewGrid::recordingShortcut, [&shortcuts](int s) { shortcuts << s; });
    // Without a current record the key still counts as handled, but it gives a notice and no
    // shortcut.
    EXPECT_TRUE(grid->handleKey(Qt::Key_Q));
    EXPECT_EQ(notices.size(), 1);
    EXPECT_TRUE(shortcuts.isEmpty());
    grid->selectRow(0);
    // The five keys give the shortcuts 0 to 4 in the order Q, W, E, R, T. Any other key, such as
    // A, must be reported as not handled.
    for (int key : {Qt::Key_Q, Qt::Key_W, Qt::Key_E, Qt::Key_R, Qt::Key_T})
        EXPECT_TRUE(grid->handleKey(key));
    EXPECT_FALSE(grid->handleKey(Qt::Key_A));
    EXPECT_EQ(shortcuts, (QList<int>{0, 1, 2, 3, 4}));
}

TEST_F(OverviewTest, HiddenOverviewIsNotRebuilt)
{
    openPair();
    addRecord(1, "a", "b");
    // With the overview hidden, refreshsheet() returns without filling the model, so the one
    // record does not appear.
    grid->setOverviewShown(false);
    grid->refreshsheet(0);
    EXPECT_EQ(grid->model()->rowCount(), 0);
}

// Text columns follow the alphabet of the collation locale; the texts of each case
// are in that alphabet's order, and code-unit order would misplace them.
TEST_F(OverviewTest, TextColumnsSortInTheAlphabetOfTheCollationLocale)
{
    const struct {
        QLocale::Language language;
        QStringList alphabetical;
    } cases[] = {
        // "č" after "c", "ch" after "h".
        {QLocale::Czech, {"cukr", "čaj", "dům", "hrad", "chata", "info", "řeka", "Šíp", "žena"}},
        // "ä" with "a", "ß" as "ss".
        {QLocale::German, {"Affe", "Ärger", "Bär", "Strasse", "Straßenbahn", "Strauß", "Zug"}},
        // "å", "ä", "ö" after "z".
        {QLocale::Swedish, {"apa", "zebra", "åska", "ärlig", "öl", "Örn"}},
    };
    openPair();
    for (const auto& c : cases) {
        const QStringList& words = c.alphabetical;
        SCOPED_TRACE(QLocale(c.language).name().toStdString());
        // Each language starts with an empty table, so the IDs can begin at 1 again.
        db.ExecSQL(QStringLiteral("DELETE FROM tst"));
        // Stored backwards, so ID order is never the answer.
        for (int i = 0; i < words.size(); ++i)
            addRecord(i + 1, StrToUnicode(words[words.size() - 1 - i]), "x");
        // Set before the rebuild and the sorts, which then run with this language's rules.
        grid->model()->setCollationLocale(QLocale(c.language));
        grid->refreshsheet(0);
        OverviewModel* m = grid->model();
        for (Qt::SortOrder order : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            m->sort(ColFirst, order);
            QStringList shown;
            for (int r = 0; r < m->rowCount(); ++r)
                shown << m->cellText(r, ColFirst);
            // Descending must be the exact reverse of the alphabet, so one word list serves both
            // orders.
            QStringList expected = words;
            if (order == Qt::DescendingOrder)
                std::reverse(expected.begin(), expected.end());
            EXPECT_EQ(shown, expected) << (order == Qt::AscendingOrder ? "ascending" : "descending");
        }
    }
}

// Export appends each cell's text to its line rather than asking for it: what
// it appends is what the grid shows, in both directions, for texts of either
// side decoded or as stored, a text saved from the editor, and every number column.
TEST_F(OverviewTest, AppendedCellTextsAreTheShownTexts)
{
    openPair(true, false);
    // The texts mix valid character references with broken ones: a letter among the digits, a
    // missing semicolon, a number too large for any character. A shortcut in the appending path
    // that decodes differently from the cell would show up here. The counters include a negative
    // one, and the markers 7 and -1 are neither of the two states.
    struct Record {
        const char* l1; // stored on the encoded side
        const char* l2; // stored in the code page
        const char* baseq;
        const char* basew;
        int good, bad, marker;
    } records[] = {
        {"plain ascii", "zu viel", "", "", 0, 0, 0},
        {"P&#345;&#237;li&#353;", "\xE8ist", "pozn&#225;mka", "Notiz &#34;x&#34;", 45, 3, 1},
        {"&#12x; &amp; &#269", "a;b\"c@", "&#128512;", "\xFC", -3, 31, 7},
        {"&#99999999999;&#", "", "n", "&", 12, 0, -1},
    };
    int id = 0;
    for (const Record& r : records) {
        ++id;
        addRecord(id, r.l1, r.l2, id, id % 3);
        setColumn(id, QStringLiteral("baseq"), QByteArray(r.baseq));
        setColumn(id, QStringLiteral("basew"), QByteArray(r.basew));
        setColumn(id, QStringLiteral("GoodAnsWA"), r.good);
        setColumn(id, QStringLiteral("BadAnsWA"), r.bad);
        setColumn(id, QStringLiteral("markerq"), r.marker);
    }
    for (int direction : {0, 1}) {
        SCOPED_TRACE(direction);
        settings->setDirectionq(direction);
        grid->refreshsheet(0);
        OverviewModel* m = grid->model();
        // Replaces texts in the model after the rebuild, so the comparison also covers cells that
        // were not read from the database.
        m->setRecordTexts(2, QStringLiteral("uložené"), QStringLiteral("gespeichert"), QString(), QStringLiteral("B"));
        // A missing row would otherwise go unnoticed, as the loops below only visit the rows that
        // exist.
        ASSERT_EQ(m->rowCount(), int(std::size(records)));
        for (int r = 0; r < m->rowCount(); ++r)
            for (int c = 0; c < OverviewColumnCount; ++c) {
                // The text already in the line must survive: an implementation that assigned
                // instead of appending would lose the bar.
                QString appended = QStringLiteral("|");
                m->appendCellText(appended, m->row(r), c);
                EXPECT_EQ(appended, QStringLiteral("|") + m->cellText(r, c)) << "row " << r << " column " << c;
            }
    }
}
