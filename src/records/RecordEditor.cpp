/*
 * Loads, changes, adds and deletes the records of one pair through four text lines. Edit1 and
 * Edit2 follow the grid's direction while the table's columns are fixed, so save() and insert()
 * cross them back when directionq() is 1. In write mode a row selected in the grid is loaded and
 * the mode becomes Editing; startNewRecord() makes it Adding, and a reset or a deletion Idle. A
 * loadedId_ of 0 means no record, and saving, deleting and changing topic or lesson stop there.
 * Each write is committed before the grid and the listeners hear of it.
 */
#include "RecordEditor.h"

#include "OverviewGrid.h"
#include "OverviewQuery.h"
#include "core/ActivePair.h"
#include "core/Settings.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLTransaction.h"
#include "storage/TrainerTables.h"

RecordEditor::RecordEditor(TSLDatabase& db, Settings& settings, const ActivePair& pair, OverviewGrid& grid,
                           RecordsDialogs dialogs, QObject* parent)
    : QObject(parent), db_(db), settings_(settings), pair_(pair), grid_(grid), dialogs_(std::move(dialogs))
{
    connect(&grid_, &OverviewGrid::editorResetRequested, this, &RecordEditor::resetToIdle);
    connect(&grid_, &OverviewGrid::recordSelected, this, [this](int row, int) {
        if (writeMode_)
            loadRecord(row);
    });
}

// Edit1 and Edit2 change sides with the direction, so a swapped Edit1 holds L2 text and takes the
// L2 flag. Edit3 and Edit4 stay with L1 and L2 in both directions.
bool RecordEditor::lineIsUnicode(int line) const
{
    const bool swapped = settings_.directionq() == 1;
    switch (line) {
    case Edit1:
        return swapped ? pair_.l2Unicode : pair_.l1Unicode;
    case Edit2:
        return swapped ? pair_.l1Unicode : pair_.l2Unicode;
    case Edit3:
        return pair_.l1Unicode;
    default:
        return pair_.l2Unicode;
    }
}

QByteArray RecordEditor::preparedText(int line) const
{
    return EncodeForSide(texts_[size_t(line)], lineIsUnicode(line));
}

void RecordEditor::clearLines()
{
    for (QString& t : texts_)
        t.clear();
    emit textsChanged();
}

void RecordEditor::resetToIdle()
{
    clearLines();
    saveEnabled_ = false;
    mode_ = Mode::Idle;
    currentGroupEnabled_ = false;
    newGroupEnabled_ = false;
    newButtonEnabled_ = true;
    loadedId_ = 0;
    loadedRow_ = -1;
    emit stateChanged();
}

void RecordEditor::setWriteMode(bool on)
{
    // A read-only pair turns the request into "off", and deleteEntryShown below then reports the
    // mode really set.
    if (on && pair_.readOnly)
        on = false;
    // Records are loaded from the grid's model, so the overview has to be shown and filled before
    // one can be chosen.
    if (on && !grid_.overviewShown()) {
        emit overviewShowRequested();
        grid_.setOverviewShown(true);
        grid_.refreshsheet(0);
    }
    writeMode_ = on;
    // Turning the mode on or off starts from idle, dropping the loaded record and any typing not
    // saved.
    resetToIdle();
    emit deleteEntryShown(on);
}

void RecordEditor::setLessonCount(int count)
{
    lessonCount_ = std::max(0, count);
    emit stateChanged();
}

void RecordEditor::setNewLesson(int lesson)
{
    newLesson_ = std::clamp(lesson, 1, kMaxLesson);
}

void RecordEditor::loadRecord(int row)
{
    const OverviewModel* model = grid_.model();
    if (!writeMode_ || row < 0 || row >= model->rowCount())
        return;
    loadedId_ = model->idAt(row);
    loadedRow_ = row;
    // While the lines take the record's texts it is not yet the one being edited.
    if (mode_ == Mode::Editing)
        mode_ = Mode::Idle;
    saveEnabled_ = false;
    // The model's first two columns are already in the grid's direction, so nothing is swapped
    // here; save() does the crossing.
    texts_[Edit1] = model->cellText(row, ColFirst);
    texts_[Edit2] = model->cellText(row, ColSecond);
    texts_[Edit3] = model->cellText(row, ColA);
    texts_[Edit4] = model->cellText(row, ColB);
    emit textsChanged();
    mode_ = Mode::Editing;
    currentGroupEnabled_ = true;
    newGroupEnabled_ = false;
    newButtonEnabled_ = true;
    readLoadedRecord();
    emit stateChanged();
}

// Reads topic and lesson from the table, as the lines take only texts from the grid. typeqrt_ and
// lessqrt_ keep the values read at loading, to which a declined change falls back.
void RecordEditor::readLoadedRecord()
{
    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT * FROM ") + SLIdentifier::quoted(pair_.table) + QStringLiteral(" WHERE ID=?"),
              {loadedId_});
    ds.Open();
    if (ds.Eof())
        return;
    typeqrt_ = int(ds.FieldByName(QStringLiteral("Typeq")).AsIntegerOr(0));
    lessqrt_ = int(ds.FieldByName(QStringLiteral("Lesson")).AsIntegerOr(0));
    currentTopic_ = typeqrt_;
    // The lesson list counts from 0, so lesson 5 is index 4.
    currentLessonIndex_ = lessqrt_ - 1;
}

void RecordEditor::setText(int line, const QString& text)
{
    // The equality test also stops echoes: a widget that sends back the text it was just given
    // does not enable Save.
    if (line < Edit1 || line > Edit4 || texts_[size_t(line)] == text)
        return;
    texts_[size_t(line)] = text;
    // Only the first change after loading or saving is announced. In Adding mode Save stays off,
    // since insert() stores the record.
    if (mode_ == Mode::Editing && !saveEnabled_) {
        saveEnabled_ = true;
        emit stateChanged();
    }
}

void RecordEditor::lineFocused(int line)
{
    // The callback is optional; without one the keyboard stays as it is.
    if (!activateKeyboard)
        return;
    // The keyboard follows the language in the line, not its position: when swapped, Edit1 gets
    // the L2 keyboard and Edit2 the L1 keyboard.
    const bool swapped = settings_.directionq() == 1;
    bool l1 = true;
    switch (line) {
    case Edit1:
        l1 = !swapped;
        break;
    case Edit2:
        l1 = swapped;
        break;
    case Edit3:
        l1 = true;
        break;
    default:
        l1 = false;
        break;
    }
    activateKeyboard(l1 ? pair_.l1Keyboard : pair_.l2Keyboard);
}

QString RecordEditor::sideTextForDisplay(const QByteArray& stored, bool unicodeSide) const
{
    return OverviewQuery::displayText(stored.constData(), int(stored.size()), unicodeSide);
}

int RecordEditor::gridRowOfLoaded() const
{
    // The grid may have been sorted since the record was loaded.
    OverviewModel* model = grid_.model();
    // The remembered row counts only while it still carries the loaded Id; otherwise the row is
    // looked up by Id.
    if (loadedRow_ >= 0 && loadedRow_ < model->rowCount() && model->idAt(loadedRow_) == loadedId_)
        return loadedRow_;
    return model->rowOfId(loadedId_);
}

bool RecordEditor::save()
{
    // Both language texts are required, and the first empty one gets the focus. Edit3 and Edit4
    // may stay empty.
    for (int line : {Edit1, Edit2}) {
        if (texts_[size_t(line)].isEmpty()) {
            dialogs_.information(dialogs_.text(QStringLiteral("x_FIL")));
            emit focusLine(line);
            return false;
        }
    }
    if (loadedId_ == 0)
        return false;
    const bool swapped = settings_.directionq() == 1;
    // preparedText() encodes by the line's current side, so a swapped Edit2 is encoded with the L1
    // flag and lands in L1. Line and column have to be crossed together.
    const QByteArray l1 = preparedText(swapped ? Edit2 : Edit1);
    const QByteArray l2 = preparedText(swapped ? Edit1 : Edit2);
    const QString table = SLIdentifier::quoted(pair_.table);
    db_.ExecSQL(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET L1=?, L2=?, baseq=?, basew=? WHERE ID=?"),
                {l1, l2, preparedText(Edit3), preparedText(Edit4), loadedId_});
    db_.Commit();

    // The record is read back so that the grid shows what the table now holds, even where encoding
    // changed the typed text.
    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID=?"), {loadedId_});
    ds.Open();
    if (!ds.Eof()) {
        const QString storedL1 = sideTextForDisplay(ds.FieldByName(QStringLiteral("L1")).AsBytes(), pair_.l1Unicode);
        const QString storedL2 = sideTextForDisplay(ds.FieldByName(QStringLiteral("L2")).AsBytes(), pair_.l2Unicode);
        const QString a = sideTextForDisplay(ds.FieldByName(QStringLiteral("baseq")).AsBytes(), pair_.l1Unicode);
        const QString b = sideTextForDisplay(ds.FieldByName(QStringLiteral("basew")).AsBytes(), pair_.l2Unicode);
        loadedRow_ = gridRowOfLoaded();
        // The model wants the texts in display order, so the two sides are crossed again; A and B
        // have fixed columns.
        grid_.model()->setRecordTexts(loadedId_, swapped ? storedL2 : storedL1, swapped ? storedL1 : storedL2, a, b);
    }
    // Comes after the write, so an update that throws leaves Save enabled and the typed texts in
    // the lines.
    saveEnabled_ = false;
    emit stateChanged();
    return true;
}

void RecordEditor::startNewRecord()
{
    clearLines();
    saveEnabled_ = false;
    mode_ = Mode::Adding;
    currentGroupEnabled_ = false;
    newGroupEnabled_ = true;
    // This is also the sign enterPressed() looks for: it inserts only while the New button is off.
    newButtonEnabled_ = false;
    emit stateChanged();
    emit scrollGridToEnd();
    emit focusLine(Edit1);
}

bool RecordEditor::insert()
{
    for (int line : {Edit1, Edit2}) {
        if (texts_[size_t(line)].isEmpty()) {
            dialogs_.information(dialogs_.text(QStringLiteral("x_NEW")));
            emit focusLine(line);
            return false;
        }
    }
    const bool swapped = settings_.directionq() == 1;
    const QByteArray l1 = preparedText(swapped ? Edit2 : Edit1);
    const QByteArray l2 = preparedText(swapped ? Edit1 : Edit2);
    const QByteArray a = preparedText(Edit3);
    const QByteArray b = preparedText(Edit4);
    // Keeps the stored topic for the signal further down, even if a slot changes newTopic_ in
    // between.
    const int topic = newTopic_;
    const QString table = SLIdentifier::quoted(pair_.table);

    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT max(Id) as Mxl FROM ") + table);
    ds.Open();
    // An empty table gives NULL for max(), read as 0, so the first record gets Id 1; after a
    // highest Id of 41 comes 42.
    const int id = ds.Eof() ? 1 : int(ds.FieldByName(QStringLiteral("Mxl")).AsIntegerOr(0)) + 1;
    ds.Close();

    db_.ExecSQL(QStringLiteral("INSERT INTO ") + table +
                    QStringLiteral(" (ID, L1, L2, Lesson, Typeq, baseq, basew) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                {id, l1, l2, newLesson_, topic, a, b});
    db_.Commit();

    // Lessons are announced without gaps: with 3 lessons and a record for lesson 5, lessonAdded
    // goes out for 4 and then 5.
    while (lessonCount_ < newLesson_) {
        ++lessonCount_;
        emit lessonAdded(lessonCount_);
    }
    grid_.refreshsheet(1);
    emit recordInserted();
    emit topicEntriesEnabled(topic);
    emit scrollGridToEnd();
    // Only the texts are cleared; insert() itself leaves mode, lesson and topic alone, so the next
    // record can be typed with the same settings.
    clearLines();
    emit stateChanged();
    emit focusLine(Edit1);
    return true;
}

void RecordEditor::enterPressed(int line)
{
    if (mode_ == Mode::Editing && saveEnabled_)
        save();
    if (mode_ == Mode::Adding) {
        // Edit1 and Edit3 look to Edit2, the other two to Edit1. Enter in Edit1 moves to an empty
        // Edit2; once that is filled, Enter inserts. If the line left behind is the empty one,
        // insert() asks for it.
        const int other = (line == Edit1 || line == Edit3) ? Edit2 : Edit1;
        if (texts_[size_t(other)].isEmpty())
            emit focusLine(other);
        else if (!newButtonEnabled_)
            insert();
    }
}

namespace {
// Gives the key under which dialogs_.text() finds the topic's name. Topic 0 takes the default
// branch, and changeTopic() lets no value outside 0 to 4 through.
const char* topicLabel(int typeq)
{
    switch (typeq) {
    case 1:
        return "x_Words";
    case 2:
        return "x_Phrases";
    case 3:
        return "x_Grammar";
    case 4:
        return "x_Exercises";
    default:
        return "x_Special";
    }
}
} // namespace

bool RecordEditor::changeTopic(int typeq)
{
    if (mode_ != Mode::Editing || loadedId_ == 0 || typeq < 0 || typeq > 4)
        return false;
    const QString question = dialogs_.text(QStringLiteral("x_PRE")) + dialogs_.text(QLatin1String(topicLabel(typeq))) +
                             dialogs_.text(QStringLiteral("x_REA"));
    // The view may already show the new choice, so a declined question sets the topic read at
    // loading and announces it.
    if (!dialogs_.confirm(question)) {
        currentTopic_ = typeqrt_;
        emit stateChanged();
        return false;
    }
    currentTopic_ = typeq;
    db_.ExecSQL(QStringLiteral("UPDATE ") + SLIdentifier::quoted(pair_.table) +
                    QStringLiteral(" SET Typeq=? WHERE ID=?"),
                {typeq, loadedId_});
    db_.Commit();
    emit statusRefreshAll();
    return true;
}

bool RecordEditor::changeLesson(int index)
{
    if (mode_ != Mode::Editing || loadedId_ == 0 || index < 0)
        return false;
    // The index counts from 0 and the stored lesson from 1: index 4 asks about lesson 5 and writes
    // 5.
    const QString question = dialogs_.text(QStringLiteral("x_LSS")) + QLatin1Char(' ') + QString::number(index + 1) +
                             dialogs_.text(QStringLiteral("x_REL"));
    if (!dialogs_.confirm(question)) {
        currentLessonIndex_ = lessqrt_ - 1;
        emit stateChanged();
        return false;
    }
    currentLessonIndex_ = index;
    db_.ExecSQL(QStringLiteral("UPDATE ") + SLIdentifier::quoted(pair_.table) +
                    QStringLiteral(" SET Lesson=? WHERE ID=?"),
                {index + 1, loadedId_});
    db_.Commit();
    emit statusRefreshAll();
    return true;
}

namespace {
QString quotedForQuestion(const QString& text)
{
    // Keeps the question readable for long texts: 100 characters appear whole, while 101 are cut
    // to the first 100 and three dots.
    if (text.size() > 100)
        return QLatin1Char('"') + text.left(100) + QStringLiteral("...\"");
    return QLatin1Char('"') + text + QLatin1Char('"');
}
} // namespace

bool RecordEditor::deleteRecord()
{
    // Only a loaded record is deleted: the question shows what goes.
    if (mode_ != Mode::Editing || loadedId_ == 0)
        return false;
    const QString question = dialogs_.text(QStringLiteral("x_DEL")) + QStringLiteral("\r\n\r\n") +
                             quotedForQuestion(texts_[Edit1]) + QStringLiteral("\r\n") +
                             quotedForQuestion(texts_[Edit2]);
    if (!dialogs_.confirm(question))
        return false;
    {
        // The record and its trainer data go in one transaction; if either step throws, commit()
        // is not reached and the grid keeps its row.
        SLTransaction transaction(db_);
        db_.ExecSQL(QStringLiteral("DELETE FROM  ") + SLIdentifier::quoted(pair_.table) + QStringLiteral(" WHERE ID=?"),
                    {loadedId_});
        // A new record may be given this Id again; it must not inherit this one's schedule.
        TrainerTables::forgetRecord(db_, pair_.table, loadedId_);
        transaction.commit();
    }
    // The listeners and the model both need the Id, so loadedId_ is set to 0 only after these two
    // calls.
    emit recordDeleted(loadedId_);
    grid_.model()->removeRecord(loadedId_);
    clearLines();
    mode_ = Mode::Idle;
    saveEnabled_ = false;
    currentGroupEnabled_ = false;
    loadedId_ = 0;
    loadedRow_ = -1;
    emit stateChanged();
    emit focusGrid();
    return true;
}
