/*
 * Builds two widgets that display the counts held by a Statistics object and never change them.
 * Each constructor creates its child widgets, connects to the signals of Statistics and draws
 * once. After that a signal only says that something changed, and showBars() or showNumbers()
 * reads the current values back through the stored reference. That reference is not owned, so the
 * Statistics object has to outlive both widgets.
 */
#include "StatisticsPanels.h"

#include "widgets/ClockWidget.h"
#include "widgets/GradientPanel.h"
#include "widgets/LevelBar.h"

#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// Bars 1 and 2 count the selection, 3 and 4 the pair.
const QColor kBarColours[4] = {QColor(0, 160, 0), QColor(0, 90, 200), QColor(0, 160, 0), QColor(0, 90, 200)};

} // namespace

// The widgets made here have Qt parents that delete them, so the member arrays are plain pointers
// for later access. The arrays must be filled completely before the setters and showBars() at the
// end run, because those dereference every entry without a check.
TStatisticsPage::TStatisticsPage(const Statistics& statistics, QWidget* parent)
    : QWidget(parent), statistics_(statistics), background_(new TGradientPanel(this)), progress_(new QProgressBar(this))
{
    setObjectName(QStringLiteral("NxTabSheet4"));
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(background_, 1);
    auto* row = new QHBoxLayout(background_);

    for (int user = 0; user < 2; ++user) {
        // The holder around the group box is what userPanel() returns, so hiding it takes the
        // user's clock, captions and bars away together.
        auto* holder = new QWidget(background_);
        holder->setObjectName(QStringLiteral("mxFlatPanel%1").arg(37 + user));
        userPanels_[size_t(user)] = holder;
        auto* holderLayout = new QVBoxLayout(holder);
        holderLayout->setContentsMargins(0, 0, 0, 0);
        auto* box = new QGroupBox(holder);
        box->setObjectName(QStringLiteral("mxFlatPanel%1").arg(11 + user));
        box->setProperty("tesmoliComputedText", true); // the user's name
        holderLayout->addWidget(box);
        users_[size_t(user)] = box;

        auto* grid = new QGridLayout(box);
        auto* clock = new TClockWidget(box);
        clock->setObjectName(QStringLiteral("VrClock%1").arg(user + 1));
        clocks_[size_t(user)] = clock;
        // The clock spans both columns, since each direction has a column of its own below it.
        grid->addWidget(clock, 0, 0, 1, 2, Qt::AlignHCenter);
        for (int d = 0; d < 2; ++d) {
            auto* caption = new QLabel(box);
            caption->setProperty("tesmoliComputedText", true); // the direction from the pair's short names
            caption->setAlignment(Qt::AlignCenter);
            caption->setFrameShape(QFrame::StyledPanel);
            // Captions are stored by user, then direction: user 1 with direction 1 lands at index
            // 3. setDirectionNames() counts the same way.
            directionCaptions_[size_t(user * 2 + d)] = caption;
            grid->addWidget(caption, 1, d);

            auto* panel = new QFrame(box);
            panel->setObjectName(QStringLiteral("mxFlatPanel%1").arg(25 + user * 2 + d));
            panel->setFrameShape(QFrame::StyledPanel);
            auto* bars = new QHBoxLayout(panel);
            // The bars take the panel's height less 2 pixels above and below.
            bars->setContentsMargins(2, 2, 2, 2);
            bars->setSpacing(2);
            for (int b = 0; b < 4; ++b) {
                // Bars are numbered 1 to 16 by user, direction and position. For user 1, direction
                // 0 and the third bar this is (1*2+0)*4+2+1 = 11, stored at index 10, where
                // levelBar(11) and showBars() look for it.
                const int number = (user * 2 + d) * 4 + b + 1;
                auto* bar = new TLevelBar(panel);
                bar->setObjectName(QStringLiteral("VrLevelBar%1").arg(number));
                bar->setBarColor(kBarColours[b]);
                bar->setMaximum(0);
                bars->addWidget(bar);
                bars_[size_t(number - 1)] = bar;
            }
            grid->addWidget(panel, 2, d);
        }
        // Spare height goes to the row of bars, while the clock and the captions keep their
        // natural size.
        grid->setRowStretch(2, 1);
        row->addWidget(holder);
    }

    progress_->setObjectName(QStringLiteral("VrProgressBar2"));
    progress_->setMaximumHeight(10);
    progress_->setTextVisible(false);
    // Hidden until a full refresh reports its start; progressFinished hides it again.
    progress_->hide();
    outer->addWidget(progress_);

    connect(&statistics, &Statistics::barsChanged, this, &TStatisticsPage::showBars);
    connect(&statistics, &Statistics::progressStarted, this, [this](int minimum, int maximum) {
        // The range is set before the value because QProgressBar ignores a value outside its
        // current range.
        progress_->setRange(minimum, maximum);
        progress_->setValue(minimum);
        progress_->show();
    });
    connect(&statistics, &Statistics::progressAdvanced, progress_, &QProgressBar::setValue);
    connect(&statistics, &Statistics::progressFinished, progress_, &QWidget::hide);

    // Initial captions and colours, so that the page is complete before its owner calls the
    // setters.
    setUserName(0, QStringLiteral("User1"));
    setUserName(1, QStringLiteral("User2"));
    setDirectionNames(QStringLiteral("L-P"), QStringLiteral("P-L"));
    setPanelColours(Qt::white, false, Qt::white, Qt::white);
    // Statistics may have been refreshed before this page existed, and that barsChanged will not
    // come again.
    showBars();
}

void TStatisticsPage::setUserName(int user, const QString& name)
{
    // The mask keeps the index at 0 or 1, as Statistics::bars() does with its user argument.
    users_[size_t(user & 1)]->setTitle(QLatin1Char(' ') + name);
}

void TStatisticsPage::setDirectionNames(const QString& lp, const QString& pl)
{
    for (int user = 0; user < 2; ++user) {
        // Even indexes hold the first direction and odd ones the second, for both users alike.
        directionCaptions_[size_t(user * 2)]->setText(lp.toLower());
        directionCaptions_[size_t(user * 2 + 1)]->setText(pl.toLower());
    }
}

void TStatisticsPage::setPanelColours(QColor background, bool gradient, QColor start, QColor end)
{
    background_->setBackground(background);
    background_->setGradient(gradient, start, end);
}

void TStatisticsPage::showBars()
{
    for (int user = 0; user < 2; ++user) {
        for (Direction d : {Direction::LP, Direction::PL}) {
            const LevelBarPanelState& s = statistics_.bars(user, d);
            // The order has to match the bar positions: two counts of the selection, then two of
            // the pair. The colours and the choice of maximum below depend on it too.
            const int values[4] = {s.values.rightOnceSelection, s.values.fulfilledSelection, s.values.rightOncePair,
                                   s.values.fulfilledPair};
            for (int b = 0; b < 4; ++b) {
                // The constructor's numbering without the 1 added. It relies on Direction::LP
                // converting to 0 and Direction::PL to 1.
                TLevelBar* bar = bars_[size_t((user * 2 + int(d)) * 4 + b)];
                // Positions 0 and 1 are scaled to the selection total, 2 and 3 to the pair total,
                // so bars of the same colour can have different scales.
                bar->setMaximum(b < 2 ? s.selectionMaximum : s.pairMaximum);
                bar->setValue(values[b]);
            }
        }
    }
}

TStatisticsCounts::TStatisticsCounts(const Statistics& statistics, QWidget* parent)
    : QWidget(parent), statistics_(statistics)
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const char* const captions[3] = {"Celkem:", "1x správě:", "Splněno:"};
    const char* const titles[2] = {"Počet v testu", "Počet v jazyce"};
    const char* const groupNames[2] = {"GroupCountInTest", "GroupCountInLanguage"};
    const char* const captionNames[2][3] = {{"LabelTestTotal", "LabelTestRightOnce", "LabelTestFulfilled"},
                                            {"LabelPairTotal", "LabelPairRightOnce", "LabelPairFulfilled"}};
    for (int g = 0; g < 2; ++g) {
        // The captions contain Czech letters and must be decoded as UTF-8; the object names are
        // plain ASCII, for which QLatin1String is enough.
        auto* box = new QGroupBox(QString::fromUtf8(titles[g]), this);
        box->setObjectName(QLatin1String(groupNames[g]));
        auto* form = new QFormLayout(box);
        for (int i = 0; i < 3; ++i) {
            auto* value = new QLabel(box);
            // Names run from xQ8 to xQ13: the last row of the second group gives 8+1*3+2 = 13 and
            // is stored at index 5. The indexes follow the order of Statistics::numbers().
            value->setObjectName(QStringLiteral("xQ%1").arg(8 + g * 3 + i));
            auto* caption = new QLabel(QString::fromUtf8(captions[i]), box);
            caption->setObjectName(QLatin1String(captionNames[g][i]));
            form->addRow(caption, value);
            values_[size_t(g * 3 + i)] = value;
        }
        layout->addWidget(box);
    }

    // The hidden info panel: the same six numbers as number fields.
    auto* info = new QWidget(this);
    info->setObjectName(QStringLiteral("StatisticsInfoPanel"));
    auto* fields = new QHBoxLayout(info);
    const char* const names[6] = {"A1", "A2", "A3", "B1", "B2", "B3"};
    const char* const hints[6] = {"Počet záznamů v rámci testu",
                                  "Počet alespoň 1 správných odpověďí v rámci testu",
                                  "Počet splněných v rámci testu",
                                  "Počet záznamů celkem",
                                  "Počet alespoň 1 správných odpověďí celkem",
                                  "Počet splněných celkem"};
    for (int i = 0; i < 6; ++i) {
        auto* field = new QLineEdit(info);
        field->setObjectName(QLatin1String(names[i]));
        field->setToolTip(QString::fromUtf8(hints[i]));
        field->setReadOnly(true);
        fields->addWidget(field);
        fields_[size_t(i)] = field;
    }
    // The fields are still filled by showNumbers() while hidden, so the panel is current whenever
    // it is shown.
    info->hide();
    layout->addWidget(info);

    // The signal carries the status-bar texts, which this slot does not take; it reads the numbers
    // from Statistics instead.
    connect(&statistics, &Statistics::numbersChanged, this, &TStatisticsCounts::showNumbers);
    showNumbers();
}

void TStatisticsCounts::showNumbers()
{
    const std::array<int, 6>& numbers = statistics_.numbers();
    // The labels and the fields have six entries like numbers(), so one index serves all three
    // arrays.
    for (size_t i = 0; i < numbers.size(); ++i) {
        values_[i]->setText(QString::number(numbers[i]));
        fields_[i]->setText(QString::number(numbers[i]));
    }
}
