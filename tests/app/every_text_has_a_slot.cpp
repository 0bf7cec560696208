// Every text the main window shows the learner follows the program language.
//
// The text table of the language is replaced by markers ("[[Id]]"), the real
// window is built on it, and every caption, title, tab, heading, list entry and
// hint is collected: a text without a marker was not reached by a slot. Texts
// computed from data carry the property tesmoliComputedText; the few others
// that cannot follow the language yet are listed below with their reason.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "localisation/MainWindowSlots.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "widgets/FlipPanel.h"
#include "widgets/NavigationBar.h"
#include "widgets/RockerSwitch.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QDockWidget>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRegularExpression>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Headings of the overview grid that are column codes, the same in every language.
const QStringList kOpenGridHeadings = {QStringLiteral("ID"), QStringLiteral("A"),  QStringLiteral("A1"),
                                       QStringLiteral("A2"), QStringLiteral("A3"), QStringLiteral("B"),
                                       QStringLiteral("B1"), QStringLiteral("B2")};

bool computed(const QObject* o)
{
    return o && o->property("tesmoliComputedText").toBool();
}

// Numbers, dates, symbols, colour codes: nothing to translate.
bool languageFree(const QString& text)
{
    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    static const QRegularExpression colourCode(QStringLiteral("^#[0-9a-fA-F]{6}$"));
    const QString t = text.trimmed();
    return !t.contains(letter) || colourCode.match(t).hasMatch();
}

QString describe(const QObject* o)
{
    QStringList path;
    for (const QObject* p = o; p && !p->inherits("TForm1"); p = p->parent())
        path.prepend(QStringLiteral("%1(%2)").arg(QLatin1String(p->metaObject()->className()), p->objectName()));
    return path.join(QLatin1Char('/'));
}

// The maker's tools under the hidden "System functions" menu speak fixed English:
// their per-language submenus and the two MySQL dialogs are not for learners.
bool makersTool(const QObject* o)
{
    static const QStringList names = {QStringLiteral("ResourceInsertGroupingMenu"),
                                      QStringLiteral("ResourceUpdateDistributionsMenu"), QStringLiteral("SystForm"),
                                      QStringLiteral("SysCompilation")};
    for (const QObject* p = o; p; p = p->parent())
        if (names.contains(p->objectName()))
            return true;
    return false;
}

class TextWalk {
public:
    explicit TextWalk(QString marker) : marker_(std::move(marker)) {}

    void check(const QObject* owner, const QString& what, const QString& text)
    {
        // Accelerators are added to the texts after they are applied.
        const QString shown = QString(text).remove(QLatin1Char('&'));
        if (shown.trimmed().isEmpty() || shown.contains(marker_) || languageFree(shown) || computed(owner))
            return;
        unreached << QStringLiteral("%1 %2: \"%3\"").arg(describe(owner), what, text);
    }

    void walk(QObject* root)
    {
        for (QObject* o : root->findChildren<QObject*>())
            if (!makersTool(o))
                visit(o);
    }

    QStringList unreached;

private:
    void visit(QObject* o)
    {
        if (auto* a = qobject_cast<QAction*>(o)) {
            // A submenu's action shows the menu's title; a dock's or tool bar's
            // view action mirrors that panel's title.
            if (a->isSeparator() || a->menu() || qobject_cast<QDockWidget*>(a->parent()) ||
                qobject_cast<QToolBar*>(a->parent()))
                return;
            check(a, QStringLiteral("text"), a->text());
            return;
        }
        if (auto* m = qobject_cast<QMenu*>(o)) {
            check(m, QStringLiteral("title"), m->title());
            return;
        }
        auto* w = qobject_cast<QWidget*>(o);
        if (!w)
            return;
        if (!w->toolTip().isEmpty())
            check(w, QStringLiteral("hint"), w->toolTip());

        if (auto* f = qobject_cast<TFlipPanel*>(w)) {
            check(f, QStringLiteral("title"), f->title());
        } else if (auto* r = qobject_cast<TRockerSwitch*>(w)) {
            check(r, QStringLiteral("off"), r->offText());
            check(r, QStringLiteral("on"), r->onText());
        } else if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            auto* flip = qobject_cast<TFlipPanel*>(b->parentWidget());
            auto* tool = qobject_cast<QToolButton*>(b);
            // A flip panel's header shows its title; a tool button with an action shows the action.
            if (!(flip && flip->headerButton() == b) && !(tool && tool->defaultAction()))
                check(b, QStringLiteral("text"), b->text());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            check(l, QStringLiteral("text"), l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            check(g, QStringLiteral("title"), g->title());
        } else if (auto* d = qobject_cast<QDockWidget*>(w)) {
            check(d, QStringLiteral("title"), d->windowTitle());
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                check(t->widget(i), QStringLiteral("tab"), t->tabText(i));
        } else if (auto* n = qobject_cast<TNavigationBar*>(w)) {
            for (int i = 0; i < n->count(); ++i)
                check(n, QStringLiteral("item %1").arg(i), n->itemText(i));
        } else if (auto* c = qobject_cast<QComboBox*>(w)) {
            for (int i = 0; i < c->count(); ++i)
                check(c, QStringLiteral("item %1").arg(i), c->itemText(i));
        } else if (auto* list = qobject_cast<QListWidget*>(w)) {
            for (int i = 0; i < list->count(); ++i)
                check(list, QStringLiteral("item %1").arg(i), list->item(i)->text());
        } else if (auto* h = qobject_cast<QHeaderView*>(w)) {
            visitHeader(h);
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            check(e, QStringLiteral("placeholder"), e->placeholderText());
        }
    }

    void visitHeader(QHeaderView* h)
    {
        QWidget* view = h->parentWidget();
        if (!h->model() || h->orientation() != Qt::Horizontal || computed(view))
            return;
        for (int i = 0; i < h->count(); ++i) {
            const QString text = h->model()->headerData(i, Qt::Horizontal).toString();
            if (view->objectName() == QLatin1String("GridViewXP5") && (i < 2 || kOpenGridHeadings.contains(text)))
                continue; // the two language descriptions come from the pair
            check(view, QStringLiteral("heading %1").arg(i), text);
        }
    }

    QString marker_;
};

class EveryTextHasASlot : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(install.dbPath(),
                {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Pair"), .lessons = 3});
        // Every row of the two tables becomes a marker of its own.
        execOn(install.dbPath(), QStringLiteral("UPDATE res_en SET L2='[[' || Id || ']]'"));
        execOn(install.dbPath(), QStringLiteral("UPDATE res_cs SET L2='{{' || Id || '}}'"));
        execOn(install.dbPath(), QStringLiteral("UPDATE resstat SET langstat=1"));
    }

    TForm1& open()
    {
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors);
        // The overview's headings are set when the grid is first shown.
        window->showOverviewPanel();
        QCoreApplication::processEvents();
        return *window;
    }

    QStringList textTables() const
    {
        return QString::fromLatin1(
                   queryOn(install.dbPath(), QStringLiteral("SELECT group_concat(res_table, ',') FROM "
                                                            "(SELECT res_table FROM reslist ORDER BY langstat)")))
            .split(QLatin1Char(','));
    }

    QStringList unreached(const QString& marker)
    {
        TextWalk walk(marker);
        walk.walk(window.get());
        return walk.unreached;
    }

    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

TEST_F(EveryTextHasASlot, TheStartingLanguageReachesEveryShownText)
{
    open();
    ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    const QStringList left = unreached(QStringLiteral("[["));
    EXPECT_TRUE(left.isEmpty()) << left.size() << " texts outside the text table:\n" << left.join('\n').toStdString();
}

TEST_F(EveryTextHasASlot, EveryLanguageChosenLaterReplacesEveryShownText)
{
    // Each table's rows become markers naming the table, so a text left from the
    // previous language, or one no slot reaches, shows.
    const QStringList tables = textTables();
    ASSERT_EQ(tables.size(), 27);
    for (const QString& table : tables)
        execOn(install.dbPath(), QStringLiteral("UPDATE %1 SET L2='{{%1:' || Id || '}}'").arg(table));
    TForm1& w = open();
    for (int n = 27; n >= 1; --n) {
        w.mainMenu().languageItem(n)->trigger();
        QCoreApplication::processEvents();
        ASSERT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        const QStringList left = unreached(QStringLiteral("{{%1:").arg(tables[n - 1]));
        EXPECT_TRUE(left.isEmpty()) << tables[n - 1].toStdString() << ": " << left.size()
                                    << " texts outside its table:\n"
                                    << left.join('\n').toStdString();
    }
}

} // namespace
