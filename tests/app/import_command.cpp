// "Soubor" > "Importovat...": the file chosen goes into the active pair through
// the import dialog, and the window reloads the pair.
#include "PairFixture.h"
#include "WindowFixture.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "localisation/MainWindowSlots.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/ImportDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Runs the import command in the real window, with the file chooser and the message boxes replaced
// by functions that answer at once and record what they were asked. SetUp makes a writable active
// pair and a read-only one; open() writes the given bytes to a file, which the chooser then
// returns, and builds the window. A test triggers the command and follows it through the refusal,
// the warning or the dialog to the record count in the database. Settings a test changes have to
// be written before open(), because the window reads them as it loads.
class ImportCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(install.dbPath(),
                {.id = 1, .table = QStringLiteral("_csen"), .name = QStringLiteral("Pár"), .lessons = 2});
        addPair(install.dbPath(), {.id = 2,
                                   .table = QStringLiteral("_csde"),
                                   .name = QStringLiteral("Jen pro čtení"),
                                   .lessons = 1,
                                   .readOnly = true});
    }

    TForm1& open(const QByteArray& fileBytes)
    {
        file = install.root() + QStringLiteral("/words.csv");
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(fileBytes);
        // Flushes the bytes to disk; the import opens the file by its path and would otherwise
        // find it incomplete.
        f.close();
        WindowDialogs dialogs;
        dialogs.openFile = [this](const QString& title) {
            chooserTitles << title;
            return file;
        };
        dialogs.inform = [this](const QString& m) { told << m; };
        dialogs.warn = [this](const QString& m) { warned << m; };
        window = openMainWindow(install.dbPath(), installSettings, keyboards, errors, false, dialogs);
        return *window;
    }
    // Null as long as no import dialog exists, which is how the tests see that none was opened or
    // that it has been deleted.
    TImport* importDialog() const { return window->findChild<TImport*>(QStringLiteral("TImport")); }
    int records(const char* table)
    {
        return queryOn(install.dbPath(), QStringLiteral("SELECT count(*) FROM %1").arg(QLatin1String(table))).toInt();
    }

    // install precedes window so that the folder with the database outlives the window using it.
    TempInstall install;
    FixedInstallSettings installSettings{QStringLiteral("/opt/tesmoli")};
    FakeKeyboardLayouts keyboards;
    QStringList errors, told, warned, chooserTitles;
    QString file;
    std::unique_ptr<TForm1> window;
};

TEST_F(ImportCommandTest, TheFileMenuOffersItBesideTheAttachCommandWithItsSlotAtTheEnd)
{
    TForm1& w = open("a;b\n");
    const QList<QAction*> entries = w.menu(MenuItem::Soubor1)->actions();
    const qsizetype attach = entries.indexOf(w.action(MenuItem::Pipojennovhojazyka1));
    // These two checks guard the index attach + 1 below: indexOf gives -1 for an entry not in the
    // menu, and the attach command could be the last one.
    ASSERT_GE(attach, 0);
    ASSERT_LT(attach + 1, entries.size());
    EXPECT_EQ(entries[attach + 1], w.action(MenuItem::Import2));
    EXPECT_TRUE(w.action(MenuItem::Import2)->isVisible());
    // The caption of the program language, with the accelerator the window gives every entry.
    EXPECT_EQ(w.action(MenuItem::Import2)->text().remove(QLatin1Char('&')), QStringLiteral("Import..."));
    // Added after the text tables were laid out: the rows of every earlier slot keep their places.
    const QList<TextSlot> slotList = mainWindowSlotList().entries;
    const auto at = [&slotList](const char* key) {
        for (qsizetype i = 0; i < slotList.size(); ++i)
            if (slotList[i].key == QLatin1String(key))
                return i;
        // The cast keeps both return statements of the same type, which the deduced return type of
        // a lambda requires.
        return qsizetype(-1);
    };
    EXPECT_GT(at("Import2"), at("VrLevelBar16.hint")); // after the slots laid out before it
    EXPECT_EQ(slotList[at("Import2")].lesson, 8);
}

TEST_F(ImportCommandTest, ImportsTheChosenFileIntoTheActivePairAndReloadsIt)
{
    // The first line names the columns and the other two are records, for lessons 3 and 4.
    // Together with the pair's two records in lessons 1 and 2 this makes four records and, after
    // the reload, four lessons.
    TForm1& w = open(QStringLiteral("L1;L2;Lesson\nkočka;cat;3\nmyš;mouse;4\n").toUtf8());
    ASSERT_EQ(w.activePair().table, QStringLiteral("_csen"));
    w.action(MenuItem::Import2)->trigger();
    // value() gives 0 for an index out of range, so an empty request list fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(keyboards.requests.value(keyboards.requests.size() - 1), 1029);
    EXPECT_EQ(chooserTitles, QStringList{QStringLiteral("Import")});
    TImport* dialog = importDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parent(), &w);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(dialog->isVisible());

    QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("ButtonImport")), Qt::LeftButton);
    EXPECT_EQ(told, QStringList{QStringLiteral("2 added, 0 updated, 0 skipped.")});
    EXPECT_EQ(records("_csen"), 4);
    // The closed dialog waits for a deferred deletion, which normally happens in the event loop.
    // Delivering these events here makes it happen now.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(importDialog(), nullptr);
    // Calls the timer's handler directly, so the reload need not be waited for.
    w.CHANGE_TIMERTimer();
    EXPECT_EQ(w.lessonCount(), 4);
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}

TEST_F(ImportCommandTest, AReadOnlyPairIsRefusedBeforeAFileIsChosen)
{
    execOn(install.dbPath(), QStringLiteral("UPDATE lang SET lng='_csde'"));
    TForm1& w = open("a;b\n");
    // Makes sure the refusal below comes from the read-only pair and not from a fallback to
    // another one.
    ASSERT_TRUE(w.activePair().readOnly);
    w.action(MenuItem::Import2)->trigger();
    EXPECT_EQ(warned, QStringList{QStringLiteral("The language pair is read-only; nothing can be imported into it.")});
    EXPECT_TRUE(chooserTitles.isEmpty());
    EXPECT_EQ(importDialog(), nullptr);
    EXPECT_EQ(records("_csde"), 1);
}

TEST_F(ImportCommandTest, AFileThatIsNoTextIsToldAndOpensNoDialog)
{
    // The length is given because the data begins with a zero byte, which would end a plain C
    // string at once: four control bytes and the seven characters of " binary" make 11.
    TForm1& w = open(QByteArray("\x00\x01\x02\x03 binary", 11));
    w.action(MenuItem::Import2)->trigger();
    EXPECT_EQ(warned, QStringList{QStringLiteral("The file cannot be read as text.")});
    EXPECT_EQ(importDialog(), nullptr);
    EXPECT_EQ(records("_csen"), 2);
}

} // namespace
