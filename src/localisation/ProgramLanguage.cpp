/*
 * Switches the program's texts to another language and keeps the language settings in the
 * database. A switch looks up the language's text table in reslist, reads the rows of the wanted
 * windows, matches them by position to the slot list and writes each text to the object its key
 * names. ProgramLanguage keeps the last applied number, table and texts for text() and for
 * dialogs. Reading comes before storing, and storing before members or widgets change, so a
 * storage error leaves the previous language showing.
 */
#include "ProgramLanguage.h"

#include "MainWindowSlots.h"

#include "storage/CharRef.h"
#include "storage/CodePage.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLError.h"
#include "widgets/FlipPanel.h"
#include "widgets/RockerSwitch.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDockWidget>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <algorithm>

bool LanguageSettings::offered(int number) const
{
    for (const ProgramLanguageEntry& e : languages)
        if (e.number == number)
            return e.offered;
    return false;
}

LanguageSettings LANGSET(TSLDatabase& db)
{
    LanguageSettings s;
    TSLDataSet stat(&db);
    stat.setSQL(QStringLiteral("SELECT * FROM resstat"));
    stat.Open();
    if (!stat.Eof())
        s.current = int(stat.FieldByName(QStringLiteral("langstat")).AsIntegerOr(1));

    TSLDataSet list(&db);
    list.setSQL(QStringLiteral("SELECT * FROM reslist"));
    list.Open();
    // Rows in stored order are the languages 1..27, whatever their langstat says.
    for (int n = 1; !list.Eof() && n <= 27; list.Next(), ++n) {
        ProgramLanguageEntry e;
        e.number = n;
        e.table = list.FieldByName(QStringLiteral("res_table")).AsString();
        // hide_m is inverted: 0 means offered. The fallback of 1 leaves a row without a usable
        // value hidden.
        e.offered = list.FieldByName(QStringLiteral("hide_m")).AsIntegerOr(1) == 0;
        s.languages.append(e);
    }
    return s;
}

QString textTableOf(TSLDatabase& db, int number)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("SELECT * FROM reslist WHERE langstat=?"), {number});
    ds.Open();
    const QString table = ds.Eof() ? QString() : ds.FieldByName(QStringLiteral("res_table")).AsString();
    // Checked here so that a missing row fails like a bad name, before anything is applied.
    SLIdentifier::quoted(table);
    return table;
}

QStringList windowTextRows(TSLDatabase& db, const QString& table, const QList<int>& lessons)
{
    QStringList conditions;
    SLParams params;
    for (int lesson : lessons) {
        conditions << QStringLiteral("Lesson=?");
        params << lesson;
    }
    TSLDataSet ds(&db);
    // The conditions follow WHERE directly, so lessons must hold at least one number. A table name
    // cannot be a bound parameter, hence the quoting.
    ds.setSQL(QStringLiteral("SELECT L2 FROM ") + SLIdentifier::quoted(table) + QStringLiteral(" WHERE ") +
                  conditions.join(QStringLiteral(" or ")) + QStringLiteral(" ORDER BY Lesson,Id"),
              params);
    ds.Open();
    QStringList rows;
    rows.reserve(ds.RecordCount());
    const TSLField l2 = ds.FieldByName(QStringLiteral("L2"));
    for (; !ds.Eof(); ds.Next())
        rows << UnicodeToStr(l2.AsBytes());
    return rows;
}

QHash<QString, QString> builtInTexts(const WindowSlotList& window)
{
    QHash<QString, QString> texts;
    for (const TextSlot& s : window.entries)
        if (!s.key.isEmpty())
            texts.insert(s.key, s.czech);
    return texts;
}

QHash<QString, QString> assignSlots(const WindowSlotList& window, const QStringList& rows)
{
    // Rows come ordered by window number, then by Id (the slot order).
    QList<TextSlot> ordered = window.entries;
    // The rows arrive window by window, so the slots must too. The sort has to be stable because
    // list order within one window stands for the Id order.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TextSlot& a, const TextSlot& b) { return a.lesson < b.lesson; });
    QHash<QString, QString> texts;
    qsizetype row = 0;
    // With slots of 1, 2 and 1 lines and three rows, the first takes row 0, the second rows 1 and
    // 2, and the third keeps its built-in text. A slot only partly covered keeps its whole
    // built-in text, and row still moves past the end, so a later slot cannot pick up the
    // leftover.
    for (const TextSlot& s : ordered) {
        const qsizetype lines = slotRows(s.czech).size();
        QString text = s.czech;
        if (row + lines <= rows.size())
            text = rows.mid(row, lines).join(QStringLiteral("\r\n"));
        row += lines;
        if (!s.key.isEmpty())
            texts.insert(s.key, text);
    }
    return texts;
}

namespace {

bool isCodePageHint(const QString& name)
{
    static const QStringList names = {QStringLiteral("ComboBox1"), QStringLiteral("A1"), QStringLiteral("A2"),
                                      QStringLiteral("A3"),        QStringLiteral("B1"), QStringLiteral("B2"),
                                      QStringLiteral("B3")};
    return names.contains(name);
}

// The specific widget classes are tested before QWidget, which they also match; otherwise a button
// or label would get a window title instead of its caption.
void setCaption(QObject* o, const QString& text)
{
    if (auto* a = qobject_cast<QAction*>(o)) {
        a->setText(text);
    } else if (auto* f = qobject_cast<TFlipPanel*>(o)) {
        f->setTitle(text);
    } else if (auto* m = qobject_cast<QMenu*>(o)) {
        m->setTitle(text);
    } else if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        b->setText(text);
    } else if (auto* l = qobject_cast<QLabel*>(o)) {
        l->setText(text);
    } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        g->setTitle(text);
    } else if (auto* d = qobject_cast<QDockWidget*>(o)) {
        d->setWindowTitle(text);
    } else if (auto* w = qobject_cast<QWidget*>(o)) {
        // A page of a tab widget: its tab caption.
        auto* stack = qobject_cast<QStackedWidget*>(w->parentWidget());
        // QTabWidget holds its pages in an inner QStackedWidget, so the tab widget is the page's
        // grandparent. index is -1 for other widgets, which get a window title.
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        const int index = tabs ? tabs->indexOf(w) : -1;
        if (index >= 0)
            tabs->setTabText(index, text);
        else
            w->setWindowTitle(text);
    }
}

void setHint(QObject* o, QString text)
{
    // For these names the hint goes through the code page and back, so it shows what survives that
    // conversion.
    if (isCodePageHint(o->objectName()))
        text = CodePage::toUnicode(CodePage::fromUnicode(text));
    if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(text);
    else if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(text);
}

// Parts of a control beside its caption and hint: "name.on"/"name.off" the two
// sides of a rocker switch, "name.header<N>" a column heading of a table,
// "name.item<N>" an entry of a fixed list (a negative N counts from the end,
// for a closing entry that stays last while entries are added before it).
void setPart(QObject* o, const QString& part, const QString& text)
{
    // The switch takes both texts at once, so the other side is read back and passed again. The
    // two keys come from a hash and may arrive in either order.
    if (auto* r = qobject_cast<TRockerSwitch*>(o)) {
        if (part == QLatin1String("on"))
            r->setTexts(r->offText(), text);
        else if (part == QLatin1String("off"))
            r->setTexts(text, r->onText());
        return;
    }
    // Gives 2 for "header2". ok turns false when the prefix is missing or no integer follows; the
    // result is then 0, so callers must test ok.
    const auto indexAfter = [&part](QLatin1String prefix, bool* ok) {
        *ok = part.startsWith(prefix);
        return *ok ? part.mid(prefix.size()).toInt(ok) : 0;
    };
    bool ok = false;
    // QTableWidget is itself a QTableView, so it must be caught before the model branch below.
    if (auto* t = qobject_cast<QTableWidget*>(o)) {
        const int column = indexAfter(QLatin1String("header"), &ok);
        if (ok && column >= 0 && column < t->columnCount()) {
            if (!t->horizontalHeaderItem(column))
                t->setHorizontalHeaderItem(column, new QTableWidgetItem);
            t->horizontalHeaderItem(column)->setText(text);
        }
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        if (part == QLatin1String("placeholder"))
            e->setPlaceholderText(text);
        return;
    }
    // A table over a model takes the heading into its model.
    if (auto* v = qobject_cast<QTableView*>(o)) {
        const int column = indexAfter(QLatin1String("header"), &ok);
        if (ok && v->model() && column >= 0 && column < v->model()->columnCount())
            v->model()->setHeaderData(column, Qt::Horizontal, text);
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        // For "item-1" in a list of five, -1 + 5 gives index 4, the last entry. A negative number
        // beyond the count stays below 0 and fails the range test.
        int index = indexAfter(QLatin1String("item"), &ok);
        if (index < 0)
            index += c->count();
        if (ok && index >= 0 && index < c->count())
            c->setItemText(index, text);
    }
}

} // namespace

void applySlotTexts(QObject* root, const QHash<QString, QString>& texts)
{
    // One walk over the object tree, so applying stays fast for hundreds of slots.
    QHash<QString, QObject*> byName;
    // The root goes in first and later duplicates are ignored, so a shared name means the root, or
    // else the first object found.
    byName.insert(root->objectName(), root);
    for (QObject* o : root->findChildren<QObject*>())
        if (!o->objectName().isEmpty() && !byName.contains(o->objectName()))
            byName.insert(o->objectName(), o);
    for (auto it = texts.begin(); it != texts.end(); ++it) {
        const QString& key = it.key();
        const qsizetype dot = key.indexOf(QLatin1Char('.'));
        QObject* target = byName.value(dot < 0 ? key : key.left(dot));
        if (!target)
            continue;
        QString text = it.value();
        // Changes a copy: the controls get plain line feeds while the caller's texts keep CR LF.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        if (dot < 0)
            setCaption(target, text);
        else if (key.mid(dot + 1) == QLatin1String("hint"))
            setHint(target, text);
        else
            setPart(target, key.mid(dot + 1), text);
    }
}

void storeLanguage(TSLDatabase& db, int number)
{
    // A database that can only be read keeps its language; the chosen one holds for this run.
    if (db.ReadOnly())
        return;
    db.ExecSQL(QStringLiteral("UPDATE resstat SET langstat=?"), {number});
    db.Commit();
}

void setLanguageOffered(TSLDatabase& db, int number, bool offered)
{
    db.ExecSQL(QStringLiteral("UPDATE reslist SET hide_m=? WHERE langstat=?"), {offered ? 0 : 1, number});
    db.Commit();
}

QString ProgramLanguage::text(const QString& key) const
{
    // Tests for presence, not emptiness, so an applied empty text is returned as it is. A key
    // unknown to both hashes gives an empty string.
    const auto it = texts_.constFind(key);
    if (it != texts_.constEnd())
        return *it;
    static const QHash<QString, QString> builtIn = builtInTexts(mainWindowSlotList());
    return builtIn.value(key);
}

void ProgramLanguage::APPLNGCHNG(int number, QObject* root)
{
    const QString table = textTableOf(db_, number);
    static const WindowSlotList mainSlots = mainWindowSlotList();
    QHash<QString, QString> texts = assignSlots(mainSlots, windowTextRows(db_, table, {1, 8}));
    // The reads have succeeded by now; if storing throws, the members and controls still hold the
    // previous language.
    storeLanguage(db_, number);
    number_ = number;
    table_ = table;
    texts_ = std::move(texts);
    if (root)
        applySlotTexts(root, texts_);
    // Runs last, so the handler already finds the new number, table and texts, and it runs even
    // when root is null.
    if (applied_)
        applied_(number);
}

void ProgramLanguage::APPLNGCHNG_D(const WindowSlotList& dialog, int lesson, QObject* root) const
{
    // Before the first APPLNGCHNG there is no table, and a number_ of 0 then selects language 1.
    // Nothing is stored here and the applied handler is not called.
    const QString table = table_.isEmpty() ? textTableOf(db_, number_ ? number_ : 1) : table_;
    applySlotTexts(root, assignSlots(dialog, windowTextRows(db_, table, {lesson})));
}
