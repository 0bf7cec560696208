/*
 * Takes TSystForm through a whole merge by calling its methods in the order the work needs:
 * prepare with the server and target, open a file, select a pair, merge. The outcome is read from
 * widgets found by object name, from the merged signal and from the server table. Error messages
 * go to a callback that collects them, so the test can demand none after the merge and at least
 * one after a bad path.
 */
#include "MySQLTestServer.h"
#include "support/TempInstall.h"

#include "maintenance/SystFormP.h"
#include "storage/SLDB.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <gtest/gtest.h>

// The dialog drives the merge from a real pair file: the first shipped pair of a
// fresh installation onto a server table with the same record numbers.
TEST(SystForm, MergesTheDoubleClickedPairAndAsksForAReload)
{
    TMySQLConnection server;
    CONNECT_TEST_SERVER_OR_SKIP(server);
    TempInstall install;
    QString sourceTable;
    {
        // The inner scope destroys this database object before the form opens the same file.
        TSLDatabase db;
        db.DBName = install.dbPath();
        db.Open();
        const QList<PairListItem> pairs = sqlitePairs(db);
        if (pairs.isEmpty())
            GTEST_SKIP() << "the built database ships no pair";
        sourceTable = pairs.first().table;
    }
    server.ExecSQL("DROP TABLE IF EXISTS formtarget");
    server.ExecSQL("CREATE TABLE formtarget (ID int NOT NULL PRIMARY KEY, L1 longtext, L2 longtext, baseq longtext, "
                   "basew longtext, markerq int DEFAULT 0)");
    // Record 1 is the one both sides share. Its text 'old' is there to be overwritten, so any
    // other value afterwards shows that the merge reached the server.
    server.ExecSQL("INSERT INTO formtarget (ID, L1, L2) VALUES (1, 'a', 'old')");

    TSystForm form;
    QStringList errors;
    form.showError = [&](const QString& m) { errors << m; };
    QSignalSpy merged(&form, &TSystForm::merged);
    form.prepare(&server, "formtarget", "target");
    EXPECT_EQ(form.findChild<QLineEdit*>("Edit3")->text(), "1");

    form.openFile(install.dbPath());
    ASSERT_GT(form.findChild<QListWidget*>("ListBox1")->count(), 0);
    form.selectPair(0);
    EXPECT_TRUE(form.findChild<QPushButton*>("MergeDBButton")->isEnabled());
    form.mergeDB();
    EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
    EXPECT_EQ(merged.count(), 1);
    EXPECT_FALSE(form.findChild<QPushButton*>("MergeDBButton")->isEnabled());

    TSLDatabase db;
    db.DBName = install.dbPath();
    db.Open();
    const MySQLResult r = server.Query("SELECT L2 FROM formtarget WHERE ID=1");
    EXPECT_NE(r.value(0, "L2"), "old");
    server.ExecSQL("DROP TABLE formtarget");

    // A file that is not a database is reported, not a crash.
    form.openFile(install.root() + "/no-such-dir/none.db");
    // The list was empty after the merge, so an entry now can only come from the later calls, the
    // last of which opens the missing file.
    EXPECT_FALSE(errors.isEmpty());
}
