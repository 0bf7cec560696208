// The import dialog shows the rows as the pair will store them, follows the
// learner's choices, runs and cancels the import, and takes every text it
// shows from its slots.
#include "ImportFixture.h"

#include "localisation/ImportSlots.h"
#include "localisation/ProgramLanguage.h"
#include "records/ImportDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <memory>

namespace {

class ImportDialogTest : public ImportFixture {
protected:
    void open(const QByteArray& bytes, bool l2Unicode = true)
    {
        openPair(true, l2Unicode);
        addRecord(1, "pes", "dog");
        dialog = std::make_unique<TImport>(db, pair, Direction::LP);
        dialog->inform = [this](const QString& m) { told << m; };
        dialog->reportError = [this](const QString& m) { errors << m; };
        dialog->setSource(ImportSource(bytes, QStringLiteral("slova.csv")));
        dialog->show();
    }
    template <typename W> W* child(const char* name) { return dialog->findChild<W*>(QLatin1String(name)); }
    QTableWidget* preview() { return child<QTableWidget>("Preview"); }
    QString cell(int row, int column) { return preview()->item(row, column)->text(); }
    QStringList lines()
    {
        QStringList shown;
        for (int r = 0; r < preview()->rowCount(); ++r)
            shown << preview()->verticalHeaderItem(r)->text();
        return shown;
    }
    void choose(const char* combo, int index) { child<QComboBox>(combo)->setCurrentIndex(index); }
    void clickImport() { QTest::mouseClick(child<QPushButton>("ButtonImport"), Qt::LeftButton); }

    std::unique_ptr<TImport> dialog;
    QStringList told;
    QStringList errors;
};

TEST_F(ImportDialogTest, PreviewShowsTheRowsAsStoredAndImportsWithTheChosenColumns)
{
    open(QStringLiteral("kočka;cat;2\n;orphan;1\npes;hound;3\nčaj;чай;9\n").toUtf8(), false);
    EXPECT_TRUE(dialog->isModal());
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(child<QComboBox>("DelimiterBox")->currentText(), QStringLiteral(";"));
    ASSERT_EQ(preview()->rowCount(), 4);
    EXPECT_EQ(lines(), QStringList({"1", "2", "3", "4"}));
    // The L2 side stores in the code page: the preview shows what it keeps.
    EXPECT_EQ(cell(3, 1), QStringLiteral("???"));
    EXPECT_EQ(cell(1, ImportFieldCount), QStringLiteral("L1 je prázdné"));
    EXPECT_EQ(cell(2, ImportFieldCount), QStringLiteral("přeskočit"));
    EXPECT_EQ(cell(0, ImportFieldCount - 2), QStringLiteral("1"));

    // The third column becomes the lesson; rows without one take the chosen lesson and topic.
    choose("MapLesson", 3);
    child<QComboBox>("TopicBox")->setCurrentIndex(3);
    choose("DuplicateBox", 1);
    EXPECT_EQ(dialog->mapping().column(ImportField::Lesson), 2);
    EXPECT_EQ(cell(0, ImportFieldCount - 2), QStringLiteral("2"));
    EXPECT_EQ(cell(0, ImportFieldCount - 1), QStringLiteral("Gramatika"));
    EXPECT_EQ(cell(2, ImportFieldCount), QStringLiteral("aktualizovat L2"));

    QSignalSpy imported(dialog.get(), &TImport::imported);
    clickImport();
    EXPECT_EQ(imported.count(), 1);
    ASSERT_EQ(told.size(), 1);
    EXPECT_EQ(told[0], QStringLiteral("Přidáno: 2, aktualizováno: 1, přeskočeno: 1.\nŘádek 2: L1 je prázdné"));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());
    ShownRecord dog{QStringLiteral("pes"), QStringLiteral("hound")};
    ShownRecord cat{QStringLiteral("kočka"), QStringLiteral("cat"), 2, 3};
    ShownRecord tea{QStringLiteral("čaj"), QStringLiteral("???"), 9, 3};
    EXPECT_EQ(records(), (QList<ShownRecord>{dog, cat, tea}));
}

TEST_F(ImportDialogTest, ReadingOptionsAreChangeable)
{
    open("L1,L2\n\"a;b\",c\nd,e\n");
    EXPECT_EQ(child<QComboBox>("DelimiterBox")->currentText(), QStringLiteral(","));
    EXPECT_TRUE(child<QCheckBox>("CheckHeader")->isChecked());
    EXPECT_EQ(lines(), QStringList({"2", "3"}));
    EXPECT_EQ(cell(0, 0), QStringLiteral("a;b"));

    child<QCheckBox>("CheckHeader")->setChecked(false);
    EXPECT_EQ(lines(), QStringList({"1", "2", "3"}));
    // Split at semicolons, the quoted field is followed by a comma: a broken quote.
    child<QComboBox>("DelimiterBox")->setCurrentText(QStringLiteral(";"));
    EXPECT_EQ(cell(1, ImportFieldCount), QStringLiteral("neuzavřené uvozovky"));
    child<QCheckBox>("CheckQuotes")->setChecked(false);
    EXPECT_EQ(cell(1, 0), QStringLiteral("\"a"));
    EXPECT_EQ(cell(1, 1), QStringLiteral("b\",c"));

    // A format the file is not in says so and offers no import.
    choose("FormatBox", 3);
    EXPECT_FALSE(child<QPushButton>("ButtonImport")->isEnabled());
    EXPECT_TRUE(child<QLabel>("StatusLabel")->isVisibleTo(dialog.get()));
    EXPECT_EQ(child<QLabel>("StatusLabel")->text(), QStringLiteral("Soubor není platný dokument KVTML 2 (řádek 1)."));
    EXPECT_FALSE(child<QComboBox>("EncodingBox")->isEnabled());
}

TEST_F(ImportDialogTest, CancelDuringTheImportRollsBackAndKeepsTheDialog)
{
    QByteArray many;
    for (int i = 0; i < 3000; ++i)
        many += "slovo " + QByteArray::number(i) + ";word\n";
    open(many);
    QSignalSpy imported(dialog.get(), &TImport::imported);
    // Pressed while the first rows go in: the progress report lets the click through.
    QTimer::singleShot(0, dialog.get(), [this] {
        EXPECT_TRUE(dialog->running());
        EXPECT_TRUE(child<QProgressBar>("ProgressBar1")->isVisibleTo(dialog.get()));
        EXPECT_FALSE(child<QPushButton>("ButtonImport")->isEnabled());
        QTest::mouseClick(child<QPushButton>("ButtonCancel"), Qt::LeftButton);
    });
    clickImport();
    EXPECT_EQ(told, QStringList{QStringLiteral("Import byl zrušen, jazykový pár zůstal beze změny.")});
    EXPECT_EQ(imported.count(), 0);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_FALSE(dialog->running());
    EXPECT_EQ(records().size(), 1);
}

TEST_F(ImportDialogTest, AStorageFailureIsReportedAndChangesNothing)
{
    open("kočka;cat\nmyš;mouse\n");
    db.ExecSQL(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON tst BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    db.Commit();
    clickImport();
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Import se nezdařil, jazykový pár zůstal beze změny.\r\n")))
        << errors[0].toStdString();
    EXPECT_TRUE(told.isEmpty());
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(child<QPushButton>("ButtonImport")->isEnabled());
    EXPECT_EQ(records().size(), 1);
}

// Each slot's row becomes a marker; a shown text without one is reached by no slot.
TEST_F(ImportDialogTest, EveryTextItShowsComesFromItsSlots)
{
    open("a;b\n;c\n");
    const WindowSlotList list = importSlotList();
    QStringList rows;
    for (int i = 0; i < list.entries.size(); ++i)
        rows << QStringLiteral("[[%1]]").arg(i);
    applySlotTexts(dialog.get(), assignSlots(list, rows));
    dialog->textsApplied();

    static const QRegularExpression letter(QStringLiteral("\\p{L}"));
    QStringList unreached;
    auto check = [&](const QObject* o, const QString& text) {
        if (text.trimmed().isEmpty() || text.contains(QLatin1String("[[")) || !text.contains(letter))
            return;
        for (const QObject* p = o; p; p = p->parent())
            if (p->property("tesmoliComputedText").toBool())
                return;
        unreached << o->objectName() + QStringLiteral(": ") + text;
    };
    check(dialog.get(), dialog->windowTitle());
    for (QObject* o : dialog->findChildren<QObject*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            check(b, b->text());
        else if (auto* l = qobject_cast<QLabel*>(o))
            check(l, l->text());
        else if (auto* c = qobject_cast<QComboBox*>(o))
            for (int i = 0; i < c->count(); ++i)
                check(c, c->itemText(i));
        else if (auto* t = qobject_cast<QTableWidget*>(o))
            // The texts of the file and the headings that name the pair's languages and the
            // grid's codes are no slots; the lesson and topic headings and the notes are.
            for (int col = ImportTextFieldCount; col < t->columnCount(); ++col) {
                check(t, t->horizontalHeaderItem(col)->text());
                for (int r = 0; r < t->rowCount(); ++r)
                    check(t, t->item(r, col)->text());
            }
    }
    EXPECT_TRUE(unreached.isEmpty()) << unreached.join('\n').toStdString();
    // The rejection note of the second row is made of slot texts too.
    EXPECT_TRUE(cell(1, ImportFieldCount).startsWith(QLatin1String("[["))) << cell(1, ImportFieldCount).toStdString();
}

} // namespace
