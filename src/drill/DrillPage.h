#pragma once

#include "QAPanelColors.h"
#include "QAPanelFonts.h"
#include "core/ActivePair.h"

#include <QWidget>
#include <functional>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TAnswerDiffView;
class TPowerMeter;
class TQAPanel;
class TSLDatabase;
class TestCycle;
class TestSettings;

// The drill page of the work area: the question above the answer, the answer line
// of a written test, the two verdict meters, the limit bar along the bottom. It only
// shows the test cycle's state and forwards the learner's input to it.
class TDrillPage : public QWidget {
    Q_OBJECT
public:
    TDrillPage(TSLDatabase& db, TestSettings& settings, TestCycle& cycle, const ActivePair& pair,
               QWidget* parent = nullptr);

    // Font choice (tests put a scripted dialog here) and keyboard activation by locale id.
    void setFontDialog(FontDialog dialog) { fontDialog_ = std::move(dialog); }
    void setKeyboardActivator(std::function<void(int localeId)> activate) { keyboard_ = std::move(activate); }

    TQAPanel* questionPanel() const { return fquestionP; }
    TQAPanel* answerPanel() const { return fanswerP; }
    QLineEdit* answerLine() const { return mxFlatEdit1; }
    QWidget* indicatorArea() const { return mxFlatPanel9; }
    QCheckBox* markerBox() const { return mxFlatCheckBox1; }
    TAnswerDiffView* answerDiff() const { return answerDiff_; }

public slots:
    void refresh();
    void setTestType(bool written);
    // Re-reads the pair's row and gives the question and answer their language's font.
    void loadDrillFonts();
    void applyFonts(const ActivePair& pair);
    void applyColours(const PanelColours& colours);
    // Text layout 0 centred (shown), 1 wrapped, 2 multilingual (both hidden).
    void setQuestionLayout(int layout);
    void setAnswerLayout(int layout);
    // Meter 1 right answers, 2 wrong answers; the indicator area goes when both are hidden.
    void setIndicatorShown(int meter, bool shown);

    void fquestionPDblClick() { chooseFont(FontTarget::Question); }
    void fanswerPDblClick() { chooseFont(FontTarget::Answer); }
    void TextPDblClick() { chooseFont(FontTarget::AnswerLine); }
    // The menu entries first switch to the learner's own keyboard.
    void chooseFontFromMenu(int target);
    // Any of the seven targets; those outside this page are written and announced.
    void chooseFont(FontTarget target);

signals:
    void layoutChanged(int group, int layout); // group 0 question, 1 answer
    void indicatorShownChanged(int meter, bool shown);
    // A slot was written; the overview grid (slots 4, 5) or the entry area (6, 7) follow it.
    void fontSlotWritten(int slot);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QFont currentFont(FontTarget target) const;
    void applyAnswerMark();

    TSLDatabase& db_;
    TestSettings& settings_;
    TestCycle& cycle_;
    const ActivePair& pair_;
    FontDialog fontDialog_;
    std::function<void(int)> keyboard_;
    ActivePair fonts_; // the row the fonts came from, for the slots' character sets

    QWidget* mxFlatPanel14;
    QGroupBox* questionGroup_;
    QGroupBox* answerGroup_;
    TQAPanel* fquestionP;
    TQAPanel* fanswerP;
    QLabel* STRING_COMPARE;
    TAnswerDiffView* answerDiff_;
    QLineEdit* mxFlatEdit1;
    QCheckBox* mxFlatCheckBox1;
    QWidget* mxFlatPanel9;
    TPowerMeter* VrPowerMeter1;
    TPowerMeter* VrPowerMeter2;
    TPowerMeter* VrProgressBar1;
};
