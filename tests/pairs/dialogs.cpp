/*
 * Drives the add, delete, change and attach dialogs through their own widgets with simulated
 * clicks and keys, then checks the database, the exported files and the text shown to the user.
 * Questions, notices and file choosers are replaced by callbacks that answer at once, so no modal
 * window stops a run. A test stores its pairs, builds a dialog, calls prepare() to load the state
 * and show() before it clicks. Exports land in a temporary folder, and the attach dialogs read
 * them from there into the database of a second installation.
 */
#include "PairsFixture.h"

#include "pairs/ConnectDBP.h"
#include "pairs/DeleteDBP.h"
#include "pairs/EditDBP.h"
#include "pairs/NewDBP.h"
#include "pairs/NewPair.h"
#include "pairs/PairCatalogue.h"
#include "pairs/PairFields.h"
#include "pairs/SetupPackage.h"
#include "platform/KeyboardLayouts.h"
#include "support/TreeFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Questions, notices and warnings share one list, so a test can check their order across kinds.
// The list grows until a test clears it, which is why most steps clear it just before the click
// they examine.
class PairDialogTest : public PairsFixture {
protected:
    // The callbacks capture the fixture and read its fields when they are called. A test can
    // therefore change openPath after the dialog is built, and the dialogs must not outlive the
    // fixture, which holds for locals of a test body.
    PairDialogs dialogs()
    {
        PairDialogs d;
        // The answer is yes every time, so a deletion runs through to its end, with the question
        // kept as the record that it was asked.
        d.ask = [this](const QString& q) {
            messages << q;
            return true;
        };
        d.inform = [this](const QString& m) { messages << m; };
        d.warn = [this](const QString& m) { messages << m; };
        // The name the dialog proposes is kept and only the folder is chosen here: a proposed
        // ENG.INI is saved as ENG.INI directly below the temporary folder.
        d.saveFile = [this](const QString&, const QString& proposed) { return out.path() + '/' + proposed; };
        // An empty openPath plays the part of a cancelled file chooser.
        d.openFile = [this](const QString&, const QString&) { return openPath; };
        return d;
    }
    // Searches by object name and widget class together, at any depth below the dialog. The names
    // are thus a contract with the dialogs: renaming a widget there fails the expectation, which
    // prints the name that was sought.
    template <class T> T* child(QWidget& w, const char* name)
    {
        T* c = w.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void chooseSupport(QWidget& w, const char* combo, int localeId)
    {
        auto* c = child<QComboBox>(w, combo);
        // The locale id is stored as item data, so the lookup does not depend on the language
        // names displayed or on their order.
        const int index = c->findData(localeId);
        // A failed ASSERT leaves this helper and not the calling test, so the test goes on with
        // the choice not made.
        ASSERT_GE(index, 0);
        c->setCurrentIndex(index);
        // Qt emits activated() for a choice made by the user and not for setCurrentIndex(), so it
        // is sent by hand. Without it the dialog would not react as it does to a real selection.
        emit c->activated(index);
    }
    // Fills the add dialog's fields the way a learner does.
    void fillNewPair(TNewDB& d, const char* table)
    {
        QTest::keyClicks(child<QLineEdit>(d, "EditTable"), QString::fromLatin1(table));
        QTest::keyClicks(child<QLineEdit>(d, "EditSelection"), QStringLiteral("English ") + table);
        // L1 goes first: the check that follows the L2 choice returns to the L1 layout, which has
        // to be known by then.
        chooseSupport(d, "ComboL1Support", 1029);
        chooseSupport(d, "ComboL2Support", 1033);
        child<QComboBox>(d, "ComboL1Name")->setEditText(QStringLiteral("Čeština"));    // typed text, not ASCII
        child<QComboBox>(d, "ComboL2Name")->setEditText(QStringLiteral("Angličtina")); // typed text, not ASCII
        child<QComboBox>(d, "ComboL1Menu")->setEditText(QStringLiteral("Česky"));      // typed text, not ASCII
        child<QComboBox>(d, "ComboL2Menu")->setEditText(QStringLiteral("Anglicky"));   // typed text, not ASCII
    }

    // Stands in for the layouts of the system, with 1029 as the single one installed. Its requests
    // list keeps the layouts asked for in order, so the last entry is the layout left active.
    FakeKeyboardLayouts keyboards{{1029}};
    QStringList messages;
    // Receives exported packages and hand-made setup files. Qt deletes the folder with the
    // fixture, so tests do not find each other's files.
    QTemporaryDir out;
    QString openPath;
};

// One dialog serves three rounds: a pair created, a pair refused and a filtered table name.
// prepare() between the rounds has to bring it back to its starting state.
TEST_F(PairDialogTest, AddDialogCreatesThePairFromTypedFields)
{
    TNewDB d(db, &keyboards, dialogs());
    QSignalSpy changed(&d, &TPairDialog::pairListChanged);
    d.prepare();
    d.show();
    auto* add = child<QPushButton>(d, "BtnAdd");
    EXPECT_FALSE(add->isEnabled());
    EXPECT_TRUE(child<QCheckBox>(d, "CheckL1Unicode")->isChecked());
    fillNewPair(d, "eng");
    // The US layout is not installed: a warning, then back to the chosen L1 layout.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().contains(QStringLiteral("Systém nemá nastavené rozložení klávesnice pro jazyk:")));
    EXPECT_EQ(keyboards.requests.last(), 1029);
    // Nothing typed a short name: the dialog proposed it from the language chosen for L2.
    EXPECT_EQ(child<QComboBox>(d, "ComboL2Short")->currentText(), QStringLiteral("EN"));
    EXPECT_TRUE(add->isEnabled());

    // L1 starts out as Unicode. Switching it off must reach both the stored flag and the table
    // itself, where the L1 column becomes varchar(255) instead of longtext.
    child<QCheckBox>(d, "CheckL1Unicode")->setChecked(false);
    messages.clear();
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nový jazyk byl přidán do systému")});
    // Listeners rely on this signal to reload the list of pairs. The count is checked again after
    // the refusal below, where it must still be 1.
    EXPECT_EQ(changed.count(), 1);
    EXPECT_FALSE(add->isEnabled());
    const auto pair = PairCatalogue::readPair(db, QStringLiteral("eng"));
    ASSERT_TRUE(pair);
    // The prefix was not typed either. It is derived from the table name: "eng" gives "enga".
    EXPECT_EQ(pair->audioPrefix1, QStringLiteral("enga"));
    EXPECT_EQ(pair->name, QStringLiteral("English eng"));
    EXPECT_EQ(pair->l1Keyboard, 1029);
    EXPECT_EQ(pair->l2Keyboard, 1033);
    // No grammar language was chosen in the dialog, so the first one in the catalogue is stored.
    EXPECT_EQ(pair->grammar, PairCatalogue::firstGrammarId(db));
    EXPECT_FALSE(pair->l1Unicode);
    EXPECT_EQ(columnType("eng", "L1"), QStringLiteral("varchar(255)"));

    // The same language on both sides proposes equal short names, which are refused.
    d.prepare();
    // keyClicks() adds to the text already there, so this depends on prepare() having emptied the
    // fields of the first round.
    fillNewPair(d, "ger");
    // Changing L2 from 1033 to 1029 has to renew its proposed short name from EN to CS, or the two
    // sides would not clash.
    chooseSupport(d, "ComboL2Support", 1029);
    messages.clear();
    QTest::mouseClick(add, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Zkratky nesmí být stejné pro mateřský i cizí jazyk (\"CS\").")});
    EXPECT_FALSE(PairCatalogue::readPair(db, QStringLiteral("ger")));
    EXPECT_EQ(changed.count(), 1);

    // The field takes only the characters of a table name.
    d.prepare();
    // The capital A, the hyphen and the semicolon are dropped one by one, leaving "bcd". The
    // capital is rejected and not turned into a small letter.
    QTest::keyClicks(child<QLineEdit>(d, "EditTable"), QStringLiteral("Ab-c;d"));
    EXPECT_EQ(child<QLineEdit>(d, "EditTable")->text(), QStringLiteral("bcd"));
}

// The button depends on three things: whether the pair is a shipped one, whether it has records,
// and whether it was clicked or double-clicked.
TEST_F(PairDialogTest, DeleteDialogClickAndDoubleClick)
{
    NewPair::create(db, english(QStringLiteral("ful")), false);
    // One record is enough to make the pair non-empty, which is what keeps a single click from
    // offering it.
    db.ExecSQL(QStringLiteral("INSERT INTO ful (Id, L1, L2) VALUES (1, 'a', 'b')"));
    db.Commit();
    TDeleteDB d(db, &keyboards, dialogs());
    QSignalSpy changed(&d, &TPairDialog::pairListChanged);
    d.prepare();
    d.show();
    auto* list = child<QListWidget>(d, "ListBox1");
    auto* del = child<QPushButton>(d, "BtnDelete");
    // The list has one item for each row of lnglist, with the pair just created at the end.
    ASSERT_EQ(list->count(), scalar(QStringLiteral("SELECT count(*) FROM lnglist")));
    QListWidgetItem* item = list->item(list->count() - 1);
    EXPECT_EQ(item->text(), english("ful").name);
    const QPoint at = list->visualItemRect(item).center();

    // Mouse events go to the viewport because that is the widget in which the list draws its
    // items, and visualItemRect() gives positions in its coordinates.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    EXPECT_FALSE(del->isEnabled()) << "the shipped pairs are protected";
    // The 1000 is a delay in milliseconds before the event. It keeps this click from being joined
    // with the one before into a double click.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
    EXPECT_FALSE(del->isEnabled()) << "a click offers only an empty pair";
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
    ASSERT_TRUE(del->isEnabled());
    QTest::mouseClick(del, Qt::LeftButton);
    // The question comes before the deletion and the notice after it, so the order of the two
    // texts is part of the check.
    EXPECT_EQ(messages,
              (QStringList{QStringLiteral("Chcete skutečně smazat jazyk: \"%1\"?").arg(english("ful").name),
                           QStringLiteral("Jazyk \"%1\" byl smazán a odstraněn ze systému").arg(english("ful").name)}));
    EXPECT_FALSE(tableExists("ful"));
    EXPECT_EQ(changed.count(), 1);
    // The deleted pair must not stay offered, as a second click would act on a pair that is gone.
    EXPECT_FALSE(del->isEnabled());
}

// Moving the highlight with the arrow keys has to renew the offer. Otherwise the button could stay
// enabled for a pair that is no longer highlighted.
TEST_F(PairDialogTest, DeleteDialogFollowsTheHighlight)
{
    // The order of creation is the order of the rows, and the arrow keys below count on it: "emp",
    // the one without records, lies between the two that have some.
    for (const char* table : {"ful", "emp", "ful2"})
        NewPair::create(db, english(QLatin1String(table)), false);
    for (const char* table : {"ful", "ful2"})
        db.ExecSQL(QStringLiteral("INSERT INTO %1 (Id, L1, L2) VALUES (1, 'a', 'b')").arg(QLatin1String(table)));
    db.Commit();
    TDeleteDB d(db, &keyboards, dialogs());
    d.prepare();
    d.show();
    auto* list = child<QListWidget>(d, "ListBox1");
    auto* del = child<QPushButton>(d, "BtnDelete");
    // Looks the item up afresh at each use and matches the whole name, so "ful" cannot bring up
    // "ful2". A name not in the list gives null.
    auto row = [list](const char* table) {
        return list->findItems(english(QLatin1String(table)).name, Qt::MatchExactly).value(0);
    };

    // A case starts from an enabled button and moves one row. From "ful" down to the empty "emp"
    // the offer stays, from "emp" down to "ful2" it goes, and from "ful2" up to "emp" it stays.
    // The last case has to end on "emp", because the deletion after the loop works on that row.
    struct Case {
        const char* doubleClicked;
        Qt::Key key;
        const char* highlighted;
        bool offered;
    };
    // The keys choose as a click does: a pair with records is offered only on a double click.
    for (const Case& c : {Case{"ful", Qt::Key_Down, "emp", true}, Case{"emp", Qt::Key_Down, "ful2", false},
                          Case{"ful2", Qt::Key_Up, "emp", true}}) {
        const QPoint at = list->visualItemRect(row(c.doubleClicked)).center();
        // A learner's double click begins with a click.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
        // Without this check a button that was never enabled would pass the case that expects no
        // offer.
        ASSERT_TRUE(del->isEnabled()) << c.doubleClicked;
        // Keys go to the list itself, which handles the keyboard, while mouse events go to its
        // viewport.
        QTest::keyClick(list, c.key);
        ASSERT_EQ(list->currentItem(), row(c.highlighted)) << c.doubleClicked;
        EXPECT_EQ(del->isEnabled(), c.offered) << c.doubleClicked << " then " << c.highlighted;
    }

    // "emp" is highlighted: the question and the deletion are about it.
    messages.clear();
    // The last double click was on "ful2", so a dialog that remembered the double-clicked row
    // would ask about the wrong pair and delete it.
    QTest::mouseClick(del, Qt::LeftButton);
    ASSERT_FALSE(messages.isEmpty());
    EXPECT_EQ(messages.first(), QStringLiteral("Chcete skutečně smazat jazyk: \"%1\"?").arg(english("emp").name));
    EXPECT_FALSE(tableExists("emp"));
    EXPECT_TRUE(tableExists("ful"));
    EXPECT_TRUE(tableExists("ful2"));
}

// Follows one pair along its whole path: renamed, exported, refused from a damaged setup file,
// attached to a second installation, and refused there the second time.
TEST_F(PairDialogTest, ChangeExportAndAttachThroughTheDialogs)
{
    NewPair::create(db, english(), false);
    // GoodAnsWA takes the values 1 to 30, whose sum is 30 * 31 / 2 = 465. Count and sum together
    // show at the end whether a record was lost or doubled or its counter reset on the way.
    for (int i = 1; i <= 30; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO eng (Id, L1, L2, GoodAnsWA) VALUES (?, ?, 'x', ?)"), {i, "w", i});
    // lang.lng names the active pair, and the change dialog opens for that one. It has to be set
    // before prepare().
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='eng'"));
    db.Commit();

    TEditDB edit(db, &keyboards, dialogs());
    QSignalSpy changed(&edit, &TPairDialog::pairListChanged);
    edit.prepare();
    edit.show();
    auto* change = child<QPushButton>(edit, "BtnChange");
    auto* setup = child<QPushButton>(edit, "BtnSetup");
    EXPECT_FALSE(change->isEnabled());
    EXPECT_TRUE(setup->isEnabled());
    // The table name identifies the pair and cannot be changed here, unlike the name for
    // selection.
    EXPECT_FALSE(child<QLineEdit>(edit, "EditTable")->isEnabled());
    EXPECT_EQ(child<QLineEdit>(edit, "EditSelection")->text(), english().name);
    QTest::keyClicks(child<QLineEdit>(edit, "EditSelection"), QStringLiteral(" nova"));
    EXPECT_TRUE(change->isEnabled());
    EXPECT_FALSE(setup->isEnabled()) << "only stored settings are exported";
    QTest::mouseClick(change, Qt::LeftButton);
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(PairCatalogue::readPair(db, "eng")->name, english().name + QStringLiteral(" nova"));
    // Storing the change makes the fields equal to the stored settings again, and that brings the
    // export back.
    ASSERT_TRUE(setup->isEnabled());
    QTest::mouseClick(setup, Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages.first(),
              QStringLiteral("Setup uložen na: ") + out.path() + QStringLiteral("/Tesmoli/Data/eng/eng.*"));

    // A separate installation with its own database stands for the other computer. It is declared
    // before the database object so that it outlives it.
    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    TConnectDB connect(target, &keyboards, dialogs());
    QSignalSpy attached(&connect, &TPairDialog::pairListChanged);
    connect.prepare();
    connect.show();
    auto* attach = child<QPushButton>(connect, "BtnAttach");
    // Before a file is chosen the path field holds just the pattern.
    EXPECT_EQ(child<QLineEdit>(connect, "EditPath")->text(), QStringLiteral("*.ini"));

    // A setup file that says "yes" for Unicode cannot be attached.
    openPath = out.path() + QStringLiteral("/BROKEN.INI");
    {
        // The damaged copy differs from the good file in the Unicode value alone, so the refusal
        // can come from nothing else. The good file stays as it was for the next step.
        QFile source(out.path() + QStringLiteral("/ENG.INI"));
        ASSERT_TRUE(source.open(QIODevice::ReadOnly));
        QByteArray text = source.readAll();
        text.replace("Unicode=False", "Unicode=yes");
        // The inner block closes this file at its end, so the whole text is on disk before the
        // dialog reads it.
        QFile broken(openPath);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write(text);
    }
    messages.clear();
    QTest::mouseClick(child<QPushButton>(connect, "BtnBrowse"), Qt::LeftButton);
    // The message names the file and ends with the setting that could not be read, here in
    // brackets.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nelze přidat jazyk z tohoto zdroje. \"%1\" neobsahuje požadované "
                                                   "údaje. Údaje jsou neúplné nebo chybné. [Unicode]")
                                        .arg(openPath)});
    EXPECT_FALSE(attach->isEnabled());

    // The same dialog has to recover: a refused file must not prevent a good one from being
    // accepted afterwards.
    openPath = out.path() + QStringLiteral("/ENG.INI");
    messages.clear();
    QTest::mouseClick(child<QPushButton>(connect, "BtnBrowse"), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(child<QLineEdit>(connect, "EditTable")->text(), QStringLiteral("eng"));
    EXPECT_FALSE(child<QLineEdit>(connect, "EditTable")->isEnabled());
    ASSERT_TRUE(attach->isEnabled());
    QTest::mouseClick(attach, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nový jazyk byl přidán do systému")});
    EXPECT_EQ(attached.count(), 1);
    EXPECT_FALSE(attach->isEnabled());
    TSLDataSet ds(&target);
    // The sums are read from the target database, so they prove that the records arrived and not
    // just the row in the list of pairs.
    ds.setSQL(QStringLiteral("SELECT sum(GoodAnsWA) as S, count(*) as C FROM eng"));
    ds.Open();
    EXPECT_EQ(ds.FieldByName("C").AsIntegerOr(0), 30);
    EXPECT_EQ(ds.FieldByName("S").AsIntegerOr(0), 465);
    EXPECT_EQ(PairCatalogue::readPair(target, "eng")->name, english().name + QStringLiteral(" nova"));

    // A second attach of the same package is refused by name.
    QTest::mouseClick(child<QPushButton>(connect, "BtnBrowse"), Qt::LeftButton);
    // Browsing still accepts the package. The clash of names is found on the attach click, so the
    // messages are cleared between the two.
    messages.clear();
    QTest::mouseClick(attach, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{QStringLiteral("Tabulka tohoto jména již existuje (\"eng\").")});
}

TEST_F(PairDialogTest, ChangeDialogRefusesAnEmptyOrTakenSelectionName)
{
    NewPair::create(db, english(), false);
    NewPair::create(db, english(QStringLiteral("ger")), false);
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='eng'"));
    db.Commit();
    // The raw column is kept to compare byte for byte later, which also shows a rewrite that would
    // read back as a similar text.
    const QByteArray stored = bytes(QStringLiteral("SELECT texts FROM lnglist WHERE tableq='eng'"));

    struct Case {
        QString typed;
        bool offered;    // "Změnit" enabled
        QString message; // shown on "Změnit"
    };
    // An empty name is stopped by the disabled button, without a message. The name of "ger" leaves
    // the button enabled, since the clash is detected when the change is stored.
    const Case cases[] = {
        {QString(), false, {}},
        {english("ger").name, true, QStringLiteral("Jméno pro výběr již existuje (\"%1\").").arg(english("ger").name)},
    };
    TEditDB edit(db, &keyboards, dialogs());
    for (const Case& c : cases) {
        // Loads the stored settings again, so a case does not start from the text the previous one
        // left.
        edit.prepare();
        edit.show();
        auto* selection = child<QLineEdit>(edit, "EditSelection");
        selection->selectAll();
        QTest::keyClick(selection, Qt::Key_Delete);
        selection->insert(c.typed); // typed text, not ASCII
        auto* change = child<QPushButton>(edit, "BtnChange");
        EXPECT_EQ(change->isEnabled(), c.offered) << c.typed.toStdString();
        messages.clear();
        // A simulated click does not get through a disabled button. The direct call shows that the
        // handler holds the rule by itself and writes nothing for an empty name.
        edit.BtnChangeClick(); // as a click would, enabled or not
        EXPECT_EQ(messages, c.message.isEmpty() ? QStringList{} : QStringList{c.message}) << c.typed.toStdString();
        EXPECT_EQ(bytes(QStringLiteral("SELECT texts FROM lnglist WHERE tableq='eng'")), stored)
            << c.typed.toStdString();
    }

    // Its own name, kept while other settings change, is no duplicate.
    edit.prepare();
    // The search for a duplicate has to leave out the pair's own row. Otherwise no setting could
    // be changed without also renaming the pair.
    child<QComboBox>(edit, "ComboL2Short")->setEditText(QStringLiteral("GB"));
    messages.clear();
    QTest::mouseClick(child<QPushButton>(edit, "BtnChange"), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join('\n').toStdString();
    EXPECT_EQ(PairCatalogue::readPair(db, "eng")->l2Short, QStringLiteral("GB"));
}

// The fields shown and the attach button must change together, so that what the user sees is the
// package that would be attached.
TEST_F(PairDialogTest, AttachDialogOffersExactlyThePackageItShows)
{
    NewPair::create(db, english(), false);
    SetupPackage::exportPair(db, *PairCatalogue::readPair(db, "eng"), out.path() + QStringLiteral("/ENG.INI"));
    {
        QFile wrong(out.path() + QStringLiteral("/WRONG.INI"));
        ASSERT_TRUE(wrong.open(QIODevice::WriteOnly));
        // The section and the language are there but the identification is a different one. The
        // table field must then stay empty and not show "other".
        wrong.write("[TESSETUP]\r\nKey=SOMETHINGELSE123\r\nLanguage=other\r\n");
    }
    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    TConnectDB d(target, &keyboards, dialogs());
    d.prepare();
    d.show();
    auto* attach = child<QPushButton>(d, "BtnAttach");
    auto* grammar = child<QComboBox>(d, "ComboGrammar");
    // openPath is set first because the click calls the file chooser at once and reads it there.
    auto browse = [&](const QString& path) {
        openPath = path;
        QTest::mouseClick(child<QPushButton>(d, "BtnBrowse"), Qt::LeftButton);
    };

    struct Step {
        const char* what;
        std::function<void()> act;
        const char* table; // shown
        bool offered;      // "Připojit" enabled
    };
    // The steps run in this order on one dialog, each from the state the last one left. Cancelling
    // keeps the package, a wrong file clears it, and the package is read again so that editing the
    // path has an offer to withdraw.
    const Step steps[] = {
        {"a package", [&] { browse(out.path() + QStringLiteral("/ENG.INI")); }, "eng", true},
        {"browsing cancelled", [&] { browse(QString()); }, "eng", true},
        {"a wrong identification", [&] { browse(out.path() + QStringLiteral("/WRONG.INI")); }, "", false},
        {"the package again", [&] { browse(out.path() + QStringLiteral("/ENG.INI")); }, "eng", true},
        {"the path edited", [&] { QTest::keyClicks(child<QLineEdit>(d, "EditPath"), QStringLiteral("x")); }, "", false},
    };
    for (const Step& s : steps) {
        s.act();
        EXPECT_EQ(child<QLineEdit>(d, "EditTable")->text(), QLatin1String(s.table)) << s.what;
        EXPECT_EQ(!child<QLineEdit>(d, "EditSelection")->text().isEmpty(), s.offered) << s.what;
        EXPECT_EQ(!child<QComboBox>(d, "ComboL1Name")->currentText().isEmpty(), s.offered) << s.what;
        EXPECT_EQ(grammar->currentText().isEmpty(), !s.offered) << s.what;
        EXPECT_EQ(attach->isEnabled(), s.offered) << s.what;
    }

    // The grammar language is shown, read-only, with its caption.
    browse(out.path() + QStringLiteral("/ENG.INI"));
    // Qt counts a widget as visible only when its window is shown too, so this depends on the
    // show() above.
    EXPECT_TRUE(grammar->isVisible());
    EXPECT_FALSE(grammar->isEnabled());
    EXPECT_TRUE(child<QLabel>(d, "LabelGrammar")->isVisible());
    // The package carries a grammar id, and its name is looked up in the database the pair is
    // going to.
    EXPECT_EQ(grammar->currentText(), PairCatalogue::grammarName(target, english().grammar));
    // Reading a package switches no keyboard layout.
    EXPECT_TRUE(keyboards.requests.isEmpty());
}

// The setup file is intact and the damage lies in the package's database, so browsing finds
// nothing wrong and the attach itself has to notice it.
TEST_F(PairDialogTest, AttachDialogRefusesAPackageCutShortWithItsOwnMessage)
{
    NewPair::create(db, english(), false);
    for (int i = 1; i <= 20; ++i)
        db.ExecSQL(QStringLiteral("INSERT INTO eng (Id, L1, L2) VALUES (?, 'w', 'x')"), {i});
    db.Commit();
    // The export returns the path of the package's database, which is needed both to damage it and
    // to check the file named in the message.
    const QString packagePath =
        SetupPackage::exportPair(db, *PairCatalogue::readPair(db, "eng"), out.path() + QStringLiteral("/ENG.INI"));
    {
        // Leaves 7 of the 20 records. The block ends the connection before the attach dialog comes
        // to use the file.
        TSLDatabase package;
        package.DBName = packagePath;
        package.Open();
        package.ExecSQL(QStringLiteral("DELETE FROM eng WHERE Id>7"));
        package.Commit();
    }
    TempInstall other;
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    TConnectDB d(target, &keyboards, dialogs());
    QSignalSpy attached(&d, &TPairDialog::pairListChanged);
    d.prepare();
    d.show();
    openPath = out.path() + QStringLiteral("/ENG.INI");
    QTest::mouseClick(child<QPushButton>(d, "BtnBrowse"), Qt::LeftButton);
    ASSERT_TRUE(child<QPushButton>(d, "BtnAttach")->isEnabled());
    messages.clear();
    QTest::mouseClick(child<QPushButton>(d, "BtnAttach"), Qt::LeftButton);
    EXPECT_EQ(
        messages,
        QStringList{QStringLiteral("Balíček je neúplný nebo poškozený a nelze jej připojit: \"%1\"").arg(packagePath)});
    // A refused attach must leave no trace: no signal, no pair in the target's list and no
    // progress bar left on the screen.
    EXPECT_EQ(attached.count(), 0);
    EXPECT_FALSE(PairCatalogue::readPair(target, "eng"));
    EXPECT_FALSE(child<QProgressBar>(d, "ProgressBar1")->isVisible());
}

// Choosing an L2 language tries its layout, and the L1 layout must be active again afterwards,
// because the user goes on typing in the dialog.
TEST_F(PairDialogTest, LanguageSupportCheckEndsOnTheL1Layout)
{
    NewPair::create(db, english(), false); // keyboards 1029 and 1033
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='eng'"));
    db.Commit();
    TNewDB add(db, &keyboards, dialogs());
    TEditDB edit(db, &keyboards, dialogs());
    struct Case {
        const char* what;
        TPairDialog* dialog;
        QList<int> chosen; // L1 first when two are chosen
        int active;        // the layout active afterwards
    };
    // With L2 alone chosen, the change dialog has to fall back on the pair's stored L1, 1029. Once
    // L1 is chosen, that choice wins over the stored one. The add dialog has no stored pair, so
    // its case chooses both.
    const Case cases[] = {
        {"change, L2 only: the pair's L1", &edit, {1031}, 1029},
        {"change, L1 then L2: the L1 chosen", &edit, {1045, 1031}, 1045},
        {"add, L1 then L2", &add, {1045, 1031}, 1045},
    };
    for (const Case& c : cases) {
        if (c.dialog == &edit)
            edit.prepare();
        else
            add.prepare();
        c.dialog->show();
        if (c.chosen.size() == 2)
            chooseSupport(*c.dialog, "ComboL1Support", c.chosen.first());
        // A list with a single entry has the same first and last element, so last() is the L2
        // choice in either form.
        chooseSupport(*c.dialog, "ComboL2Support", c.chosen.last());
        ASSERT_FALSE(keyboards.requests.isEmpty());
        // Only the final request counts here. Those before it are the layouts tried during the
        // check.
        EXPECT_EQ(keyboards.requests.last(), c.active) << c.what;
        c.dialog->hide();
    }
}

// Saving a setup must not make the window jump, neither in its size nor in the place of its
// buttons.
TEST_F(PairDialogTest, ChangeDialogKeepsItsSizeWhenSavingASetup)
{
    NewPair::create(db, english(), false);
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='eng'"));
    db.Commit();
    TEditDB edit(db, &keyboards, dialogs());
    edit.prepare();
    edit.show();
    // Lets the pending layout work finish first, or the size measured would not be the settled
    // one.
    QCoreApplication::processEvents();
    auto* setup = child<QPushButton>(edit, "BtnSetup");
    const QSize size = edit.size();
    // The button's corner in the dialog's coordinates shows a shift of the contents even when the
    // window keeps its size.
    const QPoint buttons = setup->mapTo(&edit, QPoint());
    // Equal minimum and maximum sizes are how Qt expresses a window that cannot be resized.
    EXPECT_EQ(edit.minimumSize(), edit.maximumSize()) << "a fixed size";

    QTest::mouseClick(setup, Qt::LeftButton);
    // Proves that the export ran. Without it an unchanged size would say nothing.
    ASSERT_TRUE(QFile::exists(out.path() + QStringLiteral("/ENG.INI")));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit.size(), size);
    EXPECT_EQ(setup->mapTo(&edit, QPoint()), buttons);
}

// The dialog has to remember its pair from prepare() and not read the active one again when a
// button is pressed.
TEST_F(PairDialogTest, ChangeDialogActsOnThePairItWasOpenedFor)
{
    NewPair::create(db, english(), false);
    NewPair::create(db, english(QStringLiteral("ger")), false);
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='eng'"));
    db.Commit();
    // Holds the settings of "ger" as they were, since that is the row a dialog following the
    // active pair would overwrite.
    const PairDefinition otherBefore = *PairCatalogue::readPair(db, "ger");

    TEditDB edit(db, &keyboards, dialogs());
    edit.prepare();
    edit.show();
    // The active pair changes while the dialog is open.
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='ger'"));
    db.Commit();
    QTest::keyClicks(child<QLineEdit>(edit, "EditSelection"), QStringLiteral(" nova"));
    child<QComboBox>(edit, "ComboL2Short")->setEditText(QStringLiteral("GB"));
    QTest::mouseClick(child<QPushButton>(edit, "BtnChange"), Qt::LeftButton);

    const PairDefinition changed = *PairCatalogue::readPair(db, "eng");
    EXPECT_EQ(changed.name, english().name + QStringLiteral(" nova"));
    EXPECT_EQ(changed.l2Short, QStringLiteral("GB"));
    const PairDefinition otherAfter = *PairCatalogue::readPair(db, "ger");
    EXPECT_EQ(otherAfter.name, otherBefore.name);
    EXPECT_EQ(otherAfter.l2Short, otherBefore.l2Short);

    // The package saved is the pair shown, too.
    QTest::mouseClick(child<QPushButton>(edit, "BtnSetup"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(out.path() + QStringLiteral("/ENG.INI")));
    // The proposed file name comes from the pair shown, so a GER.INI would mean that the newly
    // active pair had been exported.
    EXPECT_FALSE(QFile::exists(out.path() + QStringLiteral("/GER.INI")));
}

// "Včetně nahrávek" is offered, and ticked, only when the pair has clips; the package
// then carries them, and the attach brings them, keeping and counting what is there.
TEST_F(PairDialogTest, RecordingsGoWithThePackageWhenThePairHasThem)
{
    NewPair::create(db, english(), false);
    db.ExecSQL(QStringLiteral("INSERT INTO eng (Id, L1, L2) VALUES (1, 'w', 'x'), (2, 'v', 'y')"));
    db.ExecSQL(QStringLiteral("UPDATE lang SET lng='eng'"));
    db.Commit();
    PairDialogs d = dialogs();
    // The clips lie below the installation root, so the dialog needs it to find out whether the
    // pair has recordings.
    d.installRoot = install.root();
    TEditDB edit(db, &keyboards, d);
    auto* include = child<QCheckBox>(edit, "IncludeAudio");
    auto* setup = child<QPushButton>(edit, "BtnSetup");

    // A clip set aside with its deleted record is none of the pair's.
    putFile(install.audioDir() + QStringLiteral("/eng/L1/_0000001_0001000/deleted/enga1.wav"), "RIFF old");
    // The check box is set in prepare(), which looks for clips at that moment. It is called again
    // below once the files exist.
    edit.prepare();
    EXPECT_FALSE(include->isEnabled());
    EXPECT_FALSE(include->isChecked());

    // The two clips cover both sides and both kinds of file. Their contents differ, so a mix-up
    // would show in the comparison of bytes.
    const QMap<QString, QByteArray> clips = {{"L1/_0000001_0001000/enga1.wav", "RIFF 1"},
                                             {"R3/_0000001_0001000/Awf/engb2_3.awf", "scrambled 2"}};
    for (auto it = clips.begin(); it != clips.end(); ++it)
        putFile(install.audioDir() + QStringLiteral("/eng/") + it.key(), it.value());
    edit.prepare();
    edit.show();
    EXPECT_TRUE(include->isEnabled());
    EXPECT_TRUE(include->isChecked());
    QTest::mouseClick(setup, Qt::LeftButton);
    // The whole audio tree is compared, which also proves that the clip in the "deleted" folder
    // was left out of the package.
    EXPECT_EQ(filesWithBytesBelow(out.path() + QStringLiteral("/Tesmoli/Audio")),
              (QMap<QString, QByteArray>{{"eng/L1/_0000001_0001000/enga1.wav", "RIFF 1"},
                                         {"eng/R3/_0000001_0001000/Awf/engb2_3.awf", "scrambled 2"}}));

    // Unticked, the package is the one without clips.
    QTemporaryDir plain;
    PairDialogs withoutClips = d;
    // The second export goes to a folder of its own, or the clips of the first package would still
    // be lying there and hide the difference.
    withoutClips.saveFile = [&plain](const QString&, const QString& proposed) { return plain.path() + '/' + proposed; };
    TEditDB second(db, &keyboards, withoutClips);
    second.prepare();
    second.show();
    QTest::mouseClick(child<QCheckBox>(second, "IncludeAudio"), Qt::LeftButton);
    EXPECT_FALSE(child<QCheckBox>(second, "IncludeAudio")->isChecked());
    QTest::mouseClick(child<QPushButton>(second, "BtnSetup"), Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(plain.path() + QStringLiteral("/Tesmoli/Data/eng/eng.db")));
    EXPECT_FALSE(QFileInfo::exists(plain.path() + QStringLiteral("/Tesmoli/Audio")));

    TempInstall other;
    // Takes the place of one of the two clips in advance, with other contents, so the attach meets
    // one clash and one free name.
    putFile(other.audioDir() + QStringLiteral("/eng/L1/_0000001_0001000/enga1.wav"), "RIFF theirs");
    TSLDatabase target;
    target.DBName = other.dbPath();
    target.Open();
    PairDialogs intoOther = dialogs();
    intoOther.installRoot = other.root();
    TConnectDB connect(target, &keyboards, intoOther);
    connect.prepare();
    connect.show();
    openPath = out.path() + QStringLiteral("/ENG.INI");
    QTest::mouseClick(child<QPushButton>(connect, "BtnBrowse"), Qt::LeftButton);
    messages.clear();
    QTest::mouseClick(child<QPushButton>(connect, "BtnAttach"), Qt::LeftButton);
    // The count of 1 is for enga1.wav, which was already there. The other clip was copied and is
    // not mentioned.
    EXPECT_EQ(messages, QStringList{QStringLiteral("Nový jazyk byl přidán do systému\nNahrávky, které v systému již "
                                                   "byly, zůstaly beze změny: 1")});
    // The existing file keeps its own bytes, and the missing one is added beside it.
    EXPECT_EQ(filesWithBytesBelow(other.audioDir() + QStringLiteral("/eng")),
              (QMap<QString, QByteArray>{{"L1/_0000001_0001000/enga1.wav", "RIFF theirs"},
                                         {"R3/_0000001_0001000/Awf/engb2_3.awf", "scrambled 2"}}));
}

} // namespace
