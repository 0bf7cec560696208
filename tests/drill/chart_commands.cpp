/*
 * Runs the chart panel's popup commands (save, copy, print preview) with their dialogs replaced by
 * lambdas, so that no window waits for an answer. The fixture shows one small chart, returns
 * chosenPath as the user's choice and records what the dialogs were asked and warned. The tests
 * trigger menu actions or call saveAs, then check the outcome from outside: the bytes of the file,
 * the clipboard formats, or the text of a PDF read with the external tools pdfinfo and pdftotext.
 */
#include "drill/ChartPanel.h"
#include "preview/Metafile.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace {

// Bars hold lesson, percent right at least once and percent fulfilled; grid rows hold lesson,
// records and the two counts. The halves agree: lesson 1 has 3 and 1 of 4 records, so 75 and 25,
// and lesson 3 has 1 and 0 of 3, so 33 and 0.
const LessonChartData kChart{{{1, 75, 25}, {3, 33, 0}}, {{1, 4, 3, 1}, {3, 3, 1, 0}}};

QAction* menuItem(const TLessonChartView& view, const char* name)
{
    // The lookup goes by object name, not by the visible caption, so these names must stay equal
    // to the ones the view gives its actions.
    return view.popupMenu()->findChild<QAction*>(QLatin1String(name));
}

// The chart panel with every dialog answered by the test.
struct ChartCommandsFixture : ::testing::Test {
    TLessonChartView view;
    QTemporaryDir dir;
    int keyboardSwitches = 0;
    QStringList warnings;
    // Left empty, this path plays a cancelled dialog.
    QString chosenPath;
    QString askedTitle, askedFileName, askedFilter;

    void SetUp() override
    {
        // A fatal failure here keeps the test body from running, so no test works with a folder
        // that was never made.
        ASSERT_TRUE(dir.isValid());
        view.resize(320, 200);
        view.showChart(kChart);
        view.setKeyboardActivator([this] { ++keyboardSwitches; });
        ChartCommandDialogs dialogs;
        dialogs.saveFileName = [this](QWidget*, const QString& title, const QString& fileName, const QString& filter) {
            askedTitle = title;
            askedFileName = fileName;
            askedFilter = filter;
            return chosenPath;
        };
        dialogs.warn = [this](const QString& message) { warnings << message; };
        view.setDialogs(std::move(dialogs));
    }
};

TEST_F(ChartCommandsFixture, SaveAsWritesTheChartAsAnEnhancedMetafile)
{
    chosenPath = dir.filePath(QStringLiteral("chart.emf"));
    // The action's slots run inside trigger(), so the file and the recorded dialog arguments can
    // be checked right after it.
    menuItem(view, "Ulozitdiagramjako1")->trigger();

    EXPECT_EQ(keyboardSwitches, 1);
    EXPECT_EQ(askedTitle, QStringLiteral("Uložení diagramu"));
    EXPECT_EQ(askedFileName, QStringLiteral("*.emf"));
    EXPECT_EQ(askedFilter, QStringLiteral("All (*.emf);;Enhanced Metafiles (*.emf)"));
    EXPECT_TRUE(warnings.isEmpty()) << warnings.join('\n').toStdString();

    QFile file(chosenPath);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray emf = file.readAll();
    EXPECT_EQ(std::memcmp(emf.constData() + 40, " EMF", 4), 0);
    // The size found in the metafile must equal the file's length: nothing cut off, nothing
    // trailing.
    EXPECT_EQ(metafileSize(emf), quint32(emf.size()));
    // The bounds are the chart's pixels as the view shows it.
    const QImage shown = view.chartImage();
    // Right and bottom edges are inclusive, hence one less than the size: an image 320 pixels wide
    // gives 319. The header is little-endian on every host.
    EXPECT_EQ(qFromLittleEndian<qint32>(emf.constData() + 16), shown.width() - 1);
    EXPECT_EQ(qFromLittleEndian<qint32>(emf.constData() + 20), shown.height() - 1);
}

TEST_F(ChartCommandsFixture, SaveAsTakesTheWindowsTitleAndReportsWhatItCannotWrite)
{
    // Only Label4 has a text here; every other label yields an empty string.
    view.setMessageText([](const QString& label) {
        return label == QLatin1String("Label4") ? QStringLiteral("Save chart") : QString();
    });
    // The parent folders do not exist, so the write fails, and exactly one warning must name the
    // path.
    chosenPath = dir.filePath(QStringLiteral("missing/folder/chart.emf"));
    menuItem(view, "Ulozitdiagramjako1")->trigger();
    EXPECT_EQ(askedTitle, QStringLiteral("Save chart"));
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].contains(chosenPath)) << warnings[0].toStdString();
    EXPECT_FALSE(QFile::exists(chosenPath));

    // A cancelled dialog writes nothing and says nothing.
    warnings.clear();
    chosenPath.clear();
    view.saveAs();
    EXPECT_TRUE(warnings.isEmpty());
    // The activator ran for the failed save and again for the cancelled one.
    EXPECT_EQ(keyboardSwitches, 2);
}

TEST_F(ChartCommandsFixture, SaveOntoAFolderIsReportedAndTheFolderKept)
{
    // A folder in the file's place cannot be replaced by a file.
    chosenPath = dir.filePath(QStringLiteral("taken.emf"));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("taken.emf")));
    view.saveAs();
    EXPECT_EQ(warnings.size(), 1);
    EXPECT_TRUE(QFileInfo(chosenPath).isDir());
}

TEST_F(ChartCommandsFixture, MetafileCopiesPutTheMetafileAndTheBitmapOnTheClipboard)
{
    // Each command must offer its own metafile format and not the other's. The signature is read
    // at the start of the one format and at byte 40 of the other.
    const struct {
        const char* item;
        const char* mime;
        const char* otherMime;
        int signatureAt;
        QByteArray signature;
    } cases[] = {
        {"Kopirovatdiagrammetasoubor1", "image/x-wmf", "image/x-emf", 0, QByteArray("\xD7\xCD\xC6\x9A", 4)},
        {"Kopirovatdiagramrozsirenymetasoubor1", "image/x-emf", "image/x-wmf", 40, QByteArray(" EMF")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        // Emptied first, so that data left by the previous case cannot satisfy the checks.
        QApplication::clipboard()->clear();
        menuItem(view, c.item)->trigger();
        const QMimeData* data = QApplication::clipboard()->mimeData();
        ASSERT_NE(data, nullptr);
        EXPECT_TRUE(data->hasFormat(QLatin1String(c.mime)));
        EXPECT_FALSE(data->hasFormat(QLatin1String(c.otherMime)));
        const QByteArray bytes = data->data(QLatin1String(c.mime));
        EXPECT_EQ(bytes.mid(c.signatureAt, 4), c.signature);
        ASSERT_TRUE(data->hasImage());
        EXPECT_EQ(qvariant_cast<QImage>(data->imageData()).size(), view.chartImage().size());
    }
}

TEST_F(ChartCommandsFixture, PrintPreviewPrintsTheChartOnOnePage)
{
    const QString pdf = dir.filePath(QStringLiteral("chart.pdf"));
    int previews = 0;
    ChartCommandDialogs dialogs;
    // Stands for the preview's print command: the chart goes to a PDF printer.
    dialogs.printPreview = [&](QWidget*, QPrinter& printer, const std::function<void(QPrinter*)>& paint) {
        ++previews;
        // Format and file name have to be set before painting starts on the printer.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        paint(&printer);
    };
    view.setDialogs(std::move(dialogs));
    menuItem(view, "Tiskdiagramu1")->trigger();
    EXPECT_EQ(previews, 1);
    EXPECT_EQ(keyboardSwitches, 1);

    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {pdf});
    // This also fails when the tool cannot be started.
    ASSERT_TRUE(info.waitForFinished(10000));
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QRegularExpression("Pages:\\s+1\\n")));
    // The chart is laid out at its size before it is drawn (this one was never shown):
    // the lessons under the bars and the value marks are all there.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(10000));
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    const QStringList words = printed.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
    // Whole words are compared, so the 3 of the lesson axis is not satisfied by the 33 above a
    // bar.
    for (const char* word : {"1", "3", "75", "25", "33"})
        EXPECT_TRUE(words.contains(QLatin1String(word))) << word << " in " << printed.toStdString();
}

} // namespace
