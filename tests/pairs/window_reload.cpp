/*
 * Adds a language pair through the real dialog, opened from the main window's menu, and checks
 * that the window lists it. The dialog and the window's pair list meet only through the change
 * timer, whose handler is called by hand so that the test need not wait for it. Messages and
 * errors are collected in lists instead of being shown in boxes.
 */
#include "app/Lang.h"
#include "pairs/NewDBP.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "support/FilledIn.h"
#include "support/TempInstall.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

TEST(PairsInMainWindow, NewPairFromTheFileMenuIsListedAfterTheReload)
{
    TempInstall install;
    FixedInstallSettings settings(install.root());
    FakeKeyboardLayouts keyboards({1029, 1033});
    QStringList errors, notices;
    TForm1Options o;
    o.databasePath = install.dbPath();
    o.install = &settings;
    o.keyboards = &keyboards;
    o.showError = [&errors](const QString& m) { errors << m; };
    o.dialogs.inform = [&notices](const QString& m) { notices << m; };
    o.dialogs.warn = [&notices](const QString& m) { notices << m; };
    auto window = std::make_unique<TForm1>(o);
    window->show();
    waitUntilFilledIn(*window);
    // The list may already hold pairs, so only the growth by one is checked.
    const qsizetype pairsBefore = window->pairList().size();

    window->action(MenuItem::Pidnnovhojazyka1)->trigger();
    TNewDB* dialog = nullptr;
    // The menu action hands back no pointer, so the dialog is looked for among the visible
    // top-level windows.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TNewDB*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    QTest::keyClicks(dialog->findChild<QLineEdit*>("EditTable"), QStringLiteral("eng"));
    QTest::keyClicks(dialog->findChild<QLineEdit*>("EditSelection"), QStringLiteral("English"));
    // Dropping the five letters of "Combo" gives each box a text of its own, such as "L1Name" for
    // ComboL1Name.
    for (const char* name :
         {"ComboL1Name", "ComboL2Name", "ComboL1Menu", "ComboL2Menu", "ComboL1Short", "ComboL2Short"})
        dialog->findChild<QComboBox*>(name)->setEditText(QString::fromLatin1(name).mid(5));
    QTest::mouseClick(dialog->findChild<QPushButton*>("BtnAdd"), Qt::LeftButton);
    // The dialog speaks the window's program language (English in a fresh installation).
    EXPECT_EQ(notices, QStringList{QStringLiteral("The new language has been added to the system")});

    // The change signal is seen by the next tick of the window's change timer.
    window->CHANGE_TIMERTimer();
    ASSERT_EQ(window->pairList().size(), pairsBefore + 1);
    EXPECT_EQ(window->pairList().last().table, QStringLiteral("eng"));
    EXPECT_EQ(window->pairList().last().name, QStringLiteral("English"));
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    // The dialog is still used here, so it has to outlive the click on BtnAdd.
    dialog->reject();
}

} // namespace
