#pragma once

#include "RecordsDialogs.h"

#include "core/ActivePair.h"

#include <QObject>
#include <QString>
#include <array>
#include <functional>

class OverviewGrid;
class Settings;
class TSLDatabase;

// Reading, changing, adding and deleting records of the active pair. The four
// edit lines are held here; the panel shows them and forwards what the user
// types. Every change is one statement on the pair's table, committed at once.
class RecordEditor : public QObject {
    Q_OBJECT
public:
    enum Line { Edit1 = 0, Edit2 = 1, Edit3 = 2, Edit4 = 3 };
    // What Enter and the topic, lesson and delete commands act on: nothing, the
    // record loaded from the grid, or a new record being typed.
    enum class Mode { Idle, Editing, Adding };

    RecordEditor(TSLDatabase& db, Settings& settings, const ActivePair& pair, OverviewGrid& grid,
                 RecordsDialogs dialogs, QObject* parent = nullptr);

    // Activates a keyboard layout by locale identifier when an edit line takes the focus.
    std::function<void(int localeId)> activateKeyboard;

    bool writeMode() const { return writeMode_; }
    Mode mode() const { return mode_; }
    bool saveEnabled() const { return saveEnabled_; }
    bool newButtonEnabled() const { return newButtonEnabled_; }
    bool currentGroupEnabled() const { return currentGroupEnabled_; }
    bool newGroupEnabled() const { return newGroupEnabled_; }
    int loadedId() const { return loadedId_; }
    int loadedRow() const { return loadedRow_; }
    int typeqrt() const { return typeqrt_; }
    int lessqrt() const { return lessqrt_; }
    // Ticked topic of the loaded record (Typeq code) and its lesson list index.
    int currentTopic() const { return currentTopic_; }
    int currentLessonIndex() const { return currentLessonIndex_; }
    int newTopic() const { return newTopic_; }
    int newLesson() const { return newLesson_; }
    int lessonCount() const { return lessonCount_; }
    const QString& text(int line) const { return texts_[size_t(line)]; }

    // The value a line stores: encoded when its side is, else the 8-bit code page.
    QByteArray preparedText(int line) const;
    bool lineIsUnicode(int line) const;

    static constexpr int kMaxLesson = kMaxLessonNumber;

public slots:
    void setWriteMode(bool on);
    void resetToIdle();
    void setLessonCount(int count);
    // Grid row selected; loads it in write mode.
    void loadRecord(int row);
    void setText(int line, const QString& text);
    void lineFocused(int line);
    bool save();
    void startNewRecord();
    // TryWriteNew: false when nothing was inserted.
    bool insert();
    void enterPressed(int line);
    bool changeTopic(int typeq);
    bool changeLesson(int index);
    bool deleteRecord();
    void setNewTopic(int typeq) { newTopic_ = typeq; }
    void setNewLesson(int lesson);

signals:
    void stateChanged();
    void textsChanged();
    void focusLine(int line);
    void focusGrid();
    void scrollGridToEnd();
    // Asks the main window for the full status refresh, which rebuilds the grid.
    void statusRefreshAll();
    void overviewShowRequested();
    // A record was added: the counts of the status bar and statistics follow.
    void recordInserted();
    // A lesson number appended to the lesson lists after an insert.
    void lessonAdded(int lesson);
    // The topic entry "all" and the new record's topic are to be enabled.
    void topicEntriesEnabled(int typeq);
    // The "Smazání záznamu" popup entry is shown in write mode only.
    void deleteEntryShown(bool shown);
    // A record left the pair's table; its clips are to be set aside.
    void recordDeleted(int id);

private:
    void clearLines();
    void readLoadedRecord();
    int gridRowOfLoaded() const;
    QString sideTextForDisplay(const QByteArray& stored, bool unicodeSide) const;

    TSLDatabase& db_;
    Settings& settings_;
    const ActivePair& pair_;
    OverviewGrid& grid_;
    RecordsDialogs dialogs_;

    bool writeMode_ = false;
    Mode mode_ = Mode::Idle;
    bool saveEnabled_ = false;
    bool newButtonEnabled_ = true;
    bool currentGroupEnabled_ = false;
    bool newGroupEnabled_ = false;
    int loadedId_ = 0;   // the ID of the record in the edit lines, 0 for none
    int loadedRow_ = -1; // its grid row when loaded; the ID decides when they differ
    int typeqrt_ = 0;
    int lessqrt_ = 0;
    int currentTopic_ = -1;
    int currentLessonIndex_ = -1;
    int newTopic_ = 1;
    int newLesson_ = 1;
    int lessonCount_ = 0;
    std::array<QString, 4> texts_;
};
