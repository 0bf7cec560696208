/*
 * Tests how interface texts reach the widgets: slot lists name the places that show text, table
 * rows fill them in order, and the result is applied by object name. The first tests check the
 * built slot lists against the English source file without a database. The next ones run the
 * assignment and the widget update on small hand-made data. The fixture tests then drive the whole
 * path through a temporary installation: a language number picks a table, its rows become texts by
 * key, and the choice is stored. Rows match slots by position, so much of the checking is about
 * order, unique keys and window numbers.
 */
#include "support/TempInstall.h"

#include "localisation/MainWindowSlots.h"
#include "localisation/ProgramLanguage.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"
#include "widgets/FlipPanel.h"
#include "widgets/RockerSwitch.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QSet>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Collects the first tab-separated column of the English text file, leaving out empty lines and
// lines starting with '#'. The file is read from the source tree, so a key added there counts
// without building a database. A file that can't be opened fails the calling test through
// EXPECT_TRUE, but the function still returns, with an empty set.
QSet<QString> englishKeys()
{
    QFile f(QStringLiteral(TESMOLI_SOURCE_DIR "/data/texts/en.tsv"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    QSet<QString> keys;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.isEmpty() && !line.startsWith('#'))
            keys.insert(QString::fromUtf8(line.left(line.indexOf('\t'))));
    return keys;
}

} // namespace

// Pins the head of the list by index: languages at 0 to 26, the "Program Language" entry at 27,
// then the seven top menus at 28 to 34. Rows are matched by position, so an entry inserted among
// these would shift the texts of those after it.
TEST(MainWindowSlots, ListStartsWithLanguagesThenTheMenusAndHasUniqueKeys)
{
    const WindowSlotList list = mainWindowSlotList();
    // ASSERT stops the test here, because the fixed indexes below would run past the end of a
    // short list.
    ASSERT_GT(list.entries.size(), 200);
    EXPECT_EQ(list.entries[0].key, QStringLiteral("English1"));
    EXPECT_EQ(list.entries[26].key, QStringLiteral("Thai1"));
    EXPECT_EQ(list.entries[27].czech, QStringLiteral("Program Language"));
    const QStringList tops{QStringLiteral("Soubor"),  QStringLiteral("Zobrazení"), QStringLiteral("Výběr testu"),
                           QStringLiteral("Test"),    QStringLiteral("Audio"),     QStringLiteral("Nastavení"),
                           QStringLiteral("Nápověda")};
    for (int i = 0; i < tops.size(); ++i)
        EXPECT_EQ(list.entries[28 + i].czech, tops[i]);
    // Texts are looked up by key, so a repeated key would leave two slots competing for one text.
    QSet<QString> keys;
    for (const TextSlot& s : list.entries) {
        EXPECT_FALSE(keys.contains(s.key)) << s.key.toStdString();
        keys.insert(s.key);
    }
}

// Main window keys are looked up in the English file as they stand, with no window prefix. Keys
// starting with "x_" are messages rather than controls: they carry number 8 and need a real Czech
// text, where a bare "x" does not count.
TEST(MainWindowSlots, EveryMessageLabelAndEverySlotHasRealEnglish)
{
    const WindowSlotList list = mainWindowSlotList();
    const QSet<QString> english = englishKeys();
    int messages = 0;
    for (const TextSlot& s : list.entries) {
        EXPECT_TRUE(english.contains(s.key)) << "no English for " << s.key.toStdString();
        if (s.key.startsWith(QLatin1String("x_"))) {
            ++messages;
            EXPECT_NE(s.czech, QStringLiteral("x")) << s.key.toStdString();
            EXPECT_EQ(s.lesson, 8);
        }
    }
    // These labels are checked against the English file directly, so dropping one there fails even
    // if its slot has gone from the list as well.
    for (const char* label : {"x_EndOfTest", "x_Words", "x_PRE", "x_LSS", "x_FIL", "x_User1", "x_Null", "x_FNCC",
                              "x_REALLY", "x_RR", "x_EXP", "x_Permitt", "x_P4", "x_AUI", "x_AUE", "x_NOID", "x_WAV"})
        EXPECT_TRUE(english.contains(QLatin1String(label))) << label;
    // A lower bound, so new messages can be added without touching the test, while losing a block
    // of them is noticed.
    EXPECT_GE(messages, 46);
}

// Menu entries added late take their caption slots at the end of the list under
// number 8, so the rows of every text table laid out before them keep their places.
TEST(MainWindowSlots, LateMenuEntriesTakeTheirSlotsAtTheEnd)
{
    const WindowSlotList list = mainWindowSlotList();
    // Stays -1 if the marker slot is missing. The assertion after the loop catches that; otherwise
    // every position would count as being behind the marker and the order check would prove
    // nothing.
    qsizetype guidanceEnd = -1;
    for (qsizetype i = 0; i < list.entries.size(); ++i)
        if (list.entries[i].key == QLatin1String("VrLevelBar16.hint"))
            guidanceEnd = i;
    ASSERT_GT(guidanceEnd, 0);
    int late = 0;
    for (const MenuEntry& e : mainMenuEntries()) {
        if (!e.slotAtEnd)
            continue;
        ++late;
        // Counts matches instead of stopping at the first, so both a missing slot and a doubled
        // one fail the check for exactly 1.
        int found = 0;
        for (qsizetype i = 0; i < list.entries.size(); ++i)
            if (list.entries[i].key == e.name) {
                ++found;
                EXPECT_GT(i, guidanceEnd) << e.name.toStdString();
                EXPECT_EQ(list.entries[i].lesson, 8) << e.name.toStdString();
                EXPECT_EQ(list.entries[i].czech, e.czech);
            }
        EXPECT_EQ(found, 1) << e.name.toStdString();
    }
    // Without this the test would pass when no menu entry is flagged slotAtEnd.
    EXPECT_GE(late, 4);
}

// The dialogs' keys repeat across windows, so their English is named with the window.
TEST(DialogSlots, EveryDialogSlotHasEnglishOfItsOwnWindowAndUniqueKeys)
{
    const QSet<QString> english = englishKeys();
    const QList<WindowSlotList>& windows = allWindowSlotLists();
    // The loop skips the first list, so there must be a second one for the test to check anything.
    ASSERT_GT(windows.size(), 1);
    QSet<int> numbers;
    for (const WindowSlotList& w : windows.mid(1)) {
        QSet<QString> keys;
        for (const TextSlot& s : w.entries) {
            EXPECT_TRUE(english.contains(w.window + QLatin1Char('/') + s.key))
                << "no English for " << w.window.toStdString() << "/" << s.key.toStdString();
            EXPECT_FALSE(keys.contains(s.key)) << w.window.toStdString() << " repeats " << s.key.toStdString();
            keys.insert(s.key);
        }
        // Guards the calls to first() below. The first entry's number stands for the whole window
        // here, and two windows sharing one would draw on the same table rows.
        ASSERT_FALSE(w.entries.isEmpty());
        EXPECT_FALSE(numbers.contains(w.entries.first().lesson)) << w.window.toStdString() << " shares its number";
        numbers.insert(w.entries.first().lesson);
    }
}

// Slots are served by window number, 1 before 8, and in list order within a number, so "late"
// comes first in the list but takes the last row. A text of several lines uses one row per line.
// The slot with the empty key uses up "skipped" without storing it, which keeps "two" lined up
// with "b".
TEST(AssignSlots, RowsGoToSlotsByPositionAndShortTablesKeepTheRest)
{
    WindowSlotList w;
    w.entries = {{QStringLiteral("late"), QStringLiteral("pozdě"), 8},
                 {QStringLiteral("a"), QStringLiteral("jedna"), 1},
                 {QStringLiteral("memo"), QStringLiteral("řádek 1\r\nřádek 2"), 1},
                 {QString(), QStringLiteral("nic"), 1},
                 {QStringLiteral("b"), QStringLiteral("dvě"), 1}};

    // Window number 1 rows first (by Id), then 8; the memo takes two rows.
    auto t = assignSlots(w, {QStringLiteral("one"), QStringLiteral("line 1"), QStringLiteral("line 2"),
                             QStringLiteral("skipped"), QStringLiteral("two"), QStringLiteral("late")});
    EXPECT_EQ(t.value(QStringLiteral("a")), QStringLiteral("one"));
    EXPECT_EQ(t.value(QStringLiteral("memo")), QStringLiteral("line 1\r\nline 2"));
    EXPECT_EQ(t.value(QStringLiteral("b")), QStringLiteral("two"));
    EXPECT_EQ(t.value(QStringLiteral("late")), QStringLiteral("late"));
    EXPECT_FALSE(t.contains(QString()));

    // Two rows cover "a" and only the first line of "memo". A half-filled memo is not mixed: it
    // keeps its whole Czech text, and "b", which has no row left, keeps "dvě".
    t = assignSlots(w, {QStringLiteral("one"), QStringLiteral("line 1")});
    EXPECT_EQ(t.value(QStringLiteral("a")), QStringLiteral("one"));
    EXPECT_EQ(t.value(QStringLiteral("memo")), QStringLiteral("řádek 1\r\nřádek 2"));
    EXPECT_EQ(t.value(QStringLiteral("b")), QStringLiteral("dvě"));
}

// A plain key sets the caption, and ".hint" sets the tool tip, with "\r\n" turned into "\n". A
// tab's caption is found through the object name of its page, since the tab itself has none. A key
// that matches no object is passed over.
TEST(ApplySlotTexts, CaptionsHintsAndTabsByObjectName)
{
    QWidget root;
    root.setObjectName(QStringLiteral("root"));
    auto* menu = new QMenu(&root);
    menu->setObjectName(QStringLiteral("Soubor1"));
    QAction* item = menu->addAction(QStringLiteral("x"));
    item->setObjectName(QStringLiteral("Konec1"));
    auto* button = new QToolButton(&root);
    button->setObjectName(QStringLiteral("SpeedButton1"));
    auto* tabs = new QTabWidget(&root);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("NxTabSheet2"));
    tabs->addTab(page, QStringLiteral("x"));

    applySlotTexts(&root, {{QStringLiteral("Soubor1"), QStringLiteral("File")},
                           {QStringLiteral("Konec1"), QStringLiteral("Exit")},
                           {QStringLiteral("SpeedButton1"), QStringLiteral("Wrong")},
                           {QStringLiteral("SpeedButton1.hint"), QStringLiteral("Two\r\nlines")},
                           {QStringLiteral("NxTabSheet2"), QStringLiteral("Parameters")},
                           {QStringLiteral("NoSuchControl"), QStringLiteral("ignored")}});
    EXPECT_EQ(menu->title(), QStringLiteral("File"));
    EXPECT_EQ(item->text(), QStringLiteral("Exit"));
    EXPECT_EQ(button->text(), QStringLiteral("Wrong"));
    EXPECT_EQ(button->toolTip(), QStringLiteral("Two\nlines"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Parameters"));
}

// Covers the suffixes that address parts of a widget. Column and entry numbers count from 0, and
// "item-1" is the last entry: after the insertion the list has four entries, so it reaches index 3
// and leaves "#123456" at index 2 alone. Numbers out of range and unknown suffixes change nothing,
// and no column is added for "header7".
TEST(ApplySlotTexts, FlipTitlesRockerSidesTableHeadingsAndListEntries)
{
    QWidget root;
    auto* flip = new TFlipPanel(QStringLiteral("User"), &root);
    flip->setObjectName(QStringLiteral("FlipUser"));
    auto* rocker = new TRockerSwitch(&root);
    rocker->setObjectName(QStringLiteral("VrRocker1"));
    rocker->setTexts(QStringLiteral("Stop"), QStringLiteral("Start"));
    auto* grid = new QTableWidget(0, 2, &root);
    grid->setObjectName(QStringLiteral("GridView1"));
    grid->setHorizontalHeaderLabels({QStringLiteral("Lekce"), QStringLiteral("Celkem")});
    auto* colours = new QComboBox(&root);
    colours->setObjectName(QStringLiteral("Colours"));
    colours->addItems({QStringLiteral("Bílá"), QStringLiteral("Černá"), QStringLiteral("Jiná…")});
    // An entry added later sits before the closing one, which is addressed from the end.
    colours->insertItem(2, QStringLiteral("#123456"));

    applySlotTexts(&root, {{QStringLiteral("FlipUser"), QStringLiteral("Uživatel")},
                           {QStringLiteral("VrRocker1.on"), QStringLiteral("Go")},
                           {QStringLiteral("VrRocker1.off"), QStringLiteral("Halt")},
                           {QStringLiteral("GridView1.header1"), QStringLiteral("Total")},
                           {QStringLiteral("GridView1.header7"), QStringLiteral("no such column")},
                           {QStringLiteral("Colours.item1"), QStringLiteral("Black")},
                           {QStringLiteral("Colours.item-1"), QStringLiteral("Other…")},
                           {QStringLiteral("Colours.item9"), QStringLiteral("no such entry")},
                           {QStringLiteral("Colours.unknown"), QStringLiteral("ignored")}});
    EXPECT_EQ(flip->title(), QStringLiteral("Uživatel"));
    EXPECT_EQ(rocker->onText(), QStringLiteral("Go"));
    EXPECT_EQ(rocker->offText(), QStringLiteral("Halt"));
    EXPECT_EQ(grid->horizontalHeaderItem(0)->text(), QStringLiteral("Lekce"));
    EXPECT_EQ(grid->horizontalHeaderItem(1)->text(), QStringLiteral("Total"));
    EXPECT_EQ(grid->columnCount(), 2);
    const QStringList entries = {colours->itemText(0), colours->itemText(1), colours->itemText(2),
                                 colours->itemText(3)};
    EXPECT_EQ(entries, (QStringList{QStringLiteral("Bílá"), QStringLiteral("Black"), QStringLiteral("#123456"),
                                    QStringLiteral("Other…")}));
}

// Gives each test its own installation and an open database on it. The members' order matters: db
// is declared after install, so it is destroyed before the installation that holds its file.
class ProgramLanguageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        db.DBName = install.dbPath();
        db.Open();
    }
    // Reads the number from the database rather than from a ProgramLanguage object, so a test can
    // tell a stored choice from one held only in memory.
    int storedLanguage()
    {
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT langstat FROM resstat"));
        ds.Open();
        return int(ds.Field(0).AsIntegerOr(-1));
    }
    TempInstall install;
    TSLDatabase db;
};

// The list is indexed from 0 while offered() takes the language number from 1, so language 8 is
// languages[7]. Hiding, showing and hiding again checks that the setting can be changed
// repeatedly, and each check calls LANGSET anew to see what was stored.
TEST_F(ProgramLanguageTest, LangsetReadsTheCurrentLanguageAndWhichAreOffered)
{
    const LanguageSettings s = LANGSET(db);
    EXPECT_EQ(s.current, 1);
    ASSERT_EQ(s.languages.size(), 27);
    EXPECT_EQ(s.languages[7].table, QStringLiteral("res_cs"));
    // Every language is offered as built.
    for (int n = 1; n <= 27; ++n)
        EXPECT_TRUE(s.offered(n)) << n;
    setLanguageOffered(db, 2, false);
    EXPECT_FALSE(LANGSET(db).offered(2));
    setLanguageOffered(db, 2, true);
    EXPECT_TRUE(LANGSET(db).offered(2));
    setLanguageOffered(db, 2, false);
    EXPECT_FALSE(LANGSET(db).offered(2));
}

// With nullptr for the window no widgets are updated, but the number is still stored and the texts
// can be read by key.
TEST_F(ProgramLanguageTest, ApplyingALanguageStoresItAndGivesItsTexts)
{
    ProgramLanguage language(db);
    language.APPLNGCHNG(8, nullptr);
    EXPECT_EQ(storedLanguage(), 8);
    EXPECT_EQ(language.table(), QStringLiteral("res_cs"));
    EXPECT_EQ(language.text(QStringLiteral("Soubor1")), QStringLiteral("Soubor"));
    EXPECT_EQ(language.text(QStringLiteral("x_NOID")), QStringLiteral("Není vybrán žádný záznam."));

    // A hidden language's table still applies.
    setLanguageOffered(db, 23, false);
    language.APPLNGCHNG(23, nullptr);
    EXPECT_EQ(language.table(), QStringLiteral("res_sk"));
    EXPECT_EQ(language.text(QStringLiteral("Soubor1")), QStringLiteral("Súbor"));
}

// Covers two failures: number 8, whose table has been dropped, and 99, which has no language row.
// Both must throw before anything changes, so the stored number, the object's number and its
// loaded texts all remain those of language 1.
TEST_F(ProgramLanguageTest, MissingTableOrRowAppliesAndStoresNothing)
{
    ProgramLanguage language(db);
    language.APPLNGCHNG(1, nullptr);
    db.ExecSQL(QStringLiteral("DROP TABLE res_cs"));
    db.Commit();
    EXPECT_THROW(language.APPLNGCHNG(8, nullptr), TSLError);
    EXPECT_THROW(language.APPLNGCHNG(99, nullptr), TSLError);
    EXPECT_EQ(storedLanguage(), 1);
    EXPECT_EQ(language.number(), 1);
    EXPECT_EQ(language.text(QStringLiteral("Soubor1")), QStringLiteral("File"));
}

// Tables may hold characters as decimal references: 1488 is hexadecimal 5D0, the first letter
// expected below. The texts must come out decoded, as widgets would otherwise show the reference
// itself.
TEST_F(ProgramLanguageTest, CharacterReferencesAreDecoded)
{
    // The first row of the main window is the "English" language item.
    db.ExecSQL(QStringLiteral("UPDATE res_he SET L2=? WHERE Id=1"), {"&#1488;&#1489;"});
    db.Commit();
    ProgramLanguage language(db);
    language.APPLNGCHNG(10, nullptr);
    EXPECT_EQ(language.text(QStringLiteral("English1")), QString::fromUtf8("\u05D0\u05D1"));
}

// APPLNGCHNG has to run first, because the dialog call takes its rows from the table chosen there.
// It uses the rows numbered 42, in Id order, and shows their L2 text. The slot named after the
// dialog itself becomes the window title, and the "&" in the button caption is kept as the
// shortcut mark.
TEST_F(ProgramLanguageTest, DialogsTakeTheirOwnWindowNumberOfTheCurrentTable)
{
    // A dialog slot list of two rows, stored under a window number of its own.
    db.ExecSQL(QStringLiteral("INSERT INTO res_en (Id, L1, L2, Lesson) VALUES (9001, 'O', 'About', 42), "
                              "(9002, 'Z', '&Close', 42)"));
    db.Commit();
    WindowSlotList about;
    about.entries = {{QStringLiteral("TAboutBox"), QStringLiteral("O programu"), 42},
                     {QStringLiteral("CloseButton"), QStringLiteral("&Zavřít"), 42}};
    QWidget dialog;
    dialog.setObjectName(QStringLiteral("TAboutBox"));
    auto* close = new QToolButton(&dialog);
    close->setObjectName(QStringLiteral("CloseButton"));
    ProgramLanguage language(db);
    language.APPLNGCHNG(1, nullptr);
    language.APPLNGCHNG_D(about, 42, &dialog);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("About"));
    EXPECT_EQ(close->text(), QStringLiteral("&Close"));
}
