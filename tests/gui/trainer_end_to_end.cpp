// The whole trainer in its real main window, offscreen, on a copy of the built database.
#include "support/FilledIn.h"
#include "support/FullDisk.h"
#include "support/ReadOnlyPath.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "drill/Chart.h"
#include "drill/Grammar.h"
#include "drill/GrammarPanel.h"
#include "drill/Statistics.h"
#include "drill/TestCycle.h"
#include "platform/AudioDeviceFake.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/RecordEditor.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QDir>
#include <QDockWidget>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Fixture for the window tests. A test first shapes the settings row with prepare(), then calls
// open(), and from then on reads the database through value(), which needs the window. Errors,
// questions and notices land in lists instead of dialogs, so a test can check that nothing
// unexpected was reported and no dialog waits for a click.
class TrainerTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(install.valid()); }

    // Statements before the window opens; the window is the only user afterwards.
    void prepare(const QString& sql)
    {
        // A connection of its own, opened and closed within the call; the commit before the close
        // puts the change in the file for the window to find.
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        db.ExecSQL(sql);
        db.Commit();
        db.Close();
    }

    // Builds and shows the window with fake keyboard layouts and audio, and returns it after
    // waitUntilFilledIn has finished. The window belongs to the fixture; the reference is valid
    // until window is reset or open() is called again.
    TForm1& open()
    {
        TForm1Options o;
        o.databasePath = install.dbPath();
        o.install = &installSettings;
        o.keyboards = &keyboards;
        o.audioDevice = &audio;
        o.showError = [this](const QString& m) { errors << m; };
        // Questions are answered yes at once and recorded.
        o.dialogs.ask = [this](const QString& q) {
            questions << q;
            return true;
        };
        o.dialogs.inform = [this](const QString& m) { notices << m; };
        o.dialogs.warn = [this](const QString& m) { notices << m; };
        window = std::make_unique<TForm1>(o);
        window->show();
        waitUntilFilledIn(*window);
        return *window;
    }

    // One value through the window's own connection, so it sees every commit.
    qint64 value(const QString& sql, const SLParams& params = {})
    {
        TSLDataSet ds(&window->database());
        ds.setSQL(sql, params);
        ds.Open();
        // -1 stands for both no row and NULL, so a test cannot tell the two apart by this value.
        const qint64 v = ds.Eof() ? -1 : ds.Field(0).AsIntegerOr(-1);
        ds.Close();
        return v;
    }
    QAction* action(MenuItem item) { return window->action(item); }
    QString status(int panel) { return window->statusPanel(panel)->text(); }

    TempInstall install;
    FixedInstallSettings installSettings{install.root()};
    FakeKeyboardLayouts keyboards;
    AudioDeviceFake audio;
    QStringList errors, questions, notices;
    // Declared last and so destroyed first: the window was given pointers to the install settings,
    // keyboards and audio, and callbacks that write to the lists above.
    std::unique_ptr<TForm1> window;
};

TEST_F(TrainerTest, DrillQuestionJudgedRightCountsForTheActiveUserAndDirection)
{
    // Sets the columns the test depends on, so the result does not hang on the values in the built
    // database.
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=1, directionq=1, wrotedq=0, limitq=0, cless=0, "
                           "typeqq=0, StaE=1, StatusE=1"));
    TForm1& w = open();
    ASSERT_EQ(w.activePair().table, QStringLiteral("_csen"));
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    TestCycle& cycle = w.subsystems().testCycle();
    // Taken before the start; the later checks compare differences, because the record asked and
    // its counters are not fixed by the test.
    const std::array<int, 6> before = w.subsystems().statistics().numbers();
    const QString rightOnceBefore = status(9);

    action(MenuItem::Start1)->trigger();
    // The question comes through the event loop; qWaitFor keeps that loop running for up to two
    // seconds and stops as soon as the state is reached.
    ASSERT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    const int id = w.runState().currentRecordId();
    ASSERT_GT(id, 0);
    // While the test runs the choices are locked and Start is off, menu and tool button alike.
    EXPECT_FALSE(action(MenuItem::Start1)->isEnabled());
    EXPECT_FALSE(w.findChild<QToolButton*>(QStringLiteral("SpeedButton6"))->isEnabled());
    EXPECT_FALSE(w.menu(MenuItem::Uivatel1)->menuAction()->isEnabled());

    const auto counter = [&](const char* column) {
        return value(QStringLiteral("SELECT %1 FROM _csen WHERE Id=?").arg(QLatin1String(column)), {id});
    };
    const qint64 right = counter("GoodAnsQSF");
    // One sum over the counters that must stay put: a verdict written to the wrong user, direction
    // or result would raise it by one.
    const qint64 others = counter("GoodAnsWA") + counter("GoodAnsWAF") + counter("GoodAnsQS") + counter("BadAnsQSF");
    action(MenuItem::Zobrazenvsledku1)->trigger();
    ASSERT_EQ(cycle.state(), TestCycle::State::AnswerShown);
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SpeedButton3")), Qt::LeftButton);
    ASSERT_EQ(cycle.state(), TestCycle::State::AnswerJudged);

    // User 2 in direction P-L: only GoodAnsQSF moves.
    EXPECT_EQ(counter("GoodAnsQSF"), right + 1);
    EXPECT_EQ(counter("GoodAnsWA") + counter("GoodAnsWAF") + counter("GoodAnsQS") + counter("BadAnsQSF"), others);
    // The quick refresh after the verdict shows the new count in the panels and the status bar.
    const std::array<int, 6> after = w.subsystems().statistics().numbers();
    // Right once counts records, not answers: a counter going from 0 to 1 adds a record, while one
    // going from 3 to 4 was counted before.
    EXPECT_EQ(after[1], before[1] + (right == 0 ? 1 : 0));
    EXPECT_EQ(after[4], before[4] + (right == 0 ? 1 : 0));
    EXPECT_EQ(status(9), QStringLiteral("%1 R").arg(after[1]));
    if (right == 0) {
        EXPECT_NE(status(9), rightOnceBefore);
    }

    action(MenuItem::Stop1)->trigger();
    EXPECT_TRUE(action(MenuItem::Start1)->isEnabled());
    EXPECT_TRUE(w.menu(MenuItem::Uivatel1)->menuAction()->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// A verdict the full disk refused is shown as the error it is and not counted;
// once there is room the next verdict is stored and counted, and closing the
// window reports nothing.
TEST_F(TrainerTest, VerdictRefusedByAFullDiskLeavesTheNextWritesWorking)
{
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=0, directionq=0, wrotedq=0, limitq=0, cless=0, "
                           "typeqq=0, StatusE=1"));
    TForm1& w = open();
    TestCycle& cycle = w.subsystems().testCycle();
    action(MenuItem::Start1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    const int id = w.runState().currentRecordId();
    action(MenuItem::Zobrazenvsledku1)->trigger();
    const auto stored = [&] { return value(QStringLiteral("SELECT GoodAnsWA FROM _csen WHERE Id=?"), {id}); };
    const qint64 before = stored();
    const QString shown = status(6);
    {
        // The refusal is limited to this block; full is destroyed at its end, and the same verdict
        // is then given again with room on the disk.
        FullDisk full(w.database());
        full.growEveryUpdateOf(QStringLiteral("_csen"), QStringLiteral("L1"));
        // The error leaves trigger() as an exception, so the test catches it here and the errors
        // list stays empty.
        EXPECT_THROW(action(MenuItem::Vdljsem1)->trigger(), TSLError);
    }
    EXPECT_EQ(status(6), shown);
    EXPECT_EQ(stored(), before);
    // The answer has to stay open for judging; otherwise the second verdict below would have
    // nothing to act on.
    ASSERT_EQ(cycle.state(), TestCycle::State::AnswerShown);

    action(MenuItem::Vdljsem1)->trigger();
    EXPECT_EQ(stored(), before + 1);
    EXPECT_EQ(status(6), QStringLiteral("1"));
    action(MenuItem::Stop1)->trigger();
    w.close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // A second connection, opened after the window has closed, shows that the verdict reached the
    // file and not just the window's own connection.
    TSLDatabase after;
    after.DBName = install.dbPath();
    after.Open();
    TSLDataSet ds(&after);
    ds.setSQL(QStringLiteral("SELECT GoodAnsWA FROM _csen WHERE Id=?"), {id});
    ds.Open();
    EXPECT_EQ(ds.Field(0).AsIntegerOr(-1), before + 1);
}

// A database file that cannot be written opens with one notice. The language,
// the settings and the chart work for the run, no verdict is given, and
// neither the start, a setting, the drill nor closing reports anything more.
TEST_F(TrainerTest, ReadOnlyDatabaseOpensWithOneNoticeAndStoresNothing)
{
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=0, directionq=0, wrotedq=0, limitq=0, cless=0, "
                           "typeqq=0, StatusE=1, ChartE=1, TimeE=0"));
    // Gives the whole file as bytes, or an empty array if it cannot be opened.
    const auto fileBytes = [this] {
        QFile f(install.dbPath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    // Read after prepare(), which itself writes to the file, and before the window opens.
    const QByteArray before = fileBytes();
    // Protects the file until the end of the test body, so closing the window is covered too.
    ReadOnlyPath protection(install.dbPath());
    if (!protection.refusesWrites())
        GTEST_SKIP() << "root writes whatever the mode bits say and chattr +i is not available here; "
                        "CycleCommands.ReadOnlyDatabaseGivesNoVerdict covers a database opened for reading";
    TForm1& w = open();
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_EQ(notices[0], w.messageText(QStringLiteral("x_DbReadOnly")) + QDir::toNativeSeparators(install.dbPath()));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(w.activePair().table, QStringLiteral("_csen"));
    EXPECT_FALSE(w.subsystems().chart().data().bars.isEmpty());

    TestCycle& cycle = w.subsystems().testCycle();
    action(MenuItem::Start1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    action(MenuItem::Zobrazenvsledku1)->trigger();
    EXPECT_FALSE(action(MenuItem::Vdljsem1)->isEnabled());
    EXPECT_FALSE(w.findChild<QToolButton*>(QStringLiteral("SpeedButton1"))->isEnabled());
    // Triggered although disabled, to show that neither the cycle's count nor the status bar
    // moves.
    action(MenuItem::Vdljsem1)->trigger();
    EXPECT_EQ(cycle.rightCount(), 0);
    EXPECT_EQ(status(6), QStringLiteral("0"));
    action(MenuItem::Stop1)->trigger();
    // Changes a setting that cannot be stored; the run must go on without an error or a second
    // notice.
    action(MenuItem::Cas1)->trigger();
    w.close();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(notices.size(), 1);
    EXPECT_EQ(fileBytes(), before);
}

TEST_F(TrainerTest, OverviewPageListsTheRecordsAndShowingItStopsTheTest)
{
    // The lesson, topic and filter choices are switched off, so the page should list each record
    // with a non-empty L1.
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', cless=0, typeqq=0, MinGood=0, MinBad=0, MaxGood=0, "
                           "MaxBad=0, RCLimit=0"));
    TForm1& w = open();
    auto* view = w.findChild<QTableView*>(QStringLiteral("GridViewXP5"));
    ASSERT_NE(view, nullptr);
    // Hidden, the grid is not rebuilt.
    EXPECT_EQ(view->model()->rowCount(), 0);

    action(MenuItem::Start1)->trigger();
    ASSERT_TRUE(w.subsystems().testCycle().running());
    QTest::mouseClick(w.findChild<QToolButton*>(QStringLiteral("SpeedButton8")), Qt::LeftButton);
    EXPECT_FALSE(w.subsystems().testCycle().running());
    EXPECT_TRUE(view->isVisible());
    // The expected number repeats the grid's rule: records with an empty or NULL L1 are left out.
    // The assertion that follows keeps two zero counts from passing as a match.
    const qint64 listed = value(QStringLiteral("SELECT count(*) FROM _csen WHERE L1<>''"));
    ASSERT_GT(listed, 0);
    EXPECT_EQ(view->model()->rowCount(), listed);
    EXPECT_EQ(view->model()->index(0, 0).data().toString().isEmpty(), false);

    // The navigation bar brings the drill back.
    auto* bar = w.findChild<TNavigationBar*>(QStringLiteral("NxOutlookBar1"));
    // The item's position comes from the bar itself, so the click does not depend on font or
    // layout.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(0).center());
    EXPECT_TRUE(w.drillPage()->isVisible());
    EXPECT_FALSE(view->isVisible());
    EXPECT_FALSE(w.subsystems().testCycle().running());
    // On the test page already shown, the big "Test" button starts a test.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->itemRect(0).center());
    EXPECT_TRUE(w.subsystems().testCycle().running());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TrainerTest, TheStatusBarCountsARecordAddedInWriteMode)
{
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', cless=0, typeqq=0"));
    TForm1& w = open();
    w.showOverviewPanel();
    const qint64 before = value(QStringLiteral("SELECT count(*) FROM _csen"));
    // Takes the number before the first space: "4 T" gives 4.
    const auto count = [&w](int panel) {
        return w.statusPanel(panel)->text().section(QLatin1Char(' '), 0, 0).toLongLong();
    };
    ASSERT_EQ(count(11), before);

    RecordEditor& editor = w.subsystems().editor();
    editor.setWriteMode(true);
    editor.startNewRecord();
    editor.setText(0, QStringLiteral("nový"));
    editor.setText(1, QStringLiteral("new"));
    ASSERT_TRUE(editor.insert());
    // Lets queued refresh work run before the status bar is read.
    QCoreApplication::processEvents();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM _csen")), before + 1);
    // The pair's and the test selection's record counts follow at once.
    EXPECT_EQ(count(11), before + 1);
    // With all lessons and topics chosen the selection is the whole pair, so both counts rise
    // together.
    EXPECT_EQ(count(8), before + 1);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TrainerTest, ProgramLanguageReachesTheDrillAndOverviewCaptions)
{
    // With langstat 8 the window starts in Czech, as the captions below show.
    prepare(QStringLiteral("UPDATE resstat SET langstat=8"));
    prepare(QStringLiteral("UPDATE lang SET lng='_csen'"));
    TForm1& w = open();
    auto* header = w.findChild<QLabel*>(QStringLiteral("mxFlatPanel1"));
    auto* bar = w.findChild<TNavigationBar*>(QStringLiteral("NxOutlookBar1"));
    auto* view = w.findChild<QTableView*>(QStringLiteral("GridViewXP5"));
    w.showOverviewPanel();
    const int rightColumn = 2;
    EXPECT_EQ(header->text(), QStringLiteral("Přehled"));
    EXPECT_EQ(bar->itemText(1), QStringLiteral("Přehled"));
    EXPECT_EQ(view->model()->headerData(rightColumn, Qt::Horizontal).toString(), QStringLiteral("Správně"));

    // The language changes while the window is open; label, bar, grid header and dock title have
    // to follow without a page switch or restart.
    window->mainMenu().languageItem(1)->trigger();
    EXPECT_EQ(header->text(), QStringLiteral("Overview"));
    EXPECT_EQ(bar->itemText(0), QStringLiteral("Test"));
    EXPECT_EQ(bar->itemText(1), QStringLiteral("Overview"));
    EXPECT_EQ(view->model()->headerData(rightColumn, Qt::Horizontal).toString(), QStringLiteral("Right"));
    EXPECT_EQ(w.panel(DockPanel::XStat)->windowTitle(), QStringLiteral("Statistics"));
    // The header names the page shown, so it follows the page as well as the language.
    w.showDrillPanel();
    EXPECT_EQ(header->text(), QStringLiteral("Test"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(TrainerTest, PairSwitchCarriesStatisticsGridAndGrammarToTheNewPair)
{
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=0, directionq=0, cless=0, typeqq=0"));
    TForm1& w = open();
    auto* supplement = w.findChild<TGrammarSupplement*>();
    ASSERT_NE(supplement, nullptr);
    EXPECT_TRUE(supplement->isHidden());
    // Index 3 is the pair's total, which is independent of the lesson and topic choice.
    EXPECT_EQ(w.subsystems().statistics().numbers()[3], value(QStringLiteral("SELECT count(*) FROM _csen")));

    // Entry 3 of the pair list is _enru; the assertion on the table name makes sure the later
    // counts look at the right pair.
    w.ComboBox1Change(3);
    ASSERT_EQ(w.activePair().table, QStringLiteral("_enru"));
    // The pair with the supplement display shows its box under the answer.
    EXPECT_FALSE(supplement->isHidden());
    const qint64 total = value(QStringLiteral("SELECT count(*) FROM _enru"));
    EXPECT_EQ(w.subsystems().statistics().numbers()[3], total);
    EXPECT_EQ(status(11), QStringLiteral("%1 T").arg(total));

    TestCycle& cycle = w.subsystems().testCycle();
    action(MenuItem::Start1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    const int id = w.runState().currentRecordId();
    const qint64 wrong = value(QStringLiteral("SELECT BadAnsWA FROM _enru WHERE Id=?"), {id});
    action(MenuItem::Zobrazenvsledku1)->trigger();
    action(MenuItem::Nevdljsem1)->trigger();
    EXPECT_EQ(value(QStringLiteral("SELECT BadAnsWA FROM _enru WHERE Id=?"), {id}), wrong + 1);
    // The verdict shows the record's supplement; the next question clears it.
    const GrammarDisplay expected = grammq(readGrammarRecord(w.database(), QStringLiteral("_enru"), id), 1);
    auto* line1 = supplement->findChild<QLabel*>(QStringLiteral("fgP1"));
    // An empty expected line would make the comparison, and the later check that the line is
    // cleared, pass without proving anything.
    ASSERT_FALSE(expected.fgP1.isEmpty());
    EXPECT_EQ(line1->text(), expected.fgP1);
    action(MenuItem::Dalotzka1)->trigger();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    EXPECT_TRUE(line1->text().isEmpty());

    // Leaving for the overview stops the test; the grid lists the new pair.
    w.showOverviewPanel();
    EXPECT_FALSE(cycle.running());
    EXPECT_EQ(w.findChild<QTableView*>(QStringLiteral("GridViewXP5"))->model()->rowCount(),
              value(QStringLiteral("SELECT count(*) FROM _enru WHERE L1<>''")));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

} // namespace

// A typo in a written test: the window's "I was right" (Ctrl+3) moves the record's
// counters and the status bar's counts from wrong to right, once.
TEST_F(TrainerTest, ATypoInAWrittenTestIsOverruledByCtrl3)
{
    // wrotedq=1 makes this a written test: the answer is typed and judged by comparison, not by a
    // button.
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=0, directionq=0, wrotedq=1, limitq=0, cless=0, "
                           "typeqq=0, StatusE=1"));
    TForm1& w = open();
    TestCycle& cycle = w.subsystems().testCycle();
    action(MenuItem::Start1)->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cycle.state() == TestCycle::State::QuestionShown; }, 2000));
    const int id = w.runState().currentRecordId();
    auto* line = w.findChild<QLineEdit*>(QStringLiteral("mxFlatEdit1"));
    ASSERT_NE(line, nullptr);
    // Adding a letter to the expected answer gives a wrong one whichever record was drawn.
    line->setText(cycle.expectedAnswer() + QStringLiteral("x"));
    QTest::keyClick(line, Qt::Key_Return);
    ASSERT_EQ(cycle.answerMark(), TestCycle::AnswerMark::Wrong);
    EXPECT_FALSE(w.findChild<QWidget*>(QStringLiteral("AnswerDiffPanel"))->isHidden());
    const auto counter = [&](const char* column) {
        return value(QStringLiteral("SELECT %1 FROM _csen WHERE Id=?").arg(QLatin1String(column)), {id});
    };
    // Read after the wrong verdict, so BadAnsWA already includes it: a counter that went from 0 to
    // 1 with the typo is back at 0 after the overrule.
    const qint64 right = counter("GoodAnsWA");
    const qint64 wrong = counter("BadAnsWA");

    QAction* overrule = action(MenuItem::OverruleVerdict1);
    ASSERT_NE(overrule, nullptr);
    EXPECT_EQ(overrule->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
    overrule->trigger();
    // The second trigger has to do nothing, otherwise GoodAnsWA would end at right + 2 and
    // BadAnsWA at wrong - 2.
    overrule->trigger();
    EXPECT_EQ(counter("GoodAnsWA"), right + 1);
    EXPECT_EQ(counter("BadAnsWA"), wrong - 1);
    // Panels 6 and 7 are the run's right and wrong counts; the single answer has moved from one to
    // the other.
    EXPECT_EQ(status(6), QStringLiteral("1"));
    EXPECT_EQ(status(7), QStringLiteral("0"));
    EXPECT_FALSE(overrule->isEnabled());
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

// "Audio" > speak the missing clips of the lesson: the lesson's records get spoken
// clips where recordings go, the summary is shown; speaking while playing is a
// choice of the user's own, off at first and kept across starts.
TEST_F(TrainerTest, SpokenClipsFromTheAudioMenuAndWhilePlaying)
{
    QStandardPaths::setTestModeEnabled(true);
    // The choice is kept in user settings outside the database, so a fresh TempInstall does not
    // reset it; it is cleared here and again at the end.
    QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Choices")).clear();
    prepare(QStringLiteral("UPDATE lang SET lng='_csen', whoq=0, directionq=0, wrotedq=0, limitq=0, cless=1, "
                           "clesson=2, typeqq=0"));
    // value() needs the open window, so this count uses its own connection, which is gone when the
    // lambda returns and before the window opens.
    const qint64 lessonRecords = [&] {
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        TSLDataSet ds(&db);
        ds.setSQL(QStringLiteral("SELECT count(*) FROM _csen WHERE Lesson=2"));
        ds.Open();
        return ds.Field(0).AsIntegerOr(0);
    }();
    ASSERT_GT(lessonRecords, 0);
    open();
    QAction* onTheFly = action(MenuItem::SpeakOnTheFly1);
    ASSERT_NE(onTheFly, nullptr);
    EXPECT_FALSE(onTheFly->isChecked());

    action(MenuItem::SpeakMissingLesson1)->trigger();
    ASSERT_EQ(notices.size(), 1);
    // Two clips are made per record, one under L1 and one under R1, so 30 records would give 60.
    EXPECT_TRUE(notices[0].contains(QString::number(2 * lessonRecords))) << notices[0].toStdString();
    // Hides the fixture's audio device of the same name, which is why this->audio is written
    // further down.
    const QString audio = install.audioDir() + QStringLiteral("/_csen/");
    // The folder in the paths below is written out, so the checks hold for record ids that belong
    // in _0000001_0001000.
    const int firstOfLesson2 = int(value(QStringLiteral("SELECT min(Id) FROM _csen WHERE Lesson=2")));
    const int firstOfLesson1 = int(value(QStringLiteral("SELECT min(Id) FROM _csen WHERE Lesson=1")));
    EXPECT_TRUE(QFileInfo::exists(audio + QStringLiteral("L1/_0000001_0001000/_csena%1.wav").arg(firstOfLesson2)));
    EXPECT_TRUE(QFileInfo::exists(audio + QStringLiteral("R1/_0000001_0001000/_csenb%1.wav").arg(firstOfLesson2)));
    // Lesson 1 was not chosen, so its first record must have no clip; the last part of the test
    // relies on that.
    EXPECT_FALSE(QFileInfo::exists(audio + QStringLiteral("L1/_0000001_0001000/_csena%1.wav").arg(firstOfLesson1)));

    // Lesson 1 has no clips: with the choice on, its question is spoken all the same.
    onTheFly->trigger();
    EXPECT_TRUE(QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Choices"))
                    .value(QStringLiteral("Audio/SpeakMissingClips"))
                    .toBool());
    // The first window is destroyed before the second is built. Calling open() alone would overlap
    // them, because the assignment drops the old window after the new one exists.
    window.reset();
    open();
    EXPECT_TRUE(action(MenuItem::SpeakOnTheFly1)->isChecked());
    // Frees the drill from lesson 2, so the next question is the first record of lesson 1, which
    // has no clip.
    action(MenuItem::Vechnylekce1)->trigger();
    // Drops earlier playback, so the single entry checked below belongs to this question.
    this->audio.started.clear();
    action(MenuItem::Dalotzka1)->trigger();
    ASSERT_EQ(window->runState().currentRecordId(), firstOfLesson1);
    ASSERT_EQ(this->audio.started.size(), 1u);
    EXPECT_GT(this->audio.started[0].data.size(), 2000);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    QSettings(QSettings::UserScope, QStringLiteral("Tesmoli"), QStringLiteral("Choices")).clear();
    QStandardPaths::setTestModeEnabled(false);
}
