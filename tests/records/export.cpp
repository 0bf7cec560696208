/*
 * Checks the export of the overview grid, from the choice of format by file ending to the bytes on
 * disk. SetUp stores two records with awkward characters, loads them into the grid and hands its
 * model to an ExportGrid with column visibility and widths. The HTML table and the delimited texts
 * are compared in memory first. Then write is run on real files, where its three results, the
 * progress callback and the fate of an earlier file matter.
 */
#include "RecordsFixture.h"

#include "records/ExportWriter.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {
// The length is counted in code units, so bytes / 2. QString::fromUtf16 would consume the mark;
// this way FF FE stays visible as U+FEFF on a little-endian machine. The characters are copied, so
// a temporary may be passed.
QString fromUtf16(const QByteArray& bytes)
{
    // Code units as written, the byte-order mark included.
    return QString(reinterpret_cast<const QChar*>(bytes.constData()), bytes.size() / 2);
}
} // namespace

TEST(ExportFormatTest, EndingsAreExactAndLowerCase)
{
    struct Case {
        const char* name;
        ExportFormat format;
    } cases[] = {{"a.xls", ExportFormat::Html}, {"a.html", ExportFormat::Html}, {"a.htm", ExportFormat::Html},
                 {"a.txt", ExportFormat::Text}, {"a.txc", ExportFormat::Code},  {"a.TXT", ExportFormat::None},
                 {"a.csv", ExportFormat::None}, {"xls", ExportFormat::None}};
    // The ending needs its dot and lower case: "xls" and "a.TXT" both give None.
    for (const Case& c : cases)
        EXPECT_EQ(ExportWriter::formatForFileName(QLatin1String(c.name)), c.format) << c.name;
}

class ExportTest : public RecordsFixture {
protected:
    void SetUp() override
    {
        openPair(true, true);
        // Record 1 has a semicolon and quotes, record 2 an @, so each of the two separators used
        // below occurs inside a text.
        addRecord(1, StrToUnicode(QStringLiteral("Příliš")), StrToUnicode(QStringLiteral("zu; \"viel\"")), 2, 1);
        addRecord(2, StrToUnicode(QStringLiteral("a@b")), "x", 1, 0);
        setColumn(1, QStringLiteral("GoodAnsWA"), 3);
        setColumn(2, QStringLiteral("markerq"), 1);
        setColumn(2, QStringLiteral("q4"), QByteArray("n"));
        // Loads the rows into the model, so it has to follow the inserts and updates.
        grid->refreshsheet(0);
        exportGrid.model = grid->model();
        exportGrid.visible.fill(false);
        // Only the HTML table keeps to these two columns; the delimited texts hold the hidden ones
        // too.
        exportGrid.visible[ColFirst] = exportGrid.visible[ColRight] = true;
        exportGrid.widths.fill(80);
        exportGrid.widths[ColFirst] = 200;
    }
    ExportGrid exportGrid;
};

TEST_F(ExportTest, HtmlTableOfTheVisibleColumns)
{
    const QByteArray font =
        "<font color=\"#000000\" face=\"Verdana, Tahoma, Arial, Helvetica, sans-serif\" style=\"font-size: 10px\">";
    QByteArray expected =
        "<html><body><table width=\"100%\" cellspacing=\"0\" cellpading=\"1\" border=\"1\" style=\"border-collapse: "
        "collapse; border: 1px solid #666666\">\r\n<tr>\r\n";
    expected += "<td bgcolor=\"#ffffff\" width=\"200\">\r\n" + font + "\r\n<b>\r\n" +
                CodePage::fromUnicode(QStringLiteral("Čeština")) + "\r\n</b>\r\n</td>\r\n</font>\r\n";
    // The literal is split after \xe8 because a hex escape takes in every hex digit that follows,
    // and the e of "et" is one.
    expected += "<td bgcolor=\"#ffffff\" width=\"80\">\r\n" + font +
                "\r\n<b>\r\nPo\xe8"
                "et OK\r\n</b>\r\n</td>\r\n"
                "</font>\r\n</tr>\r\n";
    auto row = [&](const QByteArray& text, const QByteArray& count) {
        return "<tr>\r\n<td bgcolor=\"#FFFFFF\" align=\"left\" width=\"200\">\r\n" + font + "\r\n" + text +
               "\r\n</td>\r\n</font>\r\n<td bgcolor=\"#FFFFFF\" align=\"right\" width=\"80\">\r\n" + font + "\r\n" +
               count + "\r\n</td>\r\n</font>\r\n</tr>\r\n";
    };
    // Letters such as ř appear as numeric references, &#345;, while the headings above are written
    // in code page bytes.
    expected += row("P&#345;&#237;li&#353;", "3") + row("a@b", "0");
    expected += "</tr>\r\n</body></html>\r\n";
    EXPECT_EQ(ExportWriter::htmlTable(exportGrid), expected);
}

TEST_F(ExportTest, DelimitedTextsHoldAllColumns)
{
    const QByteArray txt = ExportWriter::delimitedText(exportGrid, QLatin1Char(';'), false);
    ASSERT_GE(txt.size(), 2);
    EXPECT_EQ(txt.left(2), QByteArray("\xff\xfe"));
    // A text holding the separator or a quote is put in quotes, with inner quotes doubled. In the
    // second row, n is q4, and the row ends with lesson 1, topic 0 and the marker as True.
    EXPECT_EQ(fromUtf16(txt), QStringLiteral("\uFEFFPříliš;\"zu; \"\"viel\"\"\";3;0;3;0;1;;;;;;;;2;1;False\r\n"
                                             "a@b;x;0;0;0;0;2;;;;;;n;;1;0;True\r\n"));

    const QByteArray txc = ExportWriter::delimitedText(exportGrid, QLatin1Char('@'), true);
    // The coded form turns the semicolon and quotes into &#59; and &#34;, so that text needs no
    // quoting here. "a@b" does, because @ is now the separator.
    EXPECT_EQ(fromUtf16(txc),
              QStringLiteral("\uFEFFP&#345;&#237;li&#353;@zu&#59; &#34;viel&#34;@3@0@3@0@1@@@@@@@@2@1@False\r\n"
                             "\"a@b\"@x@0@0@0@0@2@@@@@@n@@1@0@True\r\n"));
}

TEST_F(ExportTest, WritesByEndingAndLeavesTheGridAsItWas)
{
    QTemporaryDir dir;
    const QString before = grid->model()->cellText(0, ColFirst);
    // An unknown ending is refused before a file is created, and counts as NotWritten, not as
    // Failed.
    EXPECT_EQ(ExportWriter::write(dir.filePath("out.TXT"), exportGrid), ExportWriter::Result::NotWritten);
    EXPECT_FALSE(QFile::exists(dir.filePath("out.TXT")));
    for (const char* name : {"out.xls", "out.html", "out.htm", "out.txt", "out.txc"}) {
        EXPECT_EQ(ExportWriter::write(dir.filePath(QLatin1String(name)), exportGrid), ExportWriter::Result::Written)
            << name;
        EXPECT_EQ(grid->model()->cellText(0, ColFirst), before);
    }
    QFile html(dir.filePath("out.html"));
    ASSERT_TRUE(html.open(QIODevice::ReadOnly));
    EXPECT_EQ(html.readAll(), ExportWriter::htmlTable(exportGrid));

    QString error;
    // The directory does not exist and is not created, so this is a real failure, with the path in
    // the error text.
    EXPECT_EQ(ExportWriter::write(dir.filePath("missing/out.txt"), exportGrid, &error), ExportWriter::Result::Failed);
    EXPECT_TRUE(error.contains("missing/out.txt")) << error.toStdString();
    EXPECT_EQ(grid->model()->cellText(0, ColFirst), before);
}

TEST_F(ExportTest, FollowsTheGridOrderAndKeepsLongTextsWhole)
{
    // 10000 letters of U+05D0, each seven characters long as &#1488; in the coded form, so about
    // 70000 there. The tail holds both separators and a quote.
    const QString longText = QString(10000, QChar(0x05D0)) + QStringLiteral(";\"@");
    setColumn(2, QStringLiteral("L1"), StrToUnicode(longText));
    grid->refreshsheet(0);
    grid->model()->sort(ColId, Qt::DescendingOrder);
    const QString txt = fromUtf16(ExportWriter::delimitedText(exportGrid, QLatin1Char(';'), false));
    // The tail ;"@ comes out as ;""@ and the closing quote follows it, so a text cut short would
    // fail here.
    EXPECT_TRUE(txt.startsWith(QStringLiteral("\uFEFF\"") + longText.left(10000) + QStringLiteral(";\"\"@\";x;")));
    const QString txc = fromUtf16(ExportWriter::delimitedText(exportGrid, QLatin1Char('@'), true));
    EXPECT_TRUE(txc.startsWith(QStringLiteral("\uFEFF\"") + QString::fromLatin1(StrToUnicode(longText)) +
                               QStringLiteral("\"@x@")));
}

// A long export tells how far it got; stopped, it writes nothing and an earlier
// file of the same name stays as it was.
TEST_F(ExportTest, ProgressIsToldAndAStoppedExportLeavesTheEarlierFile)
{
    // Adds Ids 3 to 10000 to the two records of SetUp, which makes 10000 rows.
    db.ExecSQL(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 3 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
                              "INSERT INTO tst (Id, L1, L2, Lesson, Typeq) SELECT i, 'w' || i, 'v' || i, 1, 1 FROM n"));
    db.Commit();
    grid->refreshsheet(0);
    QTemporaryDir dir;
    qsizetype files = 0;
    for (const char* name : {"out.txt", "out.xls"}) {
        ++files;
        const QString file = dir.filePath(QLatin1String(name));
        QList<qint64> told;
        exportGrid.progress = [&](qint64 rows) {
            told << rows;
            return true;
        };
        ASSERT_EQ(ExportWriter::write(file, exportGrid), ExportWriter::Result::Written) << name;
        // Progress is told every 4096 rows; the next step, 12288, lies beyond the 10000 rows.
        EXPECT_EQ(told, (QList<qint64>{4096, 8192})) << name;
        QFile written(file);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray before = written.readAll();
        // The same QFile is opened again below, which needs it closed first.
        written.close();

        // Goes on at 4096 and stops at 8192, so the export breaks off with much of its work done.
        exportGrid.progress = [](qint64 rows) { return rows < 8192; };
        EXPECT_EQ(ExportWriter::write(file, exportGrid), ExportWriter::Result::NotWritten) << name;
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        EXPECT_EQ(written.readAll(), before) << name;
        // One file after the first name and two after the second; hidden files are listed as well,
        // so a leftover with a dot name counts too.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), files)
            << "a file written aside was left behind";
    }
}
