// Files of every kind the import reads, each with the records it must leave in
// the pair and the lines it must reject.
#include "ImportFixture.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {

using namespace FileBytes;

// One row of the parameterised test below: a file, the pair it goes into and what must come out.
// The cases name their fields with designated initializers, which must follow declaration order,
// so a new field belongs where the cases can still list it in sequence. Whatever a case omits
// takes the default here, and therefore only what is special about a case shows in its row.
struct FileCase {
    // Becomes the test's suffix, so it must be unique and consist of letters, digits and
    // underscores; gtest accepts nothing else in a parameter name.
    const char* name;
    QByteArray bytes;
    const char* fileName = "words.csv";
    bool l1Unicode = true;
    bool l2Unicode = true;
    // Records already in the pair before the import. They get the IDs 1, 2 and so on in list
    // order, and the count of added records is measured against them.
    QList<ShownRecord> before = {};
    DuplicatePolicy policy = DuplicatePolicy::Skip;
    // With anything but None here the test ends once the file is read, so the expectations that
    // follow are not looked at for such a case.
    ImportProblem problem = ImportProblem::None;
    // The complete content of the pair afterwards, in the order records() returns it, not only the
    // new records.
    QList<ShownRecord> after = {};
    int updated = 0;
    // Counts rejected lines as well as duplicates left alone: four bad lines give 4 in one case,
    // while two duplicates give 2 with an empty rejected list in another.
    int skipped = 0;
    QList<Rejection> rejected = {};
    // Given to rows the file assigns no lesson. The KVTML case sets 4 so that its entry outside
    // the lessons cannot be confused with lessons 1 to 3 of the document.
    int defaultLesson = 1;
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of FileCase.
// Printing only the name keeps the file bytes, tens of thousands in the long-line cases, out of
// the failure messages.
void PrintTo(const FileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Wraps a body into a complete KVTML 2 document.
QString kvtml(const QString& body)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<!DOCTYPE kvtml PUBLIC \"kvtml2.dtd\" \"kvtml2.dtd\">\n"
                          "<kvtml version=\"2.0\">\n") +
           body + QStringLiteral("</kvtml>\n");
}

// Lesson and topic default to 1, which is also what a row gets when the file has neither: the
// second row of the UTF-16 case leaves both fields empty and is expected as 1 and 1.
ShownRecord rec(const QString& l1, const QString& l2, int lesson = 1, int topic = 1)
{
    ShownRecord r;
    r.l1 = l1;
    r.l2 = l2;
    r.lesson = lesson;
    r.topic = topic;
    return r;
}

QList<FileCase> cases()
{
    // One length, two outcomes: on a Unicode side 10,000 characters are stored whole, on a code
    // page side the line is rejected as too long with the limit 255, and the short line after it
    // still goes in.
    const QString longRussian(10000, QChar(0x0436));
    const QString longLatin(10000, QLatin1Char('a'));
    // The record the three duplicate cases start from. Its L1 is the same as that of the first
    // line in the file below, its L2 is not.
    const QList<ShownRecord> dog = {rec(QStringLiteral("pes"), QStringLiteral("dog"))};
    // The first line repeats a record already in the pair, the third repeats one the same file has
    // just added. Skip leaves dog and cat and skips 2, UpdateL2 ends with hound and kitty and
    // updates 2, Add keeps all four records.
    const QByteArray duplicates = utf8(QStringLiteral("pes;hound\nkočka;cat\nkočka;kitty\n"));
    return {
        {.name = "csv_utf8_without_bom",
         .bytes = utf8(QStringLiteral("pes,dog\nkočka,cat\n")),
         .after = {rec(QStringLiteral("pes"), QStringLiteral("dog")),
                   rec(QStringLiteral("kočka"), QStringLiteral("cat"))}},
        {.name = "csv_utf8_bom_crlf_quotes_delimiters_and_a_line_break_inside_fields",
         .bytes = utf8(QStringLiteral("\"a, b\",\"say \"\"hi\"\"\"\r\n\"two\r\nlines\",x\r\nlast,one\r\n"), true),
         .after = {rec(QStringLiteral("a, b"), QStringLiteral("say \"hi\"")),
                   rec(QStringLiteral("two\r\nlines"), QStringLiteral("x")),
                   rec(QStringLiteral("last"), QStringLiteral("one"))}},
        {.name = "tsv_utf16le_with_a_header_row_naming_lesson_and_topic",
         .bytes = utf16(QStringLiteral("Topic\tL1\tL2\tLesson\r\n2\tдом\thouse\t3\r\n\tмир\tpeace\t\r\n"), false),
         .after = {rec(QStringLiteral("дом"), QStringLiteral("house"), 3, 2),
                   rec(QStringLiteral("мир"), QStringLiteral("peace"), 1, 1)}},
        {.name = "semicolons_utf16be_hebrew_and_japanese",
         .bytes = utf16(QStringLiteral("שלום;平和\nספר;本\n"), true),
         .after = {rec(QStringLiteral("שלום"), QStringLiteral("平和")),
                   rec(QStringLiteral("ספר"), QStringLiteral("本"))}},
        {.name = "code_page_when_the_bytes_are_no_utf8",
         .bytes = CodePage::fromUnicode(QStringLiteral("žluťoučký;kůň\nčaj;tea\n")),
         .l1Unicode = false,
         .l2Unicode = false,
         .after = {rec(QStringLiteral("žluťoučký"), QStringLiteral("kůň")),
                   rec(QStringLiteral("čaj"), QStringLiteral("tea"))}},
        {.name = "code_page_side_replaces_what_it_cannot_hold",
         .bytes = utf8(QStringLiteral("čaj;чай\n")),
         .l2Unicode = false,
         .after = {rec(QStringLiteral("čaj"), QStringLiteral("???"))}},
        {.name = "blank_lines_and_lines_of_empty_fields_are_no_records",
         .bytes = utf8(QStringLiteral("\n\na;b\n\n   \n;\nc;d\n\n")),
         .after = {rec(QStringLiteral("a"), QStringLiteral("b")), rec(QStringLiteral("c"), QStringLiteral("d"))}},
        {.name = "rejected_lines_by_number_and_reason",
         .bytes = utf8(QStringLiteral("\"a\";\"b\"\n;x\ny;  \n\"broken;z\n\"ok\";\"fine\"\n\"c\"d;e\n")),
         .after = {rec(QStringLiteral("a"), QStringLiteral("b")), rec(QStringLiteral("ok"), QStringLiteral("fine"))},
         .skipped = 4,
         .rejected = {{2, RejectReason::Empty, ImportField::L1},
                      {3, RejectReason::Empty, ImportField::L2},
                      {4, RejectReason::BrokenQuote},
                      {6, RejectReason::BrokenQuote}}},
        {.name = "lesson_and_topic_out_of_range",
         .bytes = utf8(QStringLiteral("L1;L2;Lesson;Topic\nx;y;abc;1\nz;w;10001;1\nv;u;5;9\nt;s;10000;0\n")),
         .after = {rec(QStringLiteral("t"), QStringLiteral("s"), 10000, 0)},
         .skipped = 3,
         .rejected = {{2, RejectReason::OutOfRange, ImportField::Lesson},
                      {3, RejectReason::OutOfRange, ImportField::Lesson},
                      {4, RejectReason::OutOfRange, ImportField::Topic}}},
        {.name = "line_of_10000_characters_on_a_unicode_side",
         .bytes = utf8(longRussian + QStringLiteral("\tdlouhé\n")),
         .after = {rec(longRussian, QStringLiteral("dlouhé"))}},
        {.name = "line_of_10000_characters_over_a_varchar_column",
         .bytes = utf8(longLatin + QStringLiteral(";long\nshort;ok\n")),
         .l1Unicode = false,
         .after = {rec(QStringLiteral("short"), QStringLiteral("ok"))},
         .skipped = 1,
         .rejected = {{1, RejectReason::TooLong, ImportField::L1, 255}}},
        {.name = "empty_file", .bytes = QByteArray(), .problem = ImportProblem::NoRecords},
        {.name = "byte_order_mark_and_blank_lines_only",
         .bytes = utf8(QStringLiteral("\r\n \r\n"), true),
         .problem = ImportProblem::NoRecords},
        {.name = "binary_file",
         .bytes = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x10", 20),
         .fileName = "words.txt",
         .problem = ImportProblem::NotText},
        {.name = "broken_utf16", .bytes = QByteArray("\xFF\xFE\x41\x00\x42", 5), .problem = ImportProblem::NotText},
        {.name = "kvtml_with_lessons_nested_and_an_entry_in_none",
         .bytes = utf8(kvtml(QStringLiteral(
             "<identifiers><identifier id=\"0\"><name>Čeština</name></identifier>"
             "<identifier id=\"1\"><name>日本語</name></identifier></identifiers>\n"
             "<entries>\n<entry id=\"7\"><translation id=\"0\"><text>voda</text><comment>tekutina</comment>"
             "</translation><translation id=\"1\"><text>水</text></translation></entry>\n"
             "<entry id=\"8\"><translation id=\"1\"><text>火</text></translation>"
             "<translation id=\"0\"><text>oheň</text></translation></entry>\n"
             "<entry id=\"9\"><translation id=\"0\"><text>strom</text></translation>"
             "<translation id=\"1\"><text>木</text></translation></entry>\n"
             "<entry id=\"10\"><translation id=\"0\"><text>bez překladu</text></translation></entry>\n"
             "</entries>\n<lessons><container><name>Lekce 1</name><entry id=\"9\"/>"
             "<container><name>Vnořená</name><entry id=\"7\"/></container></container>"
             "<container><name>Lekce 3</name><entry id=\"7\"/></container></lessons>\n"))),
         .fileName = "slova.kvtml",
         .after = {rec(QStringLiteral("voda"), QStringLiteral("水"), 2),
                   rec(QStringLiteral("oheň"), QStringLiteral("火"), 4),
                   rec(QStringLiteral("strom"), QStringLiteral("木"), 1)},
         .skipped = 1,
         .rejected = {{9, RejectReason::Empty, ImportField::L2}},
         .defaultLesson = 4},
        {.name = "kvtml_cut_off",
         .bytes = utf8(kvtml(QStringLiteral("<entries><entry id=\"1\"><translation id=\"0\">")).left(160)),
         .fileName = "cut.kvtml",
         .problem = ImportProblem::BadKvtml},
        {.name = "xml_that_is_no_kvtml",
         .bytes = utf8(QStringLiteral("<?xml version=\"1.0\"?>\n<html><body/></html>\n")),
         .fileName = "page.xml",
         .problem = ImportProblem::BadKvtml},
        {.name = "duplicates_skipped",
         .bytes = duplicates,
         .before = dog,
         .policy = DuplicatePolicy::Skip,
         .after = {rec(QStringLiteral("pes"), QStringLiteral("dog")),
                   rec(QStringLiteral("kočka"), QStringLiteral("cat"))},
         .skipped = 2},
        {.name = "duplicates_update_l2_also_of_a_record_the_same_file_added",
         .bytes = duplicates,
         .before = dog,
         .policy = DuplicatePolicy::UpdateL2,
         .after = {rec(QStringLiteral("pes"), QStringLiteral("hound")),
                   rec(QStringLiteral("kočka"), QStringLiteral("kitty"))},
         .updated = 2},
        {.name = "duplicates_added_anyway",
         .bytes = duplicates,
         .before = dog,
         .policy = DuplicatePolicy::Add,
         .after = {rec(QStringLiteral("pes"), QStringLiteral("dog")),
                   rec(QStringLiteral("pes"), QStringLiteral("hound")),
                   rec(QStringLiteral("kočka"), QStringLiteral("cat")),
                   rec(QStringLiteral("kočka"), QStringLiteral("kitty"))}},
    };
}

// Opens no pair in advance, because which sides are Unicode differs from case to case.
class ImportFileTest : public ImportFixture, public ::testing::WithParamInterface<FileCase> {};

TEST_P(ImportFileTest, LeavesTheExpectedRecords)
{
    const FileCase& c = GetParam();
    openPair(c.l1Unicode, c.l2Unicode);
    // The earlier records are written in the form each side stores, so the importer has to match
    // L1 against stored text as it would in a real pair.
    for (int i = 0; i < c.before.size(); ++i)
        addRecord(i + 1, EncodeForSide(c.before[i].l1, c.l1Unicode), EncodeForSide(c.before[i].l2, c.l2Unicode),
                  c.before[i].lesson, c.before[i].topic);
    // Read back rather than taken from the case, so the count of added records below starts from
    // what the table really holds.
    const QList<ShownRecord> before = records();

    ImportSource source(c.bytes, QLatin1String(c.fileName));
    // ASSERT leaves the test here on a mismatch, so an unreadable source never reaches the
    // importer.
    ASSERT_EQ(source.problem(), c.problem) << "line " << source.problemLine();
    if (c.problem != ImportProblem::None)
        return;
    // The mapping is the one suggested from the source, so the cases with a header row also check
    // that columns are found by their headings: one of them has Topic first and Lesson last.
    ImportMapping mapping = ImportMapping::suggested(source, Direction::LP);
    mapping.duplicates = c.policy;
    mapping.defaultLesson = c.defaultLesson;
    PairImporter importer(db, pair);
    const ImportSummary summary = importer.run(source, mapping);

    EXPECT_EQ(records(), c.after);
    // Updates replace a text without adding a row, so the difference in size holds for each
    // policy. The duplicate cases give 2 - 1 = 1 for Skip and UpdateL2, and 4 - 1 = 3 for Add.
    EXPECT_EQ(summary.added, c.after.size() - before.size());
    EXPECT_EQ(summary.updated, c.updated);
    EXPECT_EQ(summary.skipped, c.skipped);
    EXPECT_EQ(summary.rejected, c.rejected);
    EXPECT_FALSE(summary.cancelled);
}

// Without this function gtest would number the tests; with it a failing file is named in the
// output and can be picked with a filter.
INSTANTIATE_TEST_SUITE_P(Files, ImportFileTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<FileCase>& param) { return std::string(param.param.name); });

} // namespace
