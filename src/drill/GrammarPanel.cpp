/*
 * Builds the two widgets that present a GrammarDisplay: a grid of four columns by sixteen rows,
 * and a group box with three centred lines. The labels are created once in the constructors, and
 * later calls change only their texts or the panel colours. Both showGrammar methods skip empty
 * texts, so the forms of an earlier record stay visible unless null_captions or clear runs before
 * the next display.
 */
#include "GrammarPanel.h"

#include "widgets/GradientPanel.h"

#include <QEvent>
#include <QGridLayout>
#include <QVBoxLayout>

TGrammarTable::TGrammarTable(QWidget* parent) : QWidget(parent), panel_(new TGradientPanel(this))
{
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel_);
    auto* grid = new QGridLayout(panel_);
    grid->setContentsMargins(6, 6, 6, 6);
    grid->setHorizontalSpacing(10);
    grid->setVerticalSpacing(2);
    static const char* const prefixes[4] = {"nn", "n", "mm", "m"};
    for (int column = 0; column < 4; ++column) {
        for (int row = 0; row < 16; ++row) {
            auto* label = new QLabel(panel_);
            // Object names count rows from 1 while cells_ counts from 0: column 1, row 0 is "n1".
            label->setObjectName(QStringLiteral("%1%2").arg(QLatin1String(prefixes[column])).arg(row + 1));
            label->setTextFormat(Qt::PlainText);
            label->setProperty("tesmoliComputedText", true); // forms built from the record
            if (column == 0) {
                QFont f = label->font();
                f.setItalic(true);
                label->setFont(f);
            }
            grid->addWidget(label, row, column);
            cells_[size_t(column)][size_t(row)] = label;
        }
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
    // Row 16 lies below the last label and takes the spare height, which keeps the sixteen rows
    // together at the top.
    grid->setRowStretch(16, 1);
    setPanelColours(Qt::white, false, Qt::white, Qt::white);
}

void TGrammarTable::setPanelColours(QColor background, bool gradient, QColor start, QColor end)
{
    panel_->setBackground(background);
    panel_->setGradient(gradient, start, end);
}

void TGrammarTable::showGrammar(const GrammarDisplay& display)
{
    for (size_t row = 0; row < 16; ++row) {
        const GrammarRow& r = display.rows[row];
        // The order here must match the column order of cells_ set up in the constructor, or forms
        // land under the wrong names.
        const QString* texts[4] = {&r.label, &r.full, &r.empty, &r.split};
        for (size_t column = 0; column < 4; ++column)
            if (!texts[column]->isEmpty())
                cells_[column][row]->setText(*texts[column]);
    }
}

void TGrammarTable::null_captions()
{
    for (auto& column : cells_)
        for (QLabel* label : column)
            label->clear();
}

TGrammarSupplement::TGrammarSupplement(QWidget* parent)
    : QGroupBox(QStringLiteral(" Gramatika / doplněk"), parent), panel_(new TGradientPanel(this))
{
    setObjectName(QStringLiteral("GroupBoxGrammar"));
    panel_->setObjectName(QStringLiteral("fgrammarP"));
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(panel_);
    auto* stack = new QVBoxLayout(panel_);
    // Font sizes of the three lines; 0 leaves the third line with its inherited font.
    const int pixels[3] = {16, 29, 0};
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(panel_);
        label->setObjectName(QStringLiteral("fgP%1").arg(i + 1));
        label->setTextFormat(Qt::PlainText);
        label->setProperty("tesmoliComputedText", true); // forms built from the record
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        if (pixels[i] > 0) {
            QFont f = label->font();
            f.setBold(true);
            f.setPixelSize(pixels[i]);
            label->setFont(f);
        }
        // Mouse events go to the label under the pointer, so the group box sees a double-click
        // there only through this filter.
        label->installEventFilter(this);
        stack->addWidget(label);
        lines_[size_t(i)] = label;
    }
    setPanelColours(Qt::white, false, Qt::white, Qt::white);
}

void TGrammarSupplement::setPanelColours(QColor background, bool gradient, QColor start, QColor end)
{
    panel_->setBackground(background);
    panel_->setGradient(gradient, start, end);
}

void TGrammarSupplement::showGrammar(const GrammarDisplay& display)
{
    // A display without the supplement leaves the lines as they are; it does not empty them.
    if (!display.supplement)
        return;
    if (!display.fgP1.isEmpty())
        lines_[0]->setText(display.fgP1);
    if (!display.fgP2.isEmpty())
        lines_[1]->setText(display.fgP2);
}

void TGrammarSupplement::clear()
{
    for (QLabel* label : lines_)
        label->clear();
}

bool TGrammarSupplement::eventFilter(QObject* watched, QEvent* event)
{
    // The constructor installs the filter on the three lines alone, so watched needs no test. The
    // event is still passed on afterwards, so the label handles it as usual.
    if (event->type() == QEvent::MouseButtonDblClick)
        emit fontDialogRequested();
    return QGroupBox::eventFilter(watched, event);
}
