// A pair exported by the real export writer (and as a KVTML document) and
// imported into a new pair holds the same records.
#include "ImportFixture.h"

#include "records/ExportWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

namespace {

// One record as readable text, before it is encoded for the table. SetUp indexes supplements 0 to
// 4 without a check, so each record must list five, empty or not.
struct Source {
    QString l1, l2, a, b;
    QStringList supplements;
    int lesson, topic;
};

// The texts contain what a text format could confuse with its own syntax: quotes, semicolons, @, a
// tab, an ampersand and a character reference that must remain plain text. There is also
// right-to-left script and a character outside the 16-bit range. Lessons must stay within 1 to 3,
// because the KVTML test writes just those containers.
const QList<Source>& sourceRecords()
{
    static const QList<Source> records = {
        {QStringLiteral("Příliš žluťoučký kůň"),
         QStringLiteral("zu; \"gelb\""),
         QStringLiteral("poznámka & #x;"),
         QStringLiteral("Anm.@x"),
         {QStringLiteral("ž"), QStringLiteral("2"), QString(), QStringLiteral("n"), QString()},
         3,
         2},
        {QStringLiteral("съешь же ещё этих мягких"),
         QStringLiteral("eat; more"),
         QString(),
         QStringLiteral("\"quoted\""),
         {QString(), QString(), QString(), QString(), QString()},
         1,
         1},
        {QStringLiteral("שלום עולם"),
         QStringLiteral("hello @ world"),
         QStringLiteral("&#38; stays text"),
         QString(),
         {QString(), QString(), QStringLiteral("x"), QString(), QStringLiteral("y")},
         2,
         0},
        {QStringLiteral("日本語のテキスト 𝄞"),
         QStringLiteral("Japanese text"),
         QStringLiteral("かな"),
         QStringLiteral("tab\tinside"),
         {QString(), QString(), QString(), QString(), QString()},
         3,
         4},
    };
    return records;
}

// The fixture's pair is the origin and a second pair, dst, is the destination. Each test compares
// the two, so the expected records are read from the database and not written out again.
class ImportRoundTripTest : public ImportFixture {
protected:
    void SetUp() override
    {
        openPair(true, true);
        // Lesson and topic filters off: the export takes what the grid lists, and the records lie
        // in different lessons and topics.
        settings->setCless(0);
        settings->setTypeqq(0);
        int id = 0;
        for (const Source& s : sourceRecords()) {
            // IDs start at 1 and follow the list, so records() and sourceRecords() can be matched
            // by position.
            addRecord(++id, StrToUnicode(s.l1), StrToUnicode(s.l2), s.lesson, s.topic);
            setColumn(id, QStringLiteral("baseq"), StrToUnicode(s.a));
            setColumn(id, QStringLiteral("basew"), StrToUnicode(s.b));
            // An empty supplement is not written, so its column keeps whatever a new record has
            // there.
            for (int q = 0; q < 5; ++q)
                if (!s.supplements[q].isEmpty())
                    setColumn(id, QStringLiteral("q%1").arg(q + 1), StrToUnicode(s.supplements[q]));
        }
        target = addTargetPair(true, true);
    }

    // Writes the grid to a file in the temporary directory. The rebuild comes first because the
    // file takes its rows and column order from the model; without it a direction changed just
    // before would not reach the export. All columns are made visible so that none is left out.
    QString exported(const char* name)
    {
        grid->refreshsheet(0);
        ExportGrid g;
        g.model = grid->model();
        g.visible.fill(true);
        g.widths.fill(80);
        const QString file = dir.filePath(QLatin1String(name));
        // EXPECT and not ASSERT, since a gtest ASSERT can only be used in a function returning
        // void. The same holds for importInto().
        EXPECT_EQ(ExportWriter::write(file, g), ExportWriter::Result::Written);
        return file;
    }

    // The format is not passed to the source: it must recognise it from the file, and the expected
    // value only checks that. The direction is passed on, because it tells the suggested mapping
    // which language the file puts first.
    ImportSummary importInto(const QString& file, Direction direction, ImportFormat expected)
    {
        ImportSource source = ImportSource::fromFile(file);
        EXPECT_EQ(source.problem(), ImportProblem::None);
        EXPECT_EQ(source.settings().format, expected);
        PairImporter importer(db, target);
        return importer.run(source, ImportMapping::suggested(source, direction));
    }

    QList<ShownRecord> imported() { return recordsOf(QStringLiteral("dst"), true, true); }

    // Deletes the directory with the exported files when the fixture is destroyed.
    QTemporaryDir dir;
    ActivePair target;
};

TEST_F(ImportRoundTripTest, TextAndCodeExportsGiveTheRecordsBackInEitherDirection)
{
    struct Case {
        const char* file;
        ImportFormat format;
        Direction direction;
    } cases[] = {{"all.txt", ImportFormat::ExportText, Direction::LP},
                 {"all.txc", ImportFormat::ExportCode, Direction::LP},
                 {"reversed.txt", ImportFormat::ExportText, Direction::PL},
                 {"reversed.txc", ImportFormat::ExportCode, Direction::PL}};
    // Read once: the imports write to the other pair, so this list stays valid for all four cases.
    const QList<ShownRecord> original = records();
    ASSERT_EQ(original.size(), sourceRecords().size());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Empties the destination after the previous case. Records left there would either count
        // as duplicates, making added fall short of 4, or appear twice.
        db.ExecSQL(QStringLiteral("DELETE FROM dst"));
        db.Commit();
        // The export writes the grid's columns in the direction it shows.
        settings->setDirectionq(c.direction == Direction::PL ? 1 : 0);
        // The direction has to be set before this line, as exported() rebuilds the grid with it.
        // Export and import then agree on which language is in the first text column, and the
        // records come back with L1 and L2 on their own sides.
        const ImportSummary summary = importInto(exported(c.file), c.direction, c.format);
        EXPECT_EQ(summary.added, original.size());
        EXPECT_TRUE(summary.rejected.isEmpty());
        EXPECT_EQ(imported(), original);
    }
}

TEST_F(ImportRoundTripTest, KvtmlDocumentGivesTextsCommentsAndLessonsBack)
{
    // Two languages: text and comment of each, every lesson a container.
    QByteArray xml;
    // The document is written here by hand with Qt's XML writer, which escapes the markup
    // characters in the texts, so the ampersands and the character reference must come back as
    // literal text.
    QXmlStreamWriter w(&xml);
    w.writeStartDocument();
    w.writeStartElement(QStringLiteral("kvtml"));
    w.writeAttribute(QStringLiteral("version"), QStringLiteral("2.0"));
    w.writeStartElement(QStringLiteral("identifiers"));
    for (int i = 0; i < 2; ++i) {
        w.writeStartElement(QStringLiteral("identifier"));
        w.writeAttribute(QStringLiteral("id"), QString::number(i));
        w.writeTextElement(QStringLiteral("name"), i == 0 ? QStringLiteral("Mateřský") : QStringLiteral("Cizí"));
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("entries"));
    for (int e = 0; e < sourceRecords().size(); ++e) {
        const Source& s = sourceRecords()[e];
        w.writeStartElement(QStringLiteral("entry"));
        // The ID is the position in sourceRecords(), and the lesson containers refer to the entry
        // by it.
        w.writeAttribute(QStringLiteral("id"), QString::number(e));
        // First index the language, second 0 for the text and 1 for the comment. L1 is language 0,
        // matching the identifiers above.
        const QString texts[2][2] = {{s.l1, s.a}, {s.l2, s.b}};
        for (int i = 0; i < 2; ++i) {
            w.writeStartElement(QStringLiteral("translation"));
            w.writeAttribute(QStringLiteral("id"), QString::number(i));
            w.writeTextElement(QStringLiteral("text"), texts[i][0]);
            // An empty comment gets no element, so the import must read a missing one as an empty
            // text.
            if (!texts[i][1].isEmpty())
                w.writeTextElement(QStringLiteral("comment"), texts[i][1]);
            w.writeEndElement();
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("lessons"));
    // Containers are written in lesson order because a lesson's number comes from its position:
    // the first holds entry 1, the second entry 2, the third entries 0 and 3.
    for (int lesson = 1; lesson <= 3; ++lesson) {
        w.writeStartElement(QStringLiteral("container"));
        w.writeTextElement(QStringLiteral("name"), QStringLiteral("Lekce %1").arg(lesson));
        for (int e = 0; e < sourceRecords().size(); ++e)
            if (sourceRecords()[e].lesson == lesson) {
                w.writeEmptyElement(QStringLiteral("entry"));
                w.writeAttribute(QStringLiteral("id"), QString::number(e));
            }
        w.writeEndElement();
    }
    // Also closes the lessons and kvtml elements, which are still open here.
    w.writeEndDocument();
    QFile file(dir.filePath(QStringLiteral("pair.kvtml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(xml);
    // Flushes the buffered bytes; the import opens the file by name and has to find it complete.
    file.close();

    ImportSource source = ImportSource::fromFile(file.fileName());
    ASSERT_EQ(source.problem(), ImportProblem::None);
    // Each language gives a text column and a comment column, and the lessons come last. The
    // indices 1 and 3 used below for A and B are the two comment columns.
    EXPECT_EQ(source.columns(),
              QStringList({QStringLiteral("Mateřský"), QStringLiteral("Mateřský <comment>"), QStringLiteral("Cizí"),
                           QStringLiteral("Cizí <comment>"), QStringLiteral("<lessons>")}));
    ImportMapping mapping = ImportMapping::suggested(source, Direction::LP);
    mapping.column(ImportField::A) = 1;
    mapping.column(ImportField::B) = 3;
    mapping.defaultTopic = 3;
    const ImportSummary summary = PairImporter(db, target).run(source, mapping);
    EXPECT_EQ(summary.added, sourceRecords().size());

    // The origin's records, adjusted for what the document does not carry. The five supplements
    // become five empty strings and not an empty list, as the lists are compared by length too.
    QList<ShownRecord> expected = records();
    for (ShownRecord& r : expected) {
        r.topic = 3; // KVTML has no topics
        r.supplements = QStringList(5, QString());
    }
    EXPECT_EQ(imported(), expected);
}

} // namespace
