// Deleting a record or a pair in the real main window sets its clips aside, so a
// successor with the same ID or table does not play them.
#include "PairFixture.h"
#include "support/FilledIn.h"
#include "support/TempInstall.h"

#include "app/Lang.h"
#include "audio/AudioStore.h"
#include "pairs/DeleteDBP.h"
#include "platform/InstallSettings.h"
#include "platform/KeyboardLayouts.h"
#include "records/OverviewModel.h"
#include "storage/CharRef.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Drives deletion through the window's own buttons, menus and dialogs, then checks on disk where
// the audio clips went. A clip of something deleted must leave its folder and lie in a "deleted"
// folder beside it under the same file name. SetUp fills a fresh install with two pairs before
// open() builds the window on it. makeClips writes files where the store expects them, and
// setAside turns such a path into its place after deletion. Questions are answered yes, so
// deletions go through, while errors and warnings collect in errors, which the tests compare with
// what they expect.
class DeletedClips : public ::testing::Test {
protected:
    void SetUp() override
    {
        clearPairs(install.dbPath());
        addPair(install.dbPath(),
                {.id = 1, .table = QStringLiteral("csen"), .name = QStringLiteral("A"), .lessons = 3});
        addPair(install.dbPath(),
                {.id = 2, .table = QStringLiteral("csde"), .name = QStringLiteral("B"), .lessons = 2});
        // lng names the active pair by its table: csen is in use, and csde can be deleted without
        // touching the pair the window works on.
        execOn(install.dbPath(), QStringLiteral("UPDATE lang SET lng='csen', cless=0, typeqq=0, cdd=0"));
    }
    void open()
    {
        TForm1Options o;
        o.databasePath = install.dbPath();
        o.install = &installSettings;
        o.keyboards = &keyboards;
        o.showError = [this](const QString& m) { errors << m; };
        o.dialogs.ask = [](const QString&) { return true; };
        o.dialogs.inform = [](const QString&) {};
        o.dialogs.warn = [this](const QString& m) { errors << m; };
        window = std::make_unique<TForm1>(o);
        window->show();
        waitUntilFilledIn(*window);
    }
    // The clips of a record of a pair, each holding its own path.
    QStringList makeClips(const QString& table, int id)
    {
        AudioStore store(install.root());
        store.setPair(table, table + QStringLiteral("a"), table + QStringLiteral("b"));
        QStringList paths;
        for (AudioSlot slot : {AudioSlot::L1, AudioSlot::R1}) {
            const QString path = store.clipPath(slot, id, false, AudioSource::Disk);
            // QFile creates a file but not its folders, so the path to the clip has to exist
            // before it is opened.
            QDir().mkpath(QFileInfo(path).path());
            QFile f(path);
            EXPECT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(path.toUtf8());
            paths << path;
        }
        return paths;
    }
    static QString setAside(const QString& clip)
    {
        // A clip /d/c.mp3 is expected at /d/deleted/c.mp3.
        return QFileInfo(clip).path() + QStringLiteral("/deleted/") + QFileInfo(clip).fileName();
    }
    template <class W> W* child(const char* name)
    {
        W* w = window->findChild<W*>(QLatin1String(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }

    // The order of these members matters. installSettings takes its path from install, so install
    // comes first; window comes last and is thus destroyed first, while the settings, keyboards
    // and message list it was given still exist.
    TempInstall install;
    FixedInstallSettings installSettings{install.root()};
    FakeKeyboardLayouts keyboards;
    QStringList errors;
    std::unique_ptr<TForm1> window;
};

} // namespace

TEST_F(DeletedClips, ANewRecordWithTheDeletedRecordsIdStartsWithoutItsClips)
{
    // A clip that cannot be moved stays where it was, and the learner is told.
    for (const bool blocked : {false, true}) {
        SCOPED_TRACE(blocked ? "a file stands where the folder would go" : "the folder can be made");
        errors.clear();
        open();
        const QStringList clips = makeClips(QStringLiteral("csen"), 3);
        // A plain file now holds the name the folder needs, so the folder cannot be made. The
        // temporary QFile creates it and closes it again at the end of the statement.
        if (blocked)
            QFile(QFileInfo(clips[0]).path() + QStringLiteral("/deleted")).open(QIODevice::WriteOnly);

        window->showPanel(DockPanel::XDatabase);
        QTest::mouseClick(child<QAbstractButton>("BTN_WRITEMODE"), Qt::LeftButton);
        auto* view = child<QTableView>("GridViewXP5");
        // Holds in both rounds: the first one deletes record 3 and then adds a new record 3, so
        // the second again starts with three.
        ASSERT_EQ(view->model()->rowCount(), 3);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                          view->visualRect(view->model()->index(2, ColFirst)).center());
        child<QAction>("Smazanizaznamu1")->trigger();
        // With IDs 1 and 2 left, the next new record gets ID 3 again, which is the reuse the test
        // needs.
        ASSERT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT count(*) FROM csen WHERE Id=3")), "0");

        QTest::mouseClick(child<QToolButton>("TntSpeedButton2"), Qt::LeftButton);
        QTest::keyClicks(child<QLineEdit>("TntEdit1"), QStringLiteral("novy"));
        QTest::keyClicks(child<QLineEdit>("TntEdit2"), QStringLiteral("new"));
        QTest::keyClick(child<QLineEdit>("TntEdit2"), Qt::Key_Return);
        // Text is stored in an encoded form, so the expected word goes through the same
        // conversion.
        ASSERT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT L1 FROM csen WHERE Id=3")),
                  StrToUnicode(QStringLiteral("novy")));

        // Not blocked, the clip is gone from its old place and found in the new one; blocked, it
        // is the other way round.
        EXPECT_EQ(QFileInfo::exists(clips[0]), blocked);
        EXPECT_NE(QFileInfo::exists(setAside(clips[0])), blocked);
        // The R1 clip does not share the L1 clip's folder, so the blocking file does not affect it
        // and it moves in both rounds.
        EXPECT_FALSE(QFileInfo::exists(clips[1]));
        EXPECT_TRUE(QFileInfo::exists(setAside(clips[1])));
        if (blocked) {
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors[0].contains(QDir::toNativeSeparators(clips[0]))) << errors[0].toStdString();
        } else {
            EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        }
        window.reset();
        // Also removes the "deleted" folder made in the first round. Left there, it would keep the
        // second round from creating a plain file of that name, and nothing would be blocked.
        QDir(install.audioDir() + QStringLiteral("/csen")).removeRecursively();
    }
}

TEST_F(DeletedClips, ADeletedPairsClipsGoAsideAndTheActivePairKeepsItsOwn)
{
    open();
    // Both pairs get clips for record 2, so the table alone tells the clips to move from those to
    // keep.
    const QStringList gone = makeClips(QStringLiteral("csde"), 2);
    const QStringList kept = makeClips(QStringLiteral("csen"), 2);

    window->action(MenuItem::Smazanjazyka1)->trigger();
    TDeleteDB* dialog = nullptr;
    // The menu command returns with the dialog still open, so it is looked up among the visible
    // top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<TDeleteDB*>(w); d && d->isVisible())
            dialog = d;
    ASSERT_NE(dialog, nullptr);
    auto* list = dialog->findChild<QListWidget*>(QStringLiteral("ListBox1"));
    ASSERT_EQ(list->count(), 2);
    // A double click offers a pair that holds records.
    const QPoint at = list->visualItemRect(list->item(1)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    // The pause of 1000 ms keeps the earlier single click from counting as part of the double
    // click.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at, 1000);
    auto* del = dialog->findChild<QPushButton*>(QStringLiteral("BtnDelete"));
    ASSERT_TRUE(del->isEnabled());
    QTest::mouseClick(del, Qt::LeftButton);
    dialog->reject();
    ASSERT_EQ(queryOn(install.dbPath(), QStringLiteral("SELECT count(*) FROM lnglist WHERE tableq='csde'")), "0");

    for (const QString& clip : gone) {
        EXPECT_FALSE(QFileInfo::exists(clip)) << clip.toStdString();
        EXPECT_TRUE(QFileInfo::exists(setAside(clip))) << clip.toStdString();
    }
    for (const QString& clip : kept)
        EXPECT_TRUE(QFileInfo::exists(clip)) << clip.toStdString();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
}
