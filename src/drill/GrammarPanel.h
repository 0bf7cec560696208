#pragma once

#include "Grammar.h"

#include <QGroupBox>
#include <QLabel>
#include <QWidget>
#include <array>

class TGradientPanel;

// The grammar table of the "Gramatika" side panel: sixteen rows of a label
// (nn1..nn16), the full form (n1..n16), an empty column (mm1..mm16) and the
// split form (m1..m16).
class TGrammarTable : public QWidget {
    Q_OBJECT
public:
    explicit TGrammarTable(QWidget* parent = nullptr);

    QLabel* cell(int column, int row) const { return cells_[size_t(column)][size_t(row)]; }
    void setPanelColours(QColor background, bool gradient, QColor start, QColor end);

public slots:
    // Writes the cells the display fills; the others keep what they show.
    void showGrammar(const GrammarDisplay& display);
    // Empties all 64 cells.
    void null_captions();

private:
    TGradientPanel* panel_;
    std::array<std::array<QLabel*, 16>, 4> cells_{};
};

// The group box " Gramatika / doplněk" with the supplement lines fgP1..fgP3 on the
// gradient panel fgrammarP; shown only for pairs with the supplement display.
class TGrammarSupplement : public QGroupBox {
    Q_OBJECT
public:
    explicit TGrammarSupplement(QWidget* parent = nullptr);

    void setPanelColours(QColor background, bool gradient, QColor start, QColor end);

public slots:
    void showGrammar(const GrammarDisplay& display);
    // Stop and the next question empty the three lines.
    void clear();

signals:
    // A double-click on a supplement line opens the question font dialog.
    void fontDialogRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    TGradientPanel* panel_;
    std::array<QLabel*, 3> lines_{};
};
