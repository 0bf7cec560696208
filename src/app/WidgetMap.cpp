/*
 * Turns what Qt currently shows into tab-separated text and keeps a file up to date with it. A
 * timer calls write(), which takes a snapshot() and replaces the file only when the text has
 * changed. snapshot() walks the visible top-level windows and their descendants, passing menus,
 * tab bars and item views to helpers that append to the same string. Places are given in global
 * screen coordinates, so a reader can aim at them without knowing the widget tree.
 */
#include "WidgetMap.h"

#include "widgets/NavigationBar.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QTabBar>
#include <QWidget>

namespace {

// Tabs separate fields and newlines separate records, so either one inside a text would break the
// line format. A menu text "Open\tCtrl+O" becomes "Open Ctrl+O".
QString oneLine(QString s)
{
    s.replace(QLatin1Char('\t'), QLatin1Char(' '));
    s.replace(QLatin1Char('\n'), QLatin1Char(' '));
    s.replace(QLatin1Char('\r'), QLatin1Char(' '));
    return s;
}

// Check boxes and radio buttons are QAbstractButtons and are covered by the first test. Widgets of
// other classes fall through to the window title, which is normally empty for a child widget.
QString textOf(const QWidget* w)
{
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->text();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return l->text();
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* g = qobject_cast<const QGroupBox*>(w))
        return g->title();
    return w->windowTitle();
}

// "1" or "0" for a check box, radio button or other checkable button, else nothing.
QString checkedOf(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b || !b->isCheckable())
        return {};
    return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
}

// Returns four fields already joined by tabs, so callers spend a single placeholder on a whole
// rectangle.
QString rect(const QPoint& at, const QSize& size)
{
    return QStringLiteral("%1\t%2\t%3\t%4").arg(at.x()).arg(at.y()).arg(size.width()).arg(size.height());
}

void describeView(QString& out, const QAbstractItemView* view, const QString& title)
{
    const QAbstractItemModel* model = view->model();
    if (!model)
        return;
    // The caps bound the work of each snapshot to 200 x 40 = 8000 indexes per view. They count
    // from the first row, so row 200 and later are left out even when scrolled into view. Only
    // direct children of the root index are visited, not deeper tree levels.
    const int rows = qMin(model->rowCount(view->rootIndex()), 200);
    const int columns = qMin(model->columnCount(view->rootIndex()), 40);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = model->index(row, column, view->rootIndex());
            const QRect r = view->visualRect(index);
            // visualRect() is in viewport coordinates and invalid for hidden items. A cell that is
            // only partly visible is kept with its full rectangle, which can reach past the
            // viewport's edge.
            if (!r.isValid() || !view->viewport()->rect().intersects(r))
                continue;
            const QPoint at = view->viewport()->mapToGlobal(r.topLeft());
            // The first column names the row; the others are cells "row:column".
            const QString name = column == 0
                                     ? QStringLiteral("item\t%1#%2").arg(view->objectName()).arg(row)
                                     : QStringLiteral("cell\t%1#%2:%3").arg(view->objectName()).arg(row).arg(column);
            // All values go in through one arg() call, which does not rescan inserted text, so a
            // cell showing "%1" is written unchanged.
            out += QStringLiteral("%1\t%2\t1\t%3\t%4\n")
                       .arg(name, rect(at, r.size()), oneLine(title), oneLine(index.data().toString()));
        }
    }
}

// Menu entries are no widgets: their places come from the bar or the open menu.
template <class Menu> void describeActions(QString& out, const Menu* menu, const QString& title)
{
    for (QAction* a : menu->actions()) {
        const QRect r = menu->actionGeometry(a);
        // An empty rectangle means the entry has no place on the screen, so there would be nothing
        // to click.
        if (!a->isVisible() || a->isSeparator() || r.isEmpty())
            continue;
        // An entry that opens a submenu is often unnamed while the submenu has a name, so that
        // name is tried before falling back to the visible text.
        QString name = a->objectName();
        if (name.isEmpty() && a->menu())
            name = a->menu()->objectName();
        if (name.isEmpty())
            name = a->text();
        out += QStringLiteral("action\t%1\t%2\t%3\t%4\t%5\n")
                   .arg(oneLine(name), rect(menu->mapToGlobal(r.topLeft()), r.size()))
                   .arg(a->isEnabled() ? 1 : 0)
                   .arg(oneLine(title), oneLine(a->text()));
    }
}

// The tabs of a tab bar, named after the widget that holds the bar (a page set or a
// dock area) and the tab's index.
void describeTabs(QString& out, const QTabBar* bar, const QString& title)
{
    QString owner;
    for (const QObject* p = bar->parent(); owner.isEmpty() && p; p = p->parent())
        owner = p->objectName();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect r = bar->tabRect(i);
        out += QStringLiteral("tab\t%1#%2\t%3\t%4\t%5\t%6\n")
                   .arg(owner)
                   .arg(i)
                   .arg(rect(bar->mapToGlobal(r.topLeft()), r.size()))
                   .arg(bar->isTabEnabled(i) ? 1 : 0)
                   .arg(oneLine(title), oneLine(bar->tabText(i)));
    }
}

} // namespace

// The first write comes with the first timeout, so nothing is written until the event loop runs.
WidgetMap::WidgetMap(const QString& path, QObject* parent) : QObject(parent), path_(path)
{
    timer_.setInterval(150);
    connect(&timer_, &QTimer::timeout, this, &WidgetMap::write);
    timer_.start();
}

// The new map is owned by the parent and no pointer to it is kept. Without the variable no object
// and no timer exist.
void WidgetMap::startFromEnvironment(QObject* parent)
{
    const QString path = qEnvironmentVariable("TESMOLI_WIDGET_MAP");
    if (!path.isEmpty())
        new WidgetMap(path, parent);
}

QString WidgetMap::snapshot()
{
    QString out;
    const QWidget* modal = QApplication::activeModalWidget();
    const QWidget* active = QApplication::activeWindow();
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        const QString title = top->windowTitle();
        out += QStringLiteral("window\t%1\t%2\t%3\t%4\n")
                   .arg(oneLine(title), rect(top->frameGeometry().topLeft(), top->frameGeometry().size()))
                   .arg(top == modal ? 1 : 0)
                   .arg(top == active ? 1 : 0);
        // An open menu is a top-level widget of its own, so its entries are found here and not
        // among the main window's children.
        if (auto* menu = qobject_cast<QMenu*>(top))
            describeActions(out, menu, title);
        for (QWidget* w : top->findChildren<QWidget*>()) {
            if (auto* bar = qobject_cast<QMenuBar*>(w); bar && bar->isVisible())
                describeActions(out, bar, title);
            if (auto* tabs = qobject_cast<QTabBar*>(w); tabs && tabs->isVisible())
                describeTabs(out, tabs, title);
            // Comes after the bars, so a bar without an object name still gets its lines.
            // findChildren() also reaches into dialogs parented to this window; the window() test
            // leaves their widgets to the dialog's own turn in the outer loop.
            if (w->objectName().isEmpty() || !w->isVisible() || w->window() != top)
                continue;
            out += QStringLiteral("widget\t%1\t%2\t%3\t%4\t%5\t%6\n")
                       .arg(w->objectName(), rect(w->mapToGlobal(QPoint(0, 0)), w->size()))
                       .arg(w->isEnabled() ? 1 : 0)
                       .arg(oneLine(title), oneLine(textOf(w)), checkedOf(w));
            if (auto* view = qobject_cast<QAbstractItemView*>(w))
                describeView(out, view, title);
            // The bar's entries are reached by index and not as child widgets, so they are written
            // like column 0 of a view, with the enabled field fixed at 1.
            if (auto* bar = qobject_cast<TNavigationBar*>(w)) {
                for (int i = 0; i < bar->count(); ++i)
                    out += QStringLiteral("item\t%1#%2\t%3\t1\t%4\t%5\n")
                               .arg(bar->objectName())
                               .arg(i)
                               .arg(rect(bar->mapToGlobal(bar->itemRect(i).topLeft()), bar->itemRect(i).size()),
                                    oneLine(title), oneLine(bar->itemText(i)));
            }
        }
    }
    return out;
}

void WidgetMap::write()
{
    const QString now = snapshot();
    if (now == last_)
        return;
    // QSaveFile writes to a temporary file and puts it in place on commit(), so a reader does not
    // meet a half-written map.
    QSaveFile f(path_);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write(now.toUtf8());
    // Remembered only after a successful commit, so a failed write is tried again at the next
    // timeout even if the screen has not changed.
    if (f.commit())
        last_ = now;
}
