#pragma once

#include "AnswerDiff.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The two rows of a wrong written answer as rich text, column by column: the typed
// text above the expected one. A differing character is bold, underlined and on a
// tinted background (not by colour alone); a place where one text has nothing
// shows a middle dot, a differing blank an open box.
struct AnswerDiffRows {
    QString typed;
    QString expected;
};
AnswerDiffRows answerDiffRows(const AnswerDiff::Alignment& alignment);

// Shown below the question and answer after a wrong written verdict: what was
// typed over what was expected, and "I was right" for a typo.
class TAnswerDiffView : public QWidget {
    Q_OBJECT
public:
    explicit TAnswerDiffView(QWidget* parent = nullptr);

    // Shows the difference of the two texts; recomputed only when they change.
    void showDifference(const QString& typed, const QString& expected);
    void setOverruleEnabled(bool enabled);
    QPushButton* overruleButton() const { return RS_IWASRIGHT; }
    QLabel* typedRow() const { return typedRow_; }
    QLabel* expectedRow() const { return expectedRow_; }

signals:
    void overruleClicked();

private:
    QLabel* typedCaption_;
    QLabel* expectedCaption_;
    QLabel* typedRow_;
    QLabel* expectedRow_;
    QPushButton* RS_IWASRIGHT;
    QString shownTyped_, shownExpected_;
    bool shownOnce_ = false;
};
