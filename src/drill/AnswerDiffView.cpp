/*
 * Shows a typed answer above the expected one with the differing characters highlighted, next to a
 * button for overruling the verdict. answerDiffRows() turns each column of an alignment into one
 * cell in both rows, and the widget puts the two resulting HTML strings into fixed-pitch labels.
 * showDifference() is the entry point: it aligns the texts, fills the rows and makes the panel
 * visible.
 */
#include "AnswerDiffView.h"

#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

const QString kGap = QStringLiteral("\u00b7");         // nothing at this place
const QString kMarkedBlank = QStringLiteral("\u2423"); // a differing blank, made visible

// Typed differences in dark red on pale red, expected ones in dark blue on pale blue:
// the two rows differ in brightness too, and the underline and bold carry the mark alone.
QString marked(const QString& text, bool typedRow)
{
    const char* style =
        typedRow ? "color:#a00000;background-color:#ffd8d8;" : "color:#003c9e;background-color:#d8e6ff;";
    // The text must already be escaped. Both values go into one arg() call, so a "%1" inside the
    // answer is not taken for a placeholder.
    return QStringLiteral("<span style=\"%1font-weight:bold;text-decoration:underline;\">%2</span>")
        .arg(QLatin1String(style), text);
}

QString cell(const QStringList& chars, int index, bool isMarked, bool typedRow)
{
    // An absent character still takes up one place, or the rest of the row would shift: "cat"
    // against "cart" gives "ca·t" above "cart". Ignored characters leave a plain blank opposite.
    if (index < 0)
        return isMarked ? marked(kGap, typedRow) : QStringLiteral(" ");
    QString c = chars[index];
    if (isMarked && c.trimmed().isEmpty())
        c = kMarkedBlank;
    // The labels show rich text, so a typed "<" must become "&lt;". This has to come before
    // marked(), whose own tags must stay tags.
    c = c.toHtmlEscaped();
    return isMarked ? marked(c, typedRow) : c;
}

QLabel* rowLabel(const char* name, QWidget* parent)
{
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setTextFormat(Qt::RichText);
    l->setTextInteractionFlags(Qt::TextSelectableByMouse);
    l->setProperty("tesmoliComputedText", true);
    // Equal character widths keep the columns of the two rows under each other.
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPointSize(14);
    l->setFont(f);
    return l;
}

} // namespace

AnswerDiffRows answerDiffRows(const AnswerDiff::Alignment& a)
{
    QString typed, expected;
    for (const AnswerDiff::Column& c : a.columns) {
        const bool m = c.marked();
        typed += cell(a.typed, c.typed, m, true);
        expected += cell(a.expected, c.expected, m, false);
    }
    // Without pre-wrap, HTML would collapse neighbouring blanks, including those standing in for
    // absent characters, and the rows would lose their alignment.
    const QString wrap = QStringLiteral("<span style=\"white-space:pre-wrap;\">%1</span>");
    return {wrap.arg(typed), wrap.arg(expected)};
}

TAnswerDiffView::TAnswerDiffView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("AnswerDiffPanel"));
    typedCaption_ = new QLabel(QStringLiteral("Napsáno:"), this);
    typedCaption_->setObjectName(QStringLiteral("AnswerDiffTypedCaption"));
    expectedCaption_ = new QLabel(QStringLiteral("Správně:"), this);
    expectedCaption_->setObjectName(QStringLiteral("AnswerDiffExpectedCaption"));
    typedRow_ = rowLabel("AnswerDiffTyped", this);
    expectedRow_ = rowLabel("AnswerDiffExpected", this);
    RS_IWASRIGHT = new QPushButton(QStringLiteral("Měl(a) jsem pravdu"), this);
    RS_IWASRIGHT->setObjectName(QStringLiteral("RS_IWASRIGHT"));
    RS_IWASRIGHT->setToolTip(QStringLiteral("Byl to jen překlep: odpověď se započítá jako správná (Ctrl+3)"));
    RS_IWASRIGHT->setFocusPolicy(Qt::NoFocus); // Enter in the answer line keeps moving on

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(typedCaption_, 0, 0);
    grid->addWidget(typedRow_, 0, 1);
    grid->addWidget(expectedCaption_, 1, 0);
    grid->addWidget(expectedRow_, 1, 1);
    grid->addWidget(RS_IWASRIGHT, 0, 2, 2, 1, Qt::AlignVCenter);
    grid->setColumnStretch(1, 1);

    connect(RS_IWASRIGHT, &QPushButton::clicked, this, &TAnswerDiffView::overruleClicked);
    // Stays hidden until the first showDifference().
    hide();
}

void TAnswerDiffView::showDifference(const QString& typed, const QString& expected)
{
    // The same pair is not aligned again. shownOnce_ covers the first call, when no texts have
    // been stored to compare with.
    if (!shownOnce_ || typed != shownTyped_ || expected != shownExpected_) {
        const AnswerDiffRows rows = answerDiffRows(AnswerDiff::align(typed, expected));
        typedRow_->setText(rows.typed);
        expectedRow_->setText(rows.expected);
        shownTyped_ = typed;
        shownExpected_ = expected;
        shownOnce_ = true;
    }
    // Outside the condition, so a panel hidden in the meantime comes back even for the same texts.
    show();
}

void TAnswerDiffView::setOverruleEnabled(bool enabled)
{
    RS_IWASRIGHT->setEnabled(enabled);
}
