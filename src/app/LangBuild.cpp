// Building the frame of the main window: menus, tool bar, status bar, work area, side panels.
#include "Lang.h"
#include "PageControl.h"
#include "WelcomePanel.h"

#include "localisation/MainWindowSlots.h"
#include "widgets/NavigationBar.h"

#include <QComboBox>
#include <QDockWidget>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

// The window is passed as owner because the action groups made in the build need a QObject to
// delete them; the menus themselves hang on the bar. menuBar() creates the bar on its first call
// and the window owns it.
void TForm1::buildMenus()
{
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu1"));
    menu_.build(bar, this);
}

void TForm1::buildToolBar()
{
    auto* bar = addToolBar(QStringLiteral("Test"));
    bar->setObjectName(QStringLiteral("ToolBar1"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Drill commands first, then the two work areas, then the pair box.
    const int order[] = {6, 5, 0, 4, 3, 1, 2, 0, 7, 8};
    // Zero in the list marks a separator; any other number is a button's ToolButton value, and its
    // index in toolButtons_ is that value less one. Button 6 thus stands first on the bar but is
    // kept in toolButtons_[5], so the list can be reordered without disturbing access by number.
    // Each of 1 to 8 must appear exactly once, or a slot is left unset or overwritten.
    for (int n : order) {
        if (n == 0) {
            bar->addSeparator();
            continue;
        }
        // The buttons get a name but no caption here, and with the text-only style they stay blank
        // until a text is set.
        auto* b = new QToolButton(bar);
        b->setObjectName(toolButtonName(ToolButton(n)));
        b->setAutoRaise(true);
        bar->addWidget(b);
        toolButtons_[size_t(n) - 1] = b;
    }
    bar->addSeparator();
    auto* label = new QLabel(bar);
    label->setObjectName(QStringLiteral("ComboBox1Label"));
    label->setContentsMargins(6, 0, 4, 0);
    bar->addWidget(label);
    ComboBox1 = new QComboBox(bar);
    ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
    ComboBox1->setProperty("tesmoliComputedText", true); // the pairs' names
    // The width is worked out from 24 characters and an icon instead of the entries, so filling
    // the box with long names later does not push the tool bar wider.
    ComboBox1->setMinimumContentsLength(24);
    ComboBox1->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    bar->addWidget(ComboBox1);
}

void TForm1::buildStatusBar()
{
    QStatusBar* bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(false);
    // user, topic, direction, record topic, lesson, then the five counters and the rest.
    const int widths[14] = {110, 80, 60, 80, 50, 50, 50, 50, 50, 50, 50, 50, 50, 0};
    // The bound must match the length of widths. A width above 0 is a minimum, so a longer text
    // can still widen its panel; the 0 of the last panel means no minimum and stretch 1, which
    // gives it the space left over. Panel n is both StatusPanel<n> and statusPanels_[n], which
    // holds only while the list is empty when this method starts.
    for (int n = 0; n < 14; ++n) {
        auto* l = new QLabel(bar);
        l->setObjectName(QStringLiteral("StatusPanel%1").arg(n));
        l->setProperty("tesmoliComputedText", true); // the drill's state and numbers
        l->setFrameShape(QFrame::StyledPanel);
        l->setContentsMargins(4, 0, 4, 0);
        if (widths[n] > 0) {
            l->setMinimumWidth(widths[n]);
            bar->addWidget(l);
        } else {
            bar->addWidget(l, 1);
        }
        statusPanels_.append(l);
    }
}

void TForm1::buildWorkArea()
{
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("PanelMain"));
    auto* outer = new QVBoxLayout(central);
    outer->setContentsMargins(2, 2, 2, 2);
    welcome_ = new WelcomePanel(central);
    // A hidden widget takes no room in the layout, so the splitter below fills the whole window
    // until the panel is shown.
    welcome_->hide();
    outer->addWidget(welcome_);

    auto* split = new QSplitter(Qt::Horizontal, central);
    split->setObjectName(QStringLiteral("NxSplitter1"));
    split->setChildrenCollapsible(false);
    outer->addWidget(split, 1);

    NxOutlookBar1 = new TNavigationBar(split);
    NxOutlookBar1->setObjectName(QStringLiteral("NxOutlookBar1"));
    NxOutlookBar1->setMinimumWidth(100);
    NxOutlookBar1->setMaximumWidth(160);
    const QStyle* style = NxOutlookBar1->style();
    // The captions are left empty, so at this point an item is told apart only by its position: 0,
    // 1 or 2 in the order added here.
    NxOutlookBar1->addItem(QString(), style->standardIcon(QStyle::SP_MediaPlay));
    NxOutlookBar1->addItem(QString(), style->standardIcon(QStyle::SP_FileDialogDetailedView));
    NxOutlookBar1->addItem(QString(), style->standardIcon(QStyle::SP_FileDialogContentsView));
    NxOutlookBar1->setCurrentIndex(0);

    auto* right = new QWidget(split);
    auto* rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);
    rightLayout->setSpacing(2);
    mxFlatPanel1 = new QLabel(right);
    mxFlatPanel1->setObjectName(QStringLiteral("mxFlatPanel1"));
    mxFlatPanel1->setFrameShape(QFrame::StyledPanel);
    mxFlatPanel1->setContentsMargins(6, 3, 6, 3);
    QFont headerFont = mxFlatPanel1->font();
    headerFont.setBold(true);
    mxFlatPanel1->setFont(headerFont);
    rightLayout->addWidget(mxFlatPanel1);

    auto* vsplit = new QSplitter(Qt::Vertical, right);
    vsplit->setObjectName(QStringLiteral("NxSplitter2"));
    vsplit->setChildrenCollapsible(false);
    rightLayout->addWidget(vsplit, 1);
    workArea_ = new QStackedWidget(vsplit);
    workArea_->setObjectName(QStringLiteral("WorkArea"));
    workArea_->setMinimumHeight(100);
    drillPage_ = new QWidget(workArea_);
    drillPage_->setObjectName(QStringLiteral("DrillArea"));
    // A layout constructed with a widget installs itself there and belongs to it, so no pointer is
    // kept; content is added later through the page's layout().
    new QVBoxLayout(drillPage_);
    overviewPage_ = new QWidget(workArea_);
    overviewPage_->setObjectName(QStringLiteral("OverviewArea"));
    new QVBoxLayout(overviewPage_);
    // A stacked widget shows the first page it receives, so the drill page is current until the
    // index is changed.
    workArea_->addWidget(drillPage_);
    workArea_->addWidget(overviewPage_);
    // The work area was never added explicitly: QSplitter takes in a widget created as its child,
    // here as index 0. Factor 1 lets it absorb the extra height when the window grows.
    vsplit->setStretchFactor(0, 1);

    // Both widgets are already children of the splitter; adding them again moves them into a
    // definite order, bar at 0 and right side at 1. The stretch factor and the sizes below depend
    // on these positions.
    split->addWidget(NxOutlookBar1);
    split->addWidget(right);
    split->setStretchFactor(1, 1);
    // The sizes act as proportions of the real width, so their sum of 910 need not match the
    // window. The bar still keeps within its limits of 100 and 160.
    split->setSizes({110, 800});
    setCentralWidget(central);
}

void TForm1::buildPanels()
{
    setDockOptions(QMainWindow::AnimatedDocks | QMainWindow::AllowTabbedDocks);
    // Tabs along the outer edges: eleven titles fit without being cut.
    setTabPosition(Qt::LeftDockWidgetArea, QTabWidget::West);
    setTabPosition(Qt::RightDockWidgetArea, QTabWidget::East);
    PageControl1 = new TPageControl(this, Qt::LeftDockWidgetArea, QStringLiteral("PageControl1"));
    PageControl2 = new TPageControl(this, Qt::RightDockWidgetArea, QStringLiteral("PageControl2"));
    for (const SidePanel& p : sidePanels()) {
        auto* dock = new QDockWidget(p.czech, this);
        // QMainWindow saves and restores a layout by the docks' object names, so these must be
        // unique and stay the same between runs, whatever the title says.
        dock->setObjectName(dockPanelName(p.dock));
        auto* area = new QWidget(dock);
        area->setObjectName(dockPanelName(p.dock) + QStringLiteral("Area"));
        auto* layout = new QVBoxLayout(area);
        layout->setContentsMargins(4, 4, 4, 4);
        dock->setWidget(area);
        dock->setMinimumWidth(200);
        // The panel's enum value is the index, so the order of sidePanels() does not matter here.
        // The docks are filled in before the selection panel is looked up below.
        docks_[size_t(p.dock)] = dock;
    }

    // The selection panel holds the pair list and the settings notebook.
    QWidget* selection = panelArea(DockPanel::XVyber);
    // The cast is unchecked. It relies on the loop above having given each area a QVBoxLayout, so
    // a different layout type there must be changed here as well.
    auto* layout = static_cast<QVBoxLayout*>(selection->layout());
    auto* pairLabel = new QLabel(selection);
    pairLabel->setObjectName(QStringLiteral("PairListLabel"));
    layout->addWidget(pairLabel);
    CHANGE_LANGUAGE_LISTBOX = new QListWidget(selection);
    CHANGE_LANGUAGE_LISTBOX->setObjectName(QStringLiteral("CHANGE_LANGUAGE_LISTBOX"));
    CHANGE_LANGUAGE_LISTBOX->setProperty("tesmoliComputedText", true); // the pairs' names
    CHANGE_LANGUAGE_LISTBOX->setMaximumHeight(110);
    layout->addWidget(CHANGE_LANGUAGE_LISTBOX);
    NxHeaderPanel1 = new QLabel(selection);
    NxHeaderPanel1->setObjectName(QStringLiteral("NxHeaderPanel1"));
    NxHeaderPanel1->setFrameShape(QFrame::StyledPanel);
    NxHeaderPanel1->setContentsMargins(4, 2, 4, 2);
    layout->addWidget(NxHeaderPanel1);
    NxPageControl1 = new QTabWidget(selection);
    NxPageControl1->setObjectName(QStringLiteral("NxPageControl1"));
    NxPageControl1->setDocumentMode(true);
    NxPageControl1->setStyleSheet(QStringLiteral("QTabBar::tab { padding: 3px 7px; }"));
    // Sheets are named from 1 but tabs count from 0: NxTabSheet1 is tab 0 and NxTabSheet4 is tab
    // 3. Captions start empty.
    for (int n = 1; n <= 4; ++n) {
        auto* page = new QWidget(NxPageControl1);
        page->setObjectName(QStringLiteral("NxTabSheet%1").arg(n));
        new QVBoxLayout(page);
        NxPageControl1->addTab(page, QString());
    }
    layout->addWidget(NxPageControl1, 1);
}

void TForm1::buildMessageLabels()
{
    // Hidden labels whose captions are the localised messages.
    for (const TextSlot& s : mainWindowSlotList().entries) {
        if (!s.key.startsWith(QLatin1String("x_")))
            continue;
        // The label starts with the Czech text and can be reached by key in two ways, as a named
        // child of the window and through messageLabels_. Without the explicit hide() it would
        // appear in the window's corner as soon as the window is shown.
        auto* l = new QLabel(s.czech, this);
        l->setObjectName(s.key);
        l->hide();
        messageLabels_.insert(s.key, l);
    }
}
