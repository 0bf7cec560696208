/*
 * Draws the answers of past days and the coming reviews of one user and direction as two charts,
 * with a line of percentages above them. A changed choice, or followActive, leads to refresh,
 * which marks the page stale and rebuilds at once if it is visible; otherwise showEvent does it
 * later. The rebuild reads both lists from the report into answers_ and due_, and the two show
 * methods draw from these lists without reading again. Titles come through the label lookup, so
 * they stay empty until one is set.
 */
#include "ProgressPage.h"

#include "TestSettings.h"
#include "core/ActivePair.h"
#include "storage/SLError.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateTimeAxis>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

namespace {

// An axis of whole numbers: its ticks fall on whole counts, so no label rounds a
// fraction to the number beside it.
void setCountRange(QValueAxis* axis, int most)
{
    // At least 1, so that a chart without any counts still gets a range from 0 to 1.
    const int top = std::max(1, most);
    int step = 1;
    // Enlarges the step until at most five whole steps fit below the top. For 37 the step goes 1,
    // 5, 10, the range is rounded up to 40 and the axis gets 5 ticks: 0, 10, 20, 30, 40.
    while (top / step > 5)
        step *= top / step > 25 ? 5 : 2;
    const int rounded = (top + step - 1) / step * step;
    axis->setRange(0, rounded);
    axis->setTickCount(rounded / step + 1);
}

// The order matches the entries of the period box, and the last one must stay the longest, because
// rebuild reads that many days and the shorter periods use the end of the same list.
const int kPeriods[3] = {30, 90, 365};

QChartView* viewOf(QChart* chart, const char* name, QWidget* parent)
{
    auto* view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->setRenderHint(QPainter::Antialiasing);
    view->setMinimumHeight(180);
    return view;
}

QComboBox* combo(const char* name, QWidget* parent, bool computed)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    // User names and direction names come from the settings and the pair.
    c->setProperty("tesmoliComputedText", computed);
    return c;
}

// The x value of a day in milliseconds. Local noon exists even on days when a clock change skips
// midnight.
qreal noonOf(const QDate& day)
{
    return qreal(QDateTime(day, QTime(12, 0)).toMSecsSinceEpoch());
}

// A share of 0.666 reads "67 %"; a period without verdicts shows a dash instead of a misleading 0
// %.
QString percentText(const std::optional<double>& share)
{
    return share ? QStringLiteral("%1 %").arg(std::lround(*share * 100)) : QStringLiteral("–");
}

} // namespace

// The page keeps references to the report, the settings and the pair, so all three must outlive
// it.
TProgressPage::TProgressPage(const ProgressReport& report, const TestSettings& settings, const ActivePair& pair,
                             QWidget* parent)
    : QWidget(parent), report_(report), settings_(settings), pair_(pair)
{
    setObjectName(QStringLiteral("ProgressTab"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* choices = new QHBoxLayout;
    user_ = combo("ProgressUser", this, true);
    // Two empty entries make the indexes 0 and 1 exist, so that setUserName can fill in the texts
    // later.
    user_->addItems({QString(), QString()});
    direction_ = combo("ProgressDirection", this, true);
    direction_->addItems({QStringLiteral("L-P"), QStringLiteral("P-L")});
    period_ = combo("ProgressPeriod", this, false);
    period_->addItems({QStringLiteral("30 dní"), QStringLiteral("90 dní"), QStringLiteral("365 dní")});
    for (QComboBox* c : {user_, direction_, period_}) {
        choices->addWidget(c);
        // Connected after the entries are added, because the first entry of an empty box changes
        // its index and would already call refresh.
        connect(c, &QComboBox::currentIndexChanged, this, &TProgressPage::refresh);
    }
    choices->addStretch(1);
    layout->addLayout(choices);
    share_ = new QLabel(this);
    share_->setObjectName(QStringLiteral("ProgressShare"));
    share_->setProperty("tesmoliComputedText", true); // numbers in a text of the program language
    share_->setWordWrap(true);
    layout->addWidget(share_);

    answersChart_ = new QChart;
    right_ = new QLineSeries;
    wrong_ = new QLineSeries;
    shareLine_ = new QLineSeries;
    right_->setColor(QColor(0, 128, 0));
    wrong_->setColor(QColor(192, 0, 0));
    QPen sharePen(QColor(64, 64, 192));
    sharePen.setStyle(Qt::DashLine);
    shareLine_->setPen(sharePen);
    days_ = new QDateTimeAxis;
    days_->setFormat(QStringLiteral("d.M."));
    counts_ = new QValueAxis;
    counts_->setLabelFormat(QStringLiteral("%d"));
    percent_ = new QValueAxis;
    percent_->setRange(0, 100);
    percent_->setLabelFormat(QStringLiteral("%d %%"));
    answersChart_->addAxis(days_, Qt::AlignBottom);
    answersChart_->addAxis(counts_, Qt::AlignLeft);
    answersChart_->addAxis(percent_, Qt::AlignRight);
    // A series can be attached to an axis only once both belong to the chart, so the axes are
    // added first and each series is added before it is attached. The share uses the percent axis
    // on the right, the two counts the one on the left.
    for (QLineSeries* s : {right_, wrong_, shareLine_}) {
        answersChart_->addSeries(s);
        s->attachAxis(days_);
        s->attachAxis(s == shareLine_ ? percent_ : counts_);
    }
    layout->addWidget(viewOf(answersChart_, "ProgressAnswersChart", this), 3);

    dueChart_ = new QChart;
    dueChart_->legend()->hide();
    // Room on the left, or the upright label of the first day is not drawn.
    dueChart_->setMargins(QMargins(24, 8, 8, 8));
    dueSet_ = new QBarSet(QString());
    dueSet_->setColor(QColor(128, 128, 255));
    auto* dueSeries = new QBarSeries;
    dueSeries->append(dueSet_);
    dueChart_->addSeries(dueSeries);
    dueDays_ = new QBarCategoryAxis;
    // Two weeks of dates fit a narrow panel only upright and whole.
    dueDays_->setLabelsAngle(-90);
    dueDays_->setTruncateLabels(false);
    dueCounts_ = new QValueAxis;
    dueCounts_->setLabelFormat(QStringLiteral("%d"));
    dueChart_->addAxis(dueDays_, Qt::AlignBottom);
    dueChart_->addAxis(dueCounts_, Qt::AlignLeft);
    dueSeries->attachAxis(dueDays_);
    dueSeries->attachAxis(dueCounts_);
    layout->addWidget(viewOf(dueChart_, "ProgressDueChart", this), 2);
}

QString TProgressPage::label(const char* name) const
{
    return labels_ ? labels_(QLatin1String(name)) : QString();
}

QString TProgressPage::shareText() const
{
    return share_->text();
}

// Any user number other than 0 and 1 is ignored.
void TProgressPage::setUserName(int user, const QString& name)
{
    if (user == 0 || user == 1)
        user_->setItemText(user, name);
}

void TProgressPage::setDirectionNames(const QString& lp, const QString& pl)
{
    direction_->setItemText(0, lp.toLower());
    direction_->setItemText(1, pl.toLower());
}

void TProgressPage::followActive()
{
    {
        // Without the blockers each index change would call refresh by itself, the first one with
        // the new user and the old direction. One refresh follows when both are set.
        const QSignalBlocker blockUser(user_);
        const QSignalBlocker blockDirection(direction_);
        user_->setCurrentIndex(int(settings_.user()));
        direction_->setCurrentIndex(int(settings_.direction()));
    }
    refresh();
}

void TProgressPage::refresh()
{
    // Set before the visibility test, since a hidden page relies on this flag in showEvent and
    // rebuild clears it again.
    stale_ = true;
    if (isVisible())
        rebuild();
}

void TProgressPage::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (stale_)
        rebuild();
}

void TProgressPage::rebuild()
{
    // Cleared before reading, so a failed read is reported once and not tried again until the next
    // refresh.
    stale_ = false;
    const ReviewKey who{pair_.table, 0, User(user_->currentIndex() == 1 ? 1 : 0),
                        Direction(direction_->currentIndex() == 1 ? 1 : 0)};
    answers_.clear();
    // Zeros for every forecast day keep the due chart's dates in place when no pair is active.
    due_ = QList<int>(kForecastDays, 0);
    try {
        if (!pair_.table.isEmpty()) {
            answers_ = report_.answersPerDay(who, kPeriods[2]);
            due_ = report_.dueForecast(who, settings_.drillLimits(), kForecastDays);
        }
    } catch (const TSLError& e) {
        // The first query may have succeeded before the second one threw, so both lists are reset
        // and the charts never mix read and missing figures.
        answers_.clear();
        due_ = QList<int>(kForecastDays, 0);
        if (reportError_)
            reportError_(e.message());
    }
    share_->setText(label("x_ProgressShare")
                        .arg(percentText(ProgressReport::shareRight(answers_, kPeriods[0])),
                             percentText(ProgressReport::shareRight(answers_, kPeriods[1])),
                             percentText(ProgressReport::shareRight(answers_, kPeriods[2]))));
    // The clamp covers an index of -1, which the box has when nothing is selected.
    showAnswers(kPeriods[std::clamp(period_->currentIndex(), 0, 2)]);
    showDue();
}

void TProgressPage::showAnswers(int days)
{
    answersChart_->setTitle(label("x_ProgressAnswers"));
    right_->setName(label("x_RR"));
    wrong_->setName(label("x_BB"));
    shareLine_->setName(label("x_ProgressShareLine"));
    QList<QPointF> right, wrong, share;
    int most = 1;
    // Starts at the last days entries: with 365 entries and a period of 30 it begins at index 335.
    for (qsizetype i = std::max<qsizetype>(0, answers_.size() - days); i < answers_.size(); ++i) {
        const DayAnswers& a = answers_[i];
        const qreal x = noonOf(a.day);
        right << QPointF(x, a.right);
        wrong << QPointF(x, a.wrong);
        // A day without verdicts gets no share point, which also avoids dividing by zero; the line
        // then joins the days around it. 3 right and 1 wrong give 75.
        if (a.right + a.wrong > 0)
            share << QPointF(x, 100.0 * a.right / (a.right + a.wrong));
        most = std::max({most, a.right, a.wrong});
    }
    right_->replace(right);
    wrong_->replace(wrong);
    shareLine_->replace(share);
    // With no answers there is no first or last point, and the axis keeps its earlier range.
    if (!right.isEmpty())
        days_->setRange(QDateTime::fromMSecsSinceEpoch(qint64(right.first().x())),
                        QDateTime::fromMSecsSinceEpoch(qint64(right.last().x())));
    setCountRange(counts_, most);
}

void TProgressPage::showDue()
{
    dueChart_->setTitle(label("x_ProgressDue"));
    QStringList days;
    // The last answer day is the report's today, so the bar dates follow the same clock as the
    // counts. The system date serves only when that list is empty.
    const QDate today = answers_.isEmpty() ? QDate::currentDate() : answers_.last().day;
    for (int i = 0; i < due_.size(); ++i)
        days << (i == 0 ? label("x_ProgressToday") : today.addDays(i).toString(QStringLiteral("d.M.")));
    dueDays_->clear();
    dueDays_->append(days);
    // The old bars must go first, or the new values would be appended behind them.
    dueSet_->remove(0, dueSet_->count());
    int most = 1;
    for (int n : due_) {
        dueSet_->append(n);
        most = std::max(most, n);
    }
    setCountRange(dueCounts_, most);
}
