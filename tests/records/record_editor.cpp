/*
 * Drives the record editor together with the grid and database of the fixture, and checks the
 * editor's state, the stored bytes and the signals it sends. Most tests open a pair, add rows,
 * rebuild the grid with refreshsheet and select a row, which loads that record into the editor;
 * then they type and save, insert, delete or change a topic or lesson. The order matters: rows are
 * added before the rebuild that brings them into the grid, and a rebuild leaves the editor idle
 * until a row is selected again. Replies to the editor's questions are put into answers
 * beforehand, while the texts it showed are read from questions and notices.
 */
#include "RecordsFixture.h"

namespace {
using Mode = RecordEditor::Mode;
// Mode and enabled flags compared as one value, so a single expectation catches a flag that did
// not change together with the mode.
struct EditorState {
    Mode mode;
    bool save, newButton, current, fresh;
    bool operator==(const EditorState&) const = default;
};
EditorState stateOf(const RecordEditor& e)
{
    // The values fill the fields by position. Four of them are bool, so a changed order would
    // still compile and silently swap flags.
    return {e.mode(), e.saveEnabled(), e.newButtonEnabled(), e.currentGroupEnabled(), e.newGroupEnabled()};
}
// GoogleTest finds this printer through the argument's namespace, so it has to stay in the same
// namespace as EditorState; a failed comparison then shows words instead of raw bytes.
void PrintTo(const EditorState& s, std::ostream* os)
{
    // The mode's integer value picks the entry, so the list must follow the order of the
    // enumerators and grow with them.
    static const char* const modes[] = {"idle", "editing", "adding"};
    *os << modes[int(s.mode)] << " save " << s.save << " new " << s.newButton << " current " << s.current
        << " new-group " << s.fresh;
}
// The flags stand in the order save, newButton, current, fresh. With nothing loaded, only the new
// button is on.
const EditorState kIdle{Mode::Idle, false, true, false, false};
const EditorState kLoaded{Mode::Editing, false, true, true, false};
const EditorState kChanged{Mode::Editing, true, true, true, false};
// Save stays off even with text typed, because a new record is written by insert() or by Enter and
// not by save().
const EditorState kNewRecord{Mode::Adding, false, false, false, true};
} // namespace

class RecordEditorTest : public RecordsFixture {
protected:
    void openWith(bool l1Unicode = true, bool l2Unicode = true)
    {
        openPair(l1Unicode, l2Unicode);
        // The table has no test records yet at this point, so tests that need more lessons set the
        // count again after adding theirs.
        editor->setLessonCount(lessonCount(db, QStringLiteral("tst")));
        editor->setWriteMode(true);
    }
    void type(int line, const QString& text) { editor->setText(line, text); }
};

TEST_F(RecordEditorTest, FollowsTheStateTable)
{
    openWith();
    // The last two arguments are lesson 1 and topic 2. The lesson comes back below as index 0,
    // since the index counts from zero, while the topic is used as it is.
    addRecord(1, "a", "b", 1, 2);
    grid->refreshsheet(0);
    EXPECT_EQ(stateOf(*editor), kIdle);

    grid->selectRow(0);
    EXPECT_EQ(stateOf(*editor), kLoaded);
    EXPECT_EQ(editor->loadedId(), 1);
    EXPECT_EQ(editor->typeqrt(), 2);
    EXPECT_EQ(editor->currentTopic(), 2);
    EXPECT_EQ(editor->currentLessonIndex(), 0);
    EXPECT_EQ(editor->text(RecordEditor::Edit1), "a");

    // A change in one line is enough to enable saving, even in a line other than the two main
    // texts.
    type(RecordEditor::Edit4, "note");
    EXPECT_EQ(stateOf(*editor), kChanged);

    editor->startNewRecord();
    EXPECT_EQ(stateOf(*editor), kNewRecord);
    EXPECT_TRUE(editor->text(RecordEditor::Edit1).isEmpty());

    // Typing in new-record mode never enables saving.
    type(RecordEditor::Edit1, "x");
    EXPECT_EQ(stateOf(*editor), kNewRecord);

    grid->selectRow(0); // loading ends new-record mode
    EXPECT_EQ(stateOf(*editor), kLoaded);

    // Rebuilding the grid unloads the record, so the editor must not stay in editing mode with a
    // record that is no longer selected.
    grid->refreshsheet(0);
    EXPECT_EQ(stateOf(*editor), kIdle);

    editor->setWriteMode(false);
    grid->refreshsheet(0);
    grid->selectRow(0); // read mode: browsing only
    EXPECT_EQ(stateOf(*editor), kIdle);
}

class RecordEditorEncodingTest : public RecordEditorTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RecordEditorEncodingTest, QuoteIsStoredIntact)
{
    const bool unicode = GetParam();
    openWith(unicode, unicode);
    addRecord(1, "old", "alt");
    grid->refreshsheet(0);
    grid->selectRow(0);
    // Quotes, a semicolon, an ampersand and a hash are what SQL quoting or character references
    // could damage. All of it is ASCII, so toLatin1 loses nothing in the run without encoding.
    const QString text = QStringLiteral("say \"hi\"; a=\"name2\" & #1");
    type(RecordEditor::Edit1, text);
    type(RecordEditor::Edit3, QStringLiteral("\""));
    ASSERT_TRUE(editor->save());
    const QByteArray expected = unicode ? StrToUnicode(text) : text.toLatin1();
    EXPECT_EQ(stored(1, "L1"), expected);
    // The quote has character code 34, so the encoded form is &#34; while the other form keeps the
    // single byte.
    EXPECT_EQ(stored(1, "baseq"), unicode ? QByteArray("&#34;") : QByteArray("\""));
    EXPECT_EQ(stored(1, "L2"), "alt");
    // The grid shows the text as typed, after the save and after a rebuild.
    EXPECT_EQ(grid->model()->cellText(0, ColFirst), text);
    EXPECT_FALSE(editor->saveEnabled());
    // The rebuild fills the cells from the database again, so the next checks cover decoding and
    // not just a cell that the save updated.
    grid->refreshsheet(0);
    EXPECT_EQ(grid->model()->cellText(0, ColFirst), text);
    EXPECT_EQ(grid->model()->cellText(0, ColA), "\"");
}

INSTANTIATE_TEST_SUITE_P(BothFlags, RecordEditorEncodingTest, ::testing::Bool(),
                         [](const auto& param) { return param.param ? "Encoded" : "CodePage"; });

TEST_F(RecordEditorTest, SaveInDirectionPLWritesTheSidesBack)
{
    openWith();
    addRecord(1, "cz", "de");
    // With direction 1 the first line shows L2, so for this record Edit1 holds "de", and text
    // typed there has to go back to L2 and leave L1 alone.
    settings->setDirectionq(1);
    grid->refreshsheet(0);
    grid->selectRow(0);
    EXPECT_EQ(editor->text(RecordEditor::Edit1), "de");
    type(RecordEditor::Edit1, QStringLiteral("Straße"));
    // Enter on a loaded record saves it; no separate save() call follows.
    editor->enterPressed(RecordEditor::Edit1);
    EXPECT_EQ(stored(1, "L2"), StrToUnicode(QStringLiteral("Straße")));
    EXPECT_EQ(stored(1, "L1"), "cz");
}

TEST_F(RecordEditorTest, EmptyTextIsRefusedWithItsMessage)
{
    openWith();
    addRecord(1, "a", "b");
    grid->refreshsheet(0);
    grid->selectRow(0);
    QList<int> focused;
    QObject::connect(editor.get(), &RecordEditor::focusLine, [&focused](int l) { focused << l; });
    // An empty second line makes save() return false, show one notice and send the focus to that
    // line. The stored "b" must survive.
    type(RecordEditor::Edit2, QString());
    EXPECT_FALSE(editor->save());
    EXPECT_EQ(notices, QStringList{defaultRecordsLabel("x_FIL")});
    EXPECT_EQ(focused, QList<int>{RecordEditor::Edit2});
    EXPECT_EQ(stored(1, "L2"), "b");
}

TEST_F(RecordEditorTest, InsertNumbersFromOneAndExtendsTheLessons)
{
    openWith();
    QList<int> added, topics;
    QObject::connect(editor.get(), &RecordEditor::lessonAdded, [&added](int n) { added << n; });
    QObject::connect(editor.get(), &RecordEditor::topicEntriesEnabled, [&topics](int t) { topics << t; });
    grid->refreshsheet(0);
    editor->startNewRecord();
    editor->setNewLesson(1);
    type(RecordEditor::Edit1, "jedna");
    type(RecordEditor::Edit2, "eins");
    // Both texts are filled, so Enter inserts the record. The table was empty, which gives Id 1,
    // and the editor stays in new-record mode with cleared lines, ready for the next one.
    editor->enterPressed(RecordEditor::Edit2);
    EXPECT_EQ(number("SELECT Id FROM tst WHERE L2='eins'"), 1);
    EXPECT_EQ(stateOf(*editor), kNewRecord);
    EXPECT_TRUE(editor->text(RecordEditor::Edit1).isEmpty());
    EXPECT_EQ(gridIds(), QList<int>{1});

    // Fills ids and lessons 2 to 9, so the next insert has to take Id 10.
    for (int id = 2; id <= 9; ++id)
        addRecord(id, "w", "w", id);
    editor->setLessonCount(9);
    added.clear();
    // Lesson 12 lies three past the count of 9, so the insert must announce 10, 11 and 12 one by
    // one and not just the last.
    editor->setNewLesson(12);
    editor->setNewTopic(3);
    type(RecordEditor::Edit1, "x");
    type(RecordEditor::Edit2, "y");
    type(RecordEditor::Edit4, "B");
    ASSERT_TRUE(editor->insert());
    EXPECT_EQ(added, (QList<int>{10, 11, 12}));
    EXPECT_EQ(editor->lessonCount(), 12);
    EXPECT_EQ(topics.last(), 3);
    EXPECT_EQ(number("SELECT Lesson FROM tst WHERE Id=10"), 12);
    EXPECT_EQ(number("SELECT Typeq FROM tst WHERE Id=10"), 3);
    EXPECT_EQ(number("SELECT GoodAnsWA + markerq FROM tst WHERE Id=10"), 0);
    EXPECT_EQ(number("SELECT wordtyp FROM tst WHERE Id=10"), 1);
    // The fourth line is stored in basew, as the third is stored in baseq.
    EXPECT_EQ(stored(10, "basew"), "B");
}

TEST_F(RecordEditorTest, EnterInNewRecordModeMovesToTheEmptyTopLine)
{
    openWith();
    grid->refreshsheet(0);
    editor->startNewRecord();
    QList<int> focused;
    QObject::connect(editor.get(), &RecordEditor::focusLine, [&focused](int l) { focused << l; });
    type(RecordEditor::Edit1, "a");
    type(RecordEditor::Edit3, "note");
    // The second line is still empty, so Enter on the third only moves the focus there. Unlike
    // save() with an empty text, it shows no notice, and nothing is inserted.
    editor->enterPressed(RecordEditor::Edit3);
    EXPECT_EQ(focused, QList<int>{RecordEditor::Edit2});
    EXPECT_EQ(number("SELECT count(*) FROM tst"), 0);
    EXPECT_TRUE(notices.isEmpty());
}

TEST_F(RecordEditorTest, TopicAndLessonChangesAskFirst)
{
    openWith();
    addRecord(1, "a", "b", 2, 1);
    editor->setLessonCount(3);
    grid->refreshsheet(0);
    grid->selectRow(0);
    int refreshes = 0;
    QObject::connect(editor.get(), &RecordEditor::statusRefreshAll, [&refreshes] { ++refreshes; });

    // A refused question must leave the row, the shown topic and the refresh count as they were.
    answers = {false};
    EXPECT_FALSE(editor->changeTopic(3));
    EXPECT_EQ(questions.last(),
              defaultRecordsLabel("x_PRE") + defaultRecordsLabel("x_Grammar") + defaultRecordsLabel("x_REA"));
    EXPECT_EQ(number("SELECT Typeq FROM tst WHERE Id=1"), 1);
    EXPECT_EQ(editor->currentTopic(), 1);
    EXPECT_EQ(refreshes, 0);

    answers = {true};
    EXPECT_TRUE(editor->changeTopic(0));
    EXPECT_EQ(number("SELECT Typeq FROM tst WHERE Id=1"), 0);
    EXPECT_EQ(refreshes, 1);

    answers = {false};
    // The argument is an index from zero: index 2 asks about lesson 3 and stores 3, while the
    // record's lesson 2 shows as index 1.
    EXPECT_FALSE(editor->changeLesson(2));
    EXPECT_EQ(questions.last(), defaultRecordsLabel("x_LSS") + " 3" + defaultRecordsLabel("x_REL"));
    EXPECT_EQ(editor->currentLessonIndex(), 1);
    answers = {true};
    EXPECT_TRUE(editor->changeLesson(2));
    EXPECT_EQ(number("SELECT Lesson FROM tst WHERE Id=1"), 3);
}

TEST_F(RecordEditorTest, DeleteAsksWithShortenedTextsAndTheIdIsReused)
{
    openWith();
    // At 150 characters the text is over the limit of the question, which shows the first 100 and
    // then three dots; "short" appears whole.
    const QString longText = QString(150, QLatin1Char('x'));
    addRecord(1, "keep", "keep");
    addRecord(2, StrToUnicode(longText), "short");
    addReviewRows(1);
    addReviewRows(2);
    grid->refreshsheet(0);
    grid->selectRow(1);

    answers = {false};
    EXPECT_FALSE(editor->deleteRecord());
    EXPECT_EQ(number("SELECT count(*) FROM tst"), 2);
    const QString expected =
        defaultRecordsLabel("x_DEL") + "\r\n\r\n\"" + QString(100, QLatin1Char('x')) + "...\"\r\n\"short\"";
    EXPECT_EQ(questions.last(), expected);

    answers = {true};
    EXPECT_TRUE(editor->deleteRecord());
    EXPECT_EQ(number("SELECT count(*) FROM tst WHERE Id=2"), 0);
    // Its schedule and answers went with it, so the new record 2 below starts afresh.
    EXPECT_EQ(reviewRows(2), 0);
    EXPECT_EQ(reviewRows(1), 2);
    EXPECT_EQ(gridIds(), QList<int>{1});
    EXPECT_EQ(stateOf(*editor), kIdle);

    // Record 2 had the highest Id, so after its deletion the next insert gets 2 again. Review rows
    // left behind would then belong to the wrong record.
    editor->startNewRecord();
    type(RecordEditor::Edit1, "n");
    type(RecordEditor::Edit2, "m");
    ASSERT_TRUE(editor->insert());
    EXPECT_EQ(number("SELECT Id FROM tst WHERE L1='n'"), 2);
}

TEST_F(RecordEditorTest, SaveAfterSortingWritesTheLoadedRecordsRow)
{
    openWith();
    addRecord(1, "b", "1");
    addRecord(2, "a", "2");
    grid->refreshsheet(0);
    grid->selectRow(0); // record 1
    // Sorting moves "a" to row 0 and the loaded record 1 to row 1. The save must find its row by
    // the record, since the row number remembered from selection now belongs to record 2.
    grid->model()->sort(ColFirst, Qt::AscendingOrder);
    type(RecordEditor::Edit1, "bb");
    ASSERT_TRUE(editor->save());
    EXPECT_EQ(grid->model()->cellText(0, ColFirst), "a");
    EXPECT_EQ(grid->model()->cellText(1, ColFirst), "bb");
}

TEST_F(RecordEditorTest, ReadOnlyPairStaysInReadMode)
{
    openPair();
    // The flag has to be set before write mode is requested, because that request is what must be
    // turned down.
    pair.readOnly = true;
    editor->setWriteMode(true);
    EXPECT_FALSE(editor->writeMode());
}

TEST_F(RecordEditorTest, EditLinesActivateTheirSidesKeyboard)
{
    openWith();
    QList<int> layouts;
    editor->activateKeyboard = [&layouts](int id) { layouts << id; };
    for (int line = 0; line < 4; ++line)
        editor->lineFocused(line);
    settings->setDirectionq(1);
    editor->lineFocused(RecordEditor::Edit1);
    EXPECT_EQ(layouts, (QList<int>{1029, 1031, 1029, 1031, 1031}));
}
