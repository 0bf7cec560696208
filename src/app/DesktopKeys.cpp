/*
 * Gives menu captions a keyboard accelerator and lets F10 reach the menu bar. Accelerators are
 * assigned one menu level at a time: the letters already marked among siblings are collected
 * first, then captions without a mark get a free letter, and submenus are handled recursively with
 * a set of their own.
 */
#include "DesktopKeys.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>

namespace {

// The letter an existing accelerator marks ("&&" is a literal ampersand).
QString markedLetter(const QString& caption)
{
    // Stops one short of the end, so a trailing "&" marks nothing. "A&&B &C" skips the pair and
    // yields "c".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != QLatin1Char('&'))
            continue;
        if (caption[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return caption.mid(i + 1, 1).toLower();
    }
    return {};
}

void assignWithin(const QList<QAction*>& actions)
{
    // All siblings are scanned before any is changed, so a new accelerator cannot take a letter
    // that a later entry already marks.
    QSet<QString> taken;
    for (QAction* a : actions)
        if (const QString marked = markedLetter(a->text()); !marked.isEmpty())
            taken.insert(marked);
    for (QAction* a : actions) {
        // Entries that show data (user or pair names) keep their text as it is.
        if (a->isSeparator() || a->text().isEmpty() || a->property("tesmoliComputedText").toBool())
            continue;
        const QString text = withAccelerator(a->text(), taken);
        if (text != a->text())
            a->setText(text);
        if (QMenu* sub = a->menu())
            assignWithin(sub->actions());
    }
}

} // namespace

QString withAccelerator(const QString& caption, QSet<QString>& taken)
{
    if (!markedLetter(caption).isEmpty())
        return caption;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption[i];
        if (!c.isLetter())
            continue;
        // With "f" taken, "File" becomes "F&ile" and "i" is added to the set.
        const QString key = QString(c).toLower();
        if (taken.contains(key))
            continue;
        taken.insert(key);
        return caption.left(i) + QLatin1Char('&') + caption.mid(i);
    }
    return caption;
}

void assignMenuAccelerators(QMenuBar* bar)
{
    assignWithin(bar->actions());
}

void addMenuBarKey(QMainWindow* window)
{
    auto* key = new QAction(window);
    key->setObjectName(QStringLiteral("MenuBarKey"));
    key->setShortcut(QKeySequence(Qt::Key_F10));
    key->setShortcutContext(Qt::WindowShortcut);
    QObject::connect(key, &QAction::triggered, window, [window] {
        QMenuBar* bar = window->menuBar();
        for (QAction* a : bar->actions()) {
            if (a->isVisible()) {
                bar->setFocus(Qt::ShortcutFocusReason);
                bar->setActiveAction(a);
                return;
            }
        }
    });
    window->addAction(key);
}
