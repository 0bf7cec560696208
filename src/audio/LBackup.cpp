/*
 * Runs the dialog that counts the clips of a chosen selection and writes them as one wave track.
 * Each show event takes a new context, if that callback is set, puts its texts and options into
 * the controls and then fits the window to the screen. Both commands read the controls back
 * through options(), hand them to a new TrackBuilder and report through a LongWork window, which
 * can cancel them. A finished count or build goes into count_ and by way of showCount to the list,
 * the counters and the level bar; a failed or cancelled one leaves count_ as it was.
 */
#include "LBackup.h"

#include "core/CommandGuard.h"

#include "TrackBuilderList.h"
#include "waveio.h"

#include "storage/SLDB.h"
#include "storage/SLError.h"
#include "widgets/LevelBar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <QWindow>
#include <limits>
#include <memory>

namespace {

// Returns the pointer it was given, with its own type, so that a widget can be made, named and
// stored in one expression.
template <typename T> T* named(T* w, const char* name)
{
    w->setObjectName(QLatin1String(name));
    return w;
}

QGroupBox* group(const char* name, const QString& title, QWidget* parent)
{
    // A layout made with the box as its parent installs itself there; radio() and the code below
    // rely on g->layout() being set.
    auto* g = named(new QGroupBox(title, parent), name);
    new QVBoxLayout(g);
    return g;
}

// Radio buttons with the same parent exclude one another, so passing the group box as parent is
// what makes them one choice. Two choices need two boxes, as with the pauses after the answer and
// after the question.
QRadioButton* radio(const char* name, const QString& text, QGroupBox* g)
{
    auto* r = named(new QRadioButton(text, g), name);
    g->layout()->addWidget(r);
    return r;
}

// In the order of the pause buttons in buildControls, since options() goes from button index to
// pause: button 1, "Pauza 2 sec.", gives TrackPause::Two. A new pause needs its place in both.
constexpr TrackPause kPauses[4] = {TrackPause::None, TrackPause::Two, TrackPause::Five, TrackPause::Ten};

// Asks for the room of all its content, so the dialog is as large as that where the
// screen allows and scrolls only where it does not.
class ContentSizedScrollArea : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    // QScrollArea's own hint is capped at a size derived from the font height, which would make
    // the dialog too small for its panels. The width of the vertical scroll bar is added even when
    // none shows, so that its appearing does not force sideways scrolling as well.
    QSize sizeHint() const override
    {
        const int frame = 2 * frameWidth();
        const QSize content = widget() ? widget()->sizeHint() : QSize();
        return content + QSize(frame + verticalScrollBar()->sizeHint().width(), frame);
    }

protected:
    // QScrollArea installs itself as event filter on the widget given to setWidget, so no further
    // installation is needed for these events to arrive here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The content's new size is this area's new wish.
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        // The base class needs the event too: it fits the content to the area when the content's
        // layout changes.
        return QScrollArea::eventFilter(watched, event);
    }
};

// A window manager's frame before the dialog has been shown with one: a title bar and thin borders.
constexpr QMargins kAssumedFrame(4, 32, 4, 4);

// The progress of a count or a build: a cancellable window that shows itself after a
// second, and an event-loop pass at least every 50 ms, so the dialog and the window
// behind it keep painting through a long selection.
class LongWork {
public:
    LongWork(QWidget* parent, const QString& title, const QString& cancel)
        : window_(std::make_unique<QProgressDialog>(title, cancel, 0, kSteps, parent))
    {
        window_->setObjectName(QStringLiteral("TrackProgress"));
        window_->setWindowModality(Qt::WindowModal);
        window_->setMinimumDuration(1000);
        // Without these two the window would hide or reset itself on reaching its maximum; here it
        // stays until close() or the destructor removes it.
        window_->setAutoClose(false);
        window_->setAutoReset(false);
        window_->setValue(0);
    }

    // Shows done of total and passes through the event loop, at most every 50 ms and
    // at the end; alsoShow updates what else follows the work then. False once the
    // learner cancelled.
    bool step(qint64 done, qint64 total, const std::function<void()>& alsoShow = {})
    {
        // since_ is invalid before the first call, so that call always gets through, and so does
        // one with done equal to total. A call inside the 50 ms still reports a cancel made
        // earlier, but alsoShow is not run for it.
        if (since_.isValid() && since_.elapsed() < 50 && done < total)
            return !window_->wasCanceled();
        since_.start();
        if (alsoShow)
            alsoShow();
        // The product comes before the division, or whole-number division would give 0 until the
        // end: 250 of 2000 becomes 250 * 1000 / 2000 = 125 steps. A total of 0 shows an empty bar
        // instead of dividing by it.
        window_->setValue(total > 0 ? int(std::min<qint64>(kSteps, done * kSteps / total)) : 0);
        // Until the progress window is up, a click on the dialog waits: it must not
        // start a second count or build inside this one. Once it is up, it blocks the
        // dialog and takes the clicks itself (its cancel button).
        QCoreApplication::processEvents(window_->isVisible() ? QEventLoop::AllEvents
                                                             : QEventLoop::ExcludeUserInputEvents);
        return !window_->wasCanceled();
    }

    // The window goes for good before any message, or it would come up over it.
    void close() { window_.reset(); }

private:
    // The bar counts in thousandths of the work, because QProgressDialog takes int values while
    // the totals are 64-bit.
    static constexpr int kSteps = 1000;
    std::unique_ptr<QProgressDialog> window_;
    QElapsedTimer since_;
};

} // namespace

// Only the controls are made here. Pair, users, options and lessons are read in FormShow, so the
// callbacks can be set between construction and the first show.
TXBackup::TXBackup(TSLDatabase& db, QWidget* parent) : QDialog(parent), db_(db)
{
    setObjectName(QStringLiteral("TXBackup"));
    setWindowTitle(QStringLiteral("Vytvoření stopy"));
    VrTimer1.setObjectName(QStringLiteral("VrTimer1"));
    VrTimer1.setSingleShot(true);
    VrTimer1.setInterval(500);
    connect(&VrTimer1, &QTimer::timeout, this, &TXBackup::VrTimer1Timer);
    buildControls();
}

TXBackup::~TXBackup() = default;

QString TXBackup::noticeText()
{
    return QStringLiteral("This track was made from the audio material supplied with the program. "
                          "It is for your own study only: do not copy, publish or pass it on.");
}

// Called once, from the constructor. Several tables below fix an index that showCount,
// applyOptions and options() use again, so their order must change together with those methods.
void TXBackup::buildControls()
{
    auto* top = new QVBoxLayout(this);
    tabs_ = named(new QTabWidget(this), "PageControl1");
    top->addWidget(tabs_, 1);
    TabSheet1 = named(new QWidget, "TabSheet1");
    TabSheet2 = named(new QWidget, "TabSheet2");
    tabs_->addTab(TabSheet1, QString());
    tabs_->addTab(TabSheet2, QStringLiteral("Záznamy"));
    auto* pageLayout = new QVBoxLayout(TabSheet1);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    choices_ = named(new ContentSizedScrollArea(TabSheet1), "TabSheet1Scroll");
    choices_->setWidgetResizable(true);
    choices_->setFrameShape(QFrame::NoFrame);
    pageLayout->addWidget(choices_);
    auto* choices = named(new QWidget, "TabSheet1Panels");
    // The panels keep their full height; a low screen scrolls them instead of squeezing their lists.
    choices->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    choices_->setWidget(choices);
    auto* grid = new QGridLayout(choices);

    auto* direction = group("GroupDirection", QStringLiteral("Směr"), choices);
    BTN_LP = radio("BTN_LP", QStringLiteral("L-P"), direction);
    BTN_PL = radio("BTN_PL", QStringLiteral("P-L"), direction);
    BTN_LP->setChecked(true);
    // Three rows of groups; where the screen is smaller, the page scrolls.
    auto* who = new QWidget(choices);
    auto* whoColumn = new QVBoxLayout(who);
    whoColumn->setContentsMargins(0, 0, 0, 0);
    whoColumn->addWidget(direction);
    grid->addWidget(who, 0, 0);

    auto* topic = group("GroupTopic", QStringLiteral("Téma"), choices);
    // The index is the numeric value of Topic: options() casts it back with Topic(i), and
    // applyOptions checks the button at int(topic). The rows must therefore keep the order of that
    // enumeration.
    static const char* const topicNames[6][2] = {{"BTN_T_ALL", "Všechno"},       {"BTN_T_WORDS", "Slovíčka"},
                                                 {"BTN_T_PHRASES", "Fráze"},     {"BTN_T_GRAMMAR", "Gramatika"},
                                                 {"BTN_T_EXERCISES", "Cvičení"}, {"BTN_T_SPECIAL", "Ostatní"}};
    for (int i = 0; i < 6; ++i)
        topics_[size_t(i)] = radio(topicNames[i][0], QString::fromUtf8(topicNames[i][1]), topic);
    topics_[0]->setChecked(true);
    grid->addWidget(topic, 0, 1);

    auto* source = group("GroupSource", QStringLiteral("Audio zdroj"), choices);
    BTN_AUDIO_FROM_DISC = radio("BTN_AUDIO_FROM_DISC", QStringLiteral("Audio zdroj z disku"), source);
    BTN_AUDIO_FROM_DVD = radio("BTN_AUDIO_FROM_DVD", QStringLiteral("Audio zdroj z CD/DVD"), source);
    BTN_AUDIO_FROM_DISC->setChecked(true);
    mxFlatDriveComboBox1 = named(new QComboBox(source), "mxFlatDriveComboBox1");
    mxFlatDriveComboBox1->setProperty("tesmoliComputedText", true); // the machine's drives
    // A long mount point shows in full in the open list, not as the width of the dialog.
    mxFlatDriveComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    mxFlatDriveComboBox1->setMinimumContentsLength(16);
    // The drives are read once, when the dialog is built. The letter is kept as item data, because
    // the shown text also carries the root.
    for (const AudioDrive& d : availableAudioDrives())
        mxFlatDriveComboBox1->addItem(QString(d.letter) + QStringLiteral(": ") + d.root, QString(d.letter));
    source->layout()->addWidget(mxFlatDriveComboBox1);
    // Holds the drive letter that options() returns. It is separate from the combo box, so a drive
    // from the saved options is kept even when the machine does not list it now.
    Edit5 = named(new QLineEdit(source), "Edit5");
    Edit5->hide();
    // activated comes only from the learner's choice, not from setCurrentIndex, so selecting the
    // drive in applyOptions does not write to Edit5.
    connect(mxFlatDriveComboBox1, &QComboBox::activated, this,
            [this](int index) { Edit5->setText(mxFlatDriveComboBox1->itemData(index).toString()); });
    // One button of the pair is enough, as any change of the choice toggles both. The connection
    // comes after the initial setChecked because updateEnabled also uses mxFlatListBox2, which
    // does not exist yet at this point.
    connect(BTN_AUDIO_FROM_DISC, &QRadioButton::toggled, this, &TXBackup::updateEnabled);
    grid->addWidget(source, 0, 2);

    auto* users = group("GroupUsers", QStringLiteral("Uživatel"), choices);
    BTN_1USER = radio("BTN_1USER", QString(), users);
    BTN_2USER = radio("BTN_2USER", QString(), users);
    BTN_1USER->setChecked(true);
    whoColumn->addWidget(users);

    auto* lessons = group("GroupLessons", QStringLiteral("Lekce"), choices);
    BTN_ALLLESSONS = radio("BTN_ALLLESSONS", QStringLiteral("Všechny lekce"), lessons);
    BTN_SELECTEDLESSONS = radio("BTN_SELECTEDLESSONS", QStringLiteral("Vybraná lekce"), lessons);
    BTN_SELECTEDLESSONS->setChecked(true);
    mxFlatListBox2 = named(new QListWidget(lessons), "mxFlatListBox2");
    mxFlatListBox2->setProperty("tesmoliComputedText", true);
    lessons->layout()->addWidget(mxFlatListBox2);
    connect(BTN_ALLLESSONS, &QRadioButton::toggled, this, &TXBackup::updateEnabled);
    // The row is -1 when the list has no current item, and that is not passed on. lessonChosen
    // gets the row counted from 0, not the lesson number, which is one higher.
    connect(mxFlatListBox2, &QListWidget::currentRowChanged, this, [this](int row) {
        if (row >= 0 && lessonChosen)
            lessonChosen(row);
    });
    grid->addWidget(lessons, 1, 0, 1, 2);

    auto* counts = named(new QGroupBox(QStringLiteral("Počet nahrávek"), choices), "GroupClipCounts");
    auto* countGrid = new QGridLayout(counts);
    // The same order as the clips array of TrackCount, which showCount copies by index.
    static const char* const countNames[5][2] = {
        {"OUT_L1", "L1:"}, {"OUT_L2", "L2:"}, {"OUT_R1", "R1:"}, {"OUT_R2", "R2:"}, {"OUT_R3", "R3:"}};
    for (int i = 0; i < 5; ++i) {
        auto* n = named(new QSpinBox(counts), countNames[i][0]);
        n->setReadOnly(true);
        n->setButtonSymbols(QAbstractSpinBox::NoButtons);
        // A spin box ends at 99 by default and would cut a larger count down to that without a
        // word.
        n->setRange(0, std::numeric_limits<int>::max());
        countGrid->addWidget(new QLabel(QLatin1String(countNames[i][1]), counts), i, 0);
        countGrid->addWidget(n, i, 1);
        outCounts_[size_t(i)] = n;
    }
    LabelTotal = named(new QLabel(QStringLiteral("Celkem byte:"), counts), "LabelTotal");
    // The progress window's button text, held hidden so that it follows the program language.
    ProgressCancel = named(new QLabel(QStringLiteral("Storno"), this), "ProgressCancel");
    ProgressCancel->hide();
    OUT_TB = named(new QLineEdit(counts), "OUT_TB");
    OUT_TB->setReadOnly(true);
    LabelTotal->hide();
    OUT_TB->hide();
    countGrid->addWidget(LabelTotal, 5, 0);
    countGrid->addWidget(OUT_TB, 5, 1);
    grid->addWidget(counts, 1, 2);

    auto* waitAnswer = group("GroupWaitAnswer", QStringLiteral("Pauza po odpovědi"), choices);
    auto* waitQuestion = group("GroupWaitQuestion", QStringLiteral("Pauza po otázce"), choices);
    static const char* const waitNames[4] = {"NONE", "1", "5", "10"};
    static const char* const waitTexts[4] = {"Bez pauzy", "Pauza 2 sec.", "Pauza 5 sec.", "Pauza 10 sec."};
    for (int i = 0; i < 4; ++i) {
        // The two arrays live for one pass of the loop only; that is enough, since named() copies
        // the name into the widget.
        const QByteArray a = QByteArray("AUD_WAIT_") + waitNames[i];
        const QByteArray q = QByteArray("AUD_PAIR_") + waitNames[i];
        waitAnswer_[size_t(i)] = radio(a.constData(), QLatin1String(waitTexts[i]), waitAnswer);
        waitQuestion_[size_t(i)] = radio(q.constData(), QLatin1String(waitTexts[i]), waitQuestion);
    }
    // These stand at 2 seconds after the answer and 5 seconds after the question when the dialog
    // is built.
    waitAnswer_[1]->setChecked(true);
    waitQuestion_[2]->setChecked(true);
    grid->addWidget(waitAnswer, 2, 0);
    grid->addWidget(waitQuestion, 2, 1);

    auto* audio = new QWidget(choices);
    auto* audioRow = new QHBoxLayout(audio);
    audioRow->setContentsMargins(0, 0, 0, 0);
    auto* question = group("GroupQuestionAudio", QStringLiteral("Audio otázky"), audio);
    auto* answer = group("GroupAnswerAudio", QStringLiteral("Audio odpovědi"), audio);
    static const char* const playNames[5][2] = {{"AUDIO_ALLOWPLAY_L1", "L1"},
                                                {"AUDIO_ALLOWPLAY_L2", "L2"},
                                                {"AUDIO_ALLOWPLAY_R1", "R1"},
                                                {"AUDIO_ALLOWPLAY_R2", "R2"},
                                                {"AUDIO_ALLOWPLAY_R3", "R3"}};
    for (int i = 0; i < 5; ++i) {
        // Positions 0 and 1 are the question's clips, L1 and L2; 2 to 4 are the answer's, R1 to
        // R3. The same index selects the entry of TrackOptions::take.
        QGroupBox* g = i < 2 ? question : answer;
        auto* c = named(new QCheckBox(QLatin1String(playNames[i][1]), g), playNames[i][0]);
        g->layout()->addWidget(c);
        allowPlay_[size_t(i)] = c;
    }
    audioRow->addWidget(question);
    audioRow->addWidget(answer);
    grid->addWidget(audio, 3, 0, 1, 2);

    auto* filters = named(new QGroupBox(QStringLiteral("Podmínky"), choices), "GroupFilters");
    auto* filterGrid = new QGridLayout(filters);
    static const char* const filterTexts[5] = {
        "Min správných odpovědí:", "Min chybných odpovědí:", "Max správných odpovědí:", "Max chybných odpovědí:",
        "Max počet záznamů:"};
    // The numbers in the names run on from different starts: row 0 is mxFlatCheckBox8 with
    // mxFlatFloatSpinEdit10, row 4 is mxFlatCheckBox12 with mxFlatFloatSpinEdit14. The row order
    // is that of the on and n arrays in applyOptions and options().
    for (int i = 0; i < 5; ++i) {
        const QByteArray box = "mxFlatCheckBox" + QByteArray::number(8 + i);
        const QByteArray number = "mxFlatFloatSpinEdit" + QByteArray::number(10 + i);
        auto* c = named(new QCheckBox(QString::fromUtf8(filterTexts[i]), filters), box.constData());
        auto* n = named(new QSpinBox(filters), number.constData());
        n->setRange(0, std::numeric_limits<int>::max());
        n->setEnabled(false);
        connect(c, &QCheckBox::toggled, n, &QWidget::setEnabled);
        filterGrid->addWidget(c, i, 0);
        filterGrid->addWidget(n, i, 1);
        filterBoxes_[size_t(i)] = c;
        filterNumbers_[size_t(i)] = n;
    }
    // Spans two rows, to stand beside both the pauses in row 2 and the clip choices in row 3.
    grid->addWidget(filters, 2, 2, 2, 1);

    VrLevelBar2 = named(new TLevelBar(choices), "VrLevelBar2");
    VrLevelBar2->setMaximum(0);
    grid->addWidget(VrLevelBar2, 0, 3, 4, 1);

    auto* listLayout = new QVBoxLayout(TabSheet2);
    GridViewXP5 = named(new QTableView(TabSheet2), "GridViewXP5");
    list_ = new TrackBuilderList(this);
    // The counter columns are headed as in the overview; the program language replaces these.
    static const char* const counterHeads[4] = {"Správné (diagram)", "Chybné (diagram)", "Počet OK", "Počet chyb"};
    for (int i = 0; i < 4; ++i)
        list_->setHeaderData(2 + i, Qt::Horizontal, QString::fromUtf8(counterHeads[i]));
    GridViewXP5->setModel(list_);
    GridViewXP5->verticalHeader()->setDefaultSectionSize(18);
    GridViewXP5->setSelectionBehavior(QAbstractItemView::SelectRows);
    listLayout->addWidget(GridViewXP5);

    auto* buttons = new QHBoxLayout;
    auto* test = named(new QPushButton(QStringLiteral("&Test"), this), "SpeedButton3");
    auto* save = named(new QPushButton(QStringLiteral("&Uložit"), this), "SpeedButton2");
    auto* close = named(new QPushButton(QStringLiteral("&Zavřít"), this), "SpeedButton1");
    // Push buttons in a QDialog are auto-default, so Enter in a number field would otherwise start
    // a count or a save.
    test->setAutoDefault(false);
    save->setAutoDefault(false);
    close->setAutoDefault(false);
    buttons->addStretch();
    buttons->addWidget(test);
    buttons->addWidget(save);
    buttons->addWidget(close);
    top->addLayout(buttons);
    connect(test, &QPushButton::clicked, this, &TXBackup::SpeedButton3Click);
    connect(save, &QPushButton::clicked, this, &TXBackup::SpeedButton2Click);
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    updateEnabled();
}

void TXBackup::updateEnabled()
{
    mxFlatDriveComboBox1->setEnabled(BTN_AUDIO_FROM_DVD->isChecked());
    mxFlatListBox2->setEnabled(BTN_SELECTEDLESSONS->isChecked());
}

// FormShow runs at every show event, so the choices that applyOptions sets go back to the
// context's options when the dialog is shown again.
void TXBackup::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormShow();
    // The texts of the program language are on: the size is known.
    placeOnScreen();
}

// Sizes and places the window in three steps: the wished size cut to the free screen area, then
// centred on the main window, then pushed back inside the screen. Without a screen, size and place
// stay as they are.
void TXBackup::placeOnScreen()
{
    const QWidget* mainWindow = parentWidget() ? parentWidget()->window() : nullptr;
    const QScreen* shownOn = mainWindow ? mainWindow->screen() : screen();
    if (!shownOn)
        return;
    const QRect room = shownOn->availableGeometry();
    // The texts just applied have asked for new layouts; they are done before measuring.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    if (frame.isNull())
        frame = kAssumedFrame;
    const QSize most = room.size().shrunkBy(frame);
    // The minimum is applied last, so it wins over the screen: on a very small screen the window
    // may be larger than the free area.
    resize(sizeHint().boundedTo(most).expandedTo(minimumSizeHint()));

    // Centred on the main window, with the frame and its title bar on the screen.
    QRect placed(QPoint(), size().grownBy(frame));
    placed.moveCenter(mainWindow ? mainWindow->frameGeometry().center() : room.center());
    // Right and bottom come first, left and top last. If the window is larger than the area, the
    // later corrections win, and its top left corner with the title bar stays in view.
    if (placed.right() > room.right())
        placed.moveRight(room.right());
    if (placed.bottom() > room.bottom())
        placed.moveBottom(room.bottom());
    if (placed.left() < room.left())
        placed.moveLeft(room.left());
    if (placed.top() < room.top())
        placed.moveTop(room.top());
    // For a window, move() takes the corner of the frame, not of the content, which is why placed
    // was grown by the frame.
    move(placed.topLeft());
}

void TXBackup::FormShow()
{
    VrLevelBar2->setValue(0);
    // The language comes before the context, so that the tab title, pair names and user names set
    // below replace whatever it gave to those controls.
    if (applyLanguage)
        applyLanguage(this);
    if (!context)
        return;
    ctx_ = context();
    tabs_->setTabText(0, ctx_.trackTitle + QStringLiteral(": ") + ctx_.pair.name);
    BTN_LP->setText(ctx_.pair.l1Short + QLatin1Char('-') + ctx_.pair.l2Short);
    BTN_PL->setText(ctx_.pair.l2Short + QLatin1Char('-') + ctx_.pair.l1Short);
    BTN_1USER->setText(ctx_.user1);
    BTN_2USER->setText(ctx_.user2);
    applyOptions(ctx_.options);
    // Counting the lessons reads the database; a failure is shown as a message and the dialog
    // still opens, with an empty lesson list.
    runGuarded([this] { fillLessons(ctx_.selectedLesson); });
}

void TXBackup::applyOptions(const TrackOptions& o)
{
    (o.choice.direction == Direction::PL ? BTN_PL : BTN_LP)->setChecked(true);
    const int topic = int(o.choice.scope.topic);
    // A topic outside 0 to 5 falls back to button 0, "Všechno", instead of reading past the array.
    topics_[size_t(topic >= 0 && topic < 6 ? topic : 0)]->setChecked(true);
    for (int i = 0; i < TrackPositionCount; ++i)
        allowPlay_[size_t(i)]->setChecked(o.take[size_t(i)]);
    (o.source == AudioSource::CdDvd ? BTN_AUDIO_FROM_DVD : BTN_AUDIO_FROM_DISC)->setChecked(true);
    Edit5->setText(o.drive);
    // findData gives -1 for a drive that is not listed; the combo box then keeps its entry while
    // Edit5 still holds the saved letter.
    const int drive = mxFlatDriveComboBox1->findData(o.drive.toLower());
    if (drive >= 0)
        mxFlatDriveComboBox1->setCurrentIndex(drive);
    const TrackFilter& f = o.filter;
    const bool on[5] = {f.minGood, f.minBad, f.maxGood, f.maxBad, f.limit};
    const int n[5] = {f.minGoodN, f.minBadN, f.maxGoodN, f.maxBadN, f.limitN};
    for (int i = 0; i < 5; ++i) {
        filterBoxes_[size_t(i)]->setChecked(on[i]);
        // toggled is emitted only when the check changes, so the number field is set here without
        // relying on it.
        filterNumbers_[size_t(i)]->setEnabled(on[i]);
        filterNumbers_[size_t(i)]->setValue(n[i]);
    }
    (o.choice.user == User::Second ? BTN_2USER : BTN_1USER)->setChecked(true);
    updateEnabled();
}

void TXBackup::fillLessons(int selected)
{
    // Filling is no choice of the learner's.
    const QSignalBlocker filling(mxFlatListBox2);
    mxFlatListBox2->clear();
    const int max = lessonCount(db_, ctx_.pair.table);
    for (int i = 1; i <= max; ++i)
        mxFlatListBox2->addItem(QString::number(i));
    // selected counts from 0, so 0 marks lesson 1. A value outside the list, such as one saved for
    // a longer course, marks no row.
    if (selected >= 0 && selected < mxFlatListBox2->count())
        mxFlatListBox2->setCurrentRow(selected);
}

// Reads all choices from the controls at the moment of the call, apart from the table, which comes
// from the context of the last FormShow.
TrackOptions TXBackup::options() const
{
    TrackOptions o;
    o.choice.direction = BTN_PL->isChecked() ? Direction::PL : Direction::LP;
    o.choice.user = BTN_2USER->isChecked() ? User::Second : User::First;
    o.choice.scope.table = ctx_.pair.table;
    o.choice.scope.selectedLessons = BTN_SELECTEDLESSONS->isChecked();
    // Rows count from 0 and lessons from 1: row 2 is lesson 3. With no current row, -1 becomes
    // lesson 0.
    o.choice.scope.lesson = mxFlatListBox2->currentRow() + 1;
    for (int i = 0; i < 6; ++i)
        if (topics_[size_t(i)]->isChecked())
            o.choice.scope.topic = Topic(i);
    TrackFilter& f = o.filter;
    // Pointers to the fields in the order of the filter rows, so that one loop can fill all five
    // pairs.
    bool* on[5] = {&f.minGood, &f.minBad, &f.maxGood, &f.maxBad, &f.limit};
    int* n[5] = {&f.minGoodN, &f.minBadN, &f.maxGoodN, &f.maxBadN, &f.limitN};
    for (int i = 0; i < 5; ++i) {
        *on[i] = filterBoxes_[size_t(i)]->isChecked();
        *n[i] = filterNumbers_[size_t(i)]->value();
    }
    for (int i = 0; i < TrackPositionCount; ++i)
        o.take[size_t(i)] = allowPlay_[size_t(i)]->isChecked();
    for (int i = 0; i < 4; ++i) {
        if (waitAnswer_[size_t(i)]->isChecked())
            o.afterAnswer = kPauses[i];
        if (waitQuestion_[size_t(i)]->isChecked())
            o.afterQuestion = kPauses[i];
    }
    o.source = BTN_AUDIO_FROM_DVD->isChecked() ? AudioSource::CdDvd : AudioSource::Disk;
    o.drive = Edit5->text();
    return o;
}

// Each command gets its own builder, so a progress callback that refers to that command's LongWork
// is not carried over to the next one.
TrackBuilder TXBackup::builder() const
{
    TrackBuilder b(db_, ctx_.pair, ctx_.installRoot, ctx_.installPath);
    if (driveResolver)
        b.setDriveResolver(driveResolver);
    return b;
}

void TXBackup::error(const QString& message)
{
    if (showError)
        showError(message);
    else
        QMessageBox::critical(this, QStringLiteral("Tesmoli"), message);
}

// Returns the message runCommand reported, or an empty string when it reported none, which the
// callers take as success. It shows nothing itself, so a command can close its progress window
// before the message appears.
QString TXBackup::failureOf(const std::function<void()>& work)
{
    QString failure;
    runCommand(work, [&failure](const QString& message) { failure = message; });
    return failure;
}

bool TXBackup::runGuarded(const std::function<void()>& work)
{
    const QString failure = failureOf(work);
    if (!failure.isEmpty())
        error(failure);
    return failure.isEmpty();
}

void TXBackup::showCount(const TrackCount& count)
{
    const bool pl = BTN_PL->isChecked();
    // The question's language heads the list first: with P-L chosen that is the pair's second
    // language.
    list_->setHeaders(pl ? ctx_.pair.l2Name : ctx_.pair.l1Name, pl ? ctx_.pair.l1Name : ctx_.pair.l2Name);
    list_->setRecords(count);
    for (int i = 0; i < TrackCountSlotCount; ++i)
        outCounts_[size_t(i)]->setValue(count.clips[size_t(i)]);
    OUT_TB->setText(QString::number(count.totalFrames));
    // The level bar takes int values, so the frames are divided by the smallest power of two that
    // makes them fit. For 5000000000 frames the scale goes 1, 2, 4, and the maximum becomes
    // 1250000000.
    levelScale_ = 1;
    while (count.totalFrames / levelScale_ > std::numeric_limits<int>::max())
        levelScale_ *= 2;
    VrLevelBar2->setMaximum(int(count.totalFrames / levelScale_));
    VrLevelBar2->setValue(0);
    VrLevelBar2->repaint();
}

void TXBackup::SpeedButton3Click()
{
    VrLevelBar2->setValue(0);
    LongWork work(this, ctx_.trackTitle, ProgressCancel->text());
    TrackBuilder b = builder();
    b.setCountProgress([&work](qint64 done, qint64 total) { return work.step(done, total); });
    // Filled apart from count_, so that a failed or cancelled count leaves the last complete one
    // in place.
    TrackCount counted;
    const QString failure = failureOf([&] { counted = b.count(options()); });
    work.close();
    if (!failure.isEmpty()) {
        error(failure);
    } else if (!counted.cancelled) {
        count_ = std::move(counted);
        showCount(count_);
        tabs_->setCurrentWidget(TabSheet2);
    }
}

void TXBackup::SpeedButton2Click()
{
    // Cleared before anything can end the command, so no result or notice of an earlier build
    // remains after a cancelled file choice or a failure.
    result_ = TrackResult{};
    const QString title = ctx_.trackTitle;
    QString name;
    if (chooseFile) {
        name = chooseFile(title);
    } else {
        QFileDialog save(this, title, QStringLiteral("*.wav"), QStringLiteral("All (*.wav);;Audio File (*.wav)"));
        save.setAcceptMode(QFileDialog::AcceptSave);
        // A name typed without the ending gets it here, before the question about overwriting.
        save.setDefaultSuffix(QStringLiteral("wav"));
        if (save.exec() == QDialog::Accepted && !save.selectedFiles().isEmpty())
            name = save.selectedFiles().constFirst();
    }
    name = TrackBuilder::trackFileName(name);
    // An empty name ends the command before a progress window or a builder exists.
    if (name.isEmpty())
        return;

    // A long track shows a cancellable progress window; the level bar follows the frames.
    // The count runs first and fills the first half of the window's bar.
    LongWork work(this, title, ProgressCancel->text());
    TrackBuilder b = builder();
    // Doubling the total keeps the count in the first half: 50 of 100 is passed as 50 of 200,
    // which is 250 of the 1000 steps. The frames go on from the middle: 50 of 100 is passed as 150
    // of 200, or 750 steps.
    b.setCountProgress([&work](qint64 done, qint64 total) { return work.step(done, 2 * total); });
    bool levelSet = false;
    auto step = [&](qint64 done, qint64 total) {
        if (!levelSet) {
            // The count ran inside the build: its results are shown before the frames move.
            levelSet = true;
            levelScale_ = 1;
            while (total / levelScale_ > std::numeric_limits<int>::max())
                levelScale_ *= 2;
            VrLevelBar2->setMaximum(int(total / levelScale_));
        }
        // Passed to LongWork as alsoShow, so the level bar is repainted no more often than the
        // progress window, not for each call of the build.
        auto level = [&] {
            VrLevelBar2->setValue(int(std::min(done, total) / levelScale_));
            VrLevelBar2->repaint();
        };
        // With no frames to write, the bar is put at its middle, where the count ended. The result
        // goes back to the build, and false tells it that the learner cancelled.
        return total > 0 ? work.step(total + done, 2 * total, level) : work.step(1, 2, level);
    };
    const QString failure = failureOf([&] { result_ = b.build(options(), name, step); });
    work.close();
    if (!failure.isEmpty()) {
        error(failure);
    } else if (!result_.count.cancelled) {
        count_ = result_.count;
        showCount(count_);
        // showCount sets the level back to 0, so the full bar of a finished track has to be set
        // after it.
        VrLevelBar2->setValue(VrLevelBar2->maximum());
    }
    VrLevelBar2->repaint();
    // The file dialog and the progress window have taken the focus; this brings it back to the
    // dialog.
    activateWindow();
    setFocus();
    // The notice waits half a second on the timer, so this handler returns and the finished dialog
    // can be painted before the message covers it.
    if (failure.isEmpty() && result_.notice)
        VrTimer1.start(500);
}

void TXBackup::VrTimer1Timer()
{
    VrTimer1.stop();
    if (showNotice)
        showNotice(noticeText());
    else
        QMessageBox::warning(this, QStringLiteral("Tesmoli"), noticeText(), QMessageBox::Ok);
}
