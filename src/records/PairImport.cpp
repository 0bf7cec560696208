/*
 * Turns the rows of an import source into records of one pair's table and previews them by the
 * same checks. A mapping names the source column of each field; prepare() encodes and checks a row
 * by it, and both preview() and run() build on the result. The constructor reads the column limits
 * and the L1 texts in the table. run() reads those texts afresh, writes in one transaction and
 * hands its updated map to the importer after the commit, so a later preview knows the new
 * records.
 */
#include "PairImport.h"

#include "OverviewModel.h"
#include "OverviewQuery.h"
#include "storage/CharRef.h"
#include "storage/Identifier.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"
#include "storage/SLField.h"
#include "storage/SLStatement.h"

namespace {

// Rows between two progress reports (and chances to cancel).
constexpr int kRowsPerProgress = 256;

// The columns the record editor fills, and the supplements a file may give.
const char kInsertColumns[] = " (ID, L1, L2, Lesson, Typeq, baseq, basew, q1, q2, q3, q4, q5) "
                              "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)";

// A whole number in [low, high]; empty text takes the fallback.
std::optional<int> numberIn(const QString& text, int fallback, int low, int high)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return fallback;
    // toInt() takes the whole text or fails, so "3a" is no number. With a range of 0 to 4, "5" and
    // "x" both give nullopt, which prepare() reports as OutOfRange.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n < low || n > high)
        return std::nullopt;
    return n;
}

} // namespace

ImportMapping ImportMapping::suggested(const ImportSource& source, Direction direction)
{
    ImportMapping m;
    const int count = source.columnCount();
    switch (source.settings().format) {
    case ImportFormat::ExportText:
    case ImportFormat::ExportCode: {
        // In the PL direction the grid shows L2 in its first column, so the export's columns are
        // crossed to bring each text back to its own side.
        const bool swapped = direction == Direction::PL;
        m.column(ImportField::L1) = swapped ? ColSecond : ColFirst;
        m.column(ImportField::L2) = swapped ? ColFirst : ColSecond;
        const OverviewColumn supplements[] = {ColA, ColA1, ColA2, ColA3, ColB, ColB1, ColB2};
        // Counts on A, A1, A2, A3, B, B1, B2 being neighbours in ImportField, in the order of this
        // array; a field put between them would shift the mapping.
        for (int i = 0; i < 7; ++i)
            m.columns[size_t(ImportFields::index(ImportField::A) + i)] = supplements[i];
        m.column(ImportField::Lesson) = ColLesson;
        m.column(ImportField::Topic) = ColTopic;
        return m;
    }
    case ImportFormat::Kvtml:
        // Text and comment of each language, then the lessons.
        if (count >= 3)
            m.column(ImportField::L1) = 0;
        // Two languages make five columns: text 0, comment 1, text 2, comment 3, lessons 4. With
        // one language there are three and column 2 is the lessons, so L2 needs at least five.
        if (count >= 5)
            m.column(ImportField::L2) = 2;
        if (count >= 1)
            m.column(ImportField::Lesson) = count - 1;
        return m;
    case ImportFormat::Delimited:
        // When two headings name the same field, the first column keeps it.
        if (source.settings().delimited.header)
            for (int c = 0; c < count; ++c)
                if (const auto f = ImportFields::forHeading(source.columns()[c]); f && m.column(*f) < 0)
                    m.column(*f) = c;
        // Positions are used only if no heading named either language; a file with just an L1
        // heading leaves L2 at -1 for the user to set.
        if (m.column(ImportField::L1) < 0 && m.column(ImportField::L2) < 0) {
            m.column(ImportField::L1) = count >= 1 ? 0 : -1;
            m.column(ImportField::L2) = count >= 2 ? 1 : -1;
        }
        return m;
    }
    return m;
}

PairImporter::PairImporter(TSLDatabase& db, const ActivePair& pair)
    : db_(db), table_(pair.table), l1Unicode_(pair.l1Unicode), l2Unicode_(pair.l2Unicode), readOnly_(pair.readOnly)
{
    QStringList columns;
    for (int i = 0; i < ImportTextFieldCount; ++i)
        columns << ImportFields::column(ImportFields::at(i));
    TSLDataSet ds(&db_);
    // WHERE 0 returns no rows: the query only describes the columns, selected in ImportField order
    // so that result column i belongs to text field i.
    ds.setSQL(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
              SLIdentifier::quoted(table_) + QStringLiteral(" WHERE 0"));
    ds.Open();
    for (int i = 0; i < ImportTextFieldCount && i < ds.FieldCount(); ++i) {
        const QString declared = ds.FieldDefs()[size_t(i)].declaredType;
        // Only a varchar has a size; longtext holds any text.
        limits_[size_t(i)] = declared.trimmed().startsWith(QLatin1String("varchar"), Qt::CaseInsensitive)
                                 ? SLFieldDefForType(declared, 0).size
                                 : 0;
    }
    ds.Close();
    firstTexts_ = storedFirstTexts();
}

bool PairImporter::unicodeOf(ImportField f) const
{
    return ImportFields::onFirstSide(f) ? l1Unicode_ : l2Unicode_;
}

// Goes through the stored bytes, not the source text, so that an imported text and one read from
// the table pass the same decoding and can be compared as equal.
QString PairImporter::shown(const QByteArray& stored, ImportField f) const
{
    return OverviewQuery::displayText(stored.constData(), int(stored.size()), unicodeOf(f));
}

QHash<QString, int> PairImporter::storedFirstTexts() const
{
    QHash<QString, int> texts;
    TSLDataSet ds(&db_);
    ds.setSQL(QStringLiteral("SELECT Id, L1 FROM ") + SLIdentifier::quoted(table_) + QStringLiteral(" ORDER BY Id"));
    ds.Open();
    texts.reserve(ds.RecordCount());
    for (int r = 0; r < ds.RecordCount(); ++r) {
        int idLength = 0, length = 0;
        const char* id = ds.data(r, 0, &idLength);
        const char* l1 = ds.data(r, 1, &length);
        const QString text = OverviewQuery::displayText(l1, length, l1Unicode_);
        // Rows arrive in Id order, so the first one seen has the lowest Id. If records 3 and 8
        // share an L1 text, the map holds 3, and that is the one UpdateL2 changes.
        if (!texts.contains(text))
            texts.insert(text, QByteArray(id, idLength).toInt());
    }
    return texts;
}

// Encodes and checks one row without touching the table. Texts and numbers are filled in even for
// a rejected row, because preview() shows those too.
PairImporter::Prepared PairImporter::prepare(const SourceRow& row, const ImportMapping& mapping) const
{
    Prepared p;
    // The first reason stays, so the order of the checks decides what is reported: broken quote,
    // empty L1 or L2, too long, lesson, topic.
    auto reject = [&p, &row](RejectReason reason, ImportField field, int limit = 0) {
        if (!p.rejection)
            p.rejection = Rejection{row.line, reason, field, limit};
    };
    if (row.brokenQuote)
        reject(RejectReason::BrokenQuote, ImportField::L1);
    auto fieldText = [&row, &mapping](ImportField f) {
        // An unmapped field or a row with too few columns reads as empty text: a rejection for L1
        // and L2, the default for lesson and topic.
        const int c = mapping.column(f);
        return c >= 0 && c < row.fields.size() ? row.fields[c] : QString();
    };
    for (int i = 0; i < ImportTextFieldCount; ++i) {
        const ImportField f = ImportFields::at(i);
        const QString text = fieldText(f);
        // Remembers whether the file gave any text, blanks included, so that run() can tell a
        // missing supplement from a given one.
        p.given[size_t(i)] = !text.isEmpty();
        p.stored[size_t(i)] = EncodeForSide(text, unicodeOf(f));
    }
    // Trimming serves the test only: a text of blanks is rejected, but a leading blank before a
    // word is stored as it came.
    for (ImportField f : {ImportField::L1, ImportField::L2})
        if (fieldText(f).trimmed().isEmpty())
            reject(RejectReason::Empty, f);
    // The size compared is that of the encoded bytes, not the number of characters.
    for (int i = 0; i < ImportTextFieldCount; ++i)
        if (limits_[size_t(i)] > 0 && p.stored[size_t(i)].size() > limits_[size_t(i)])
            reject(RejectReason::TooLong, ImportFields::at(i), limits_[size_t(i)]);
    const auto lesson = numberIn(fieldText(ImportField::Lesson), mapping.defaultLesson, 0, kMaxLesson);
    const auto topic = numberIn(fieldText(ImportField::Topic), mapping.defaultTopic, 0, kMaxTopic);
    if (!lesson)
        reject(RejectReason::OutOfRange, ImportField::Lesson);
    if (!topic)
        reject(RejectReason::OutOfRange, ImportField::Topic);
    // A rejected number becomes 0 for the preview; run() does not store such a row.
    p.lesson = lesson.value_or(0);
    p.topic = topic.value_or(0);
    return p;
}

ImportPreviewRow PairImporter::preview(const SourceRow& row, const ImportMapping& mapping) const
{
    const Prepared p = prepare(row, mapping);
    ImportPreviewRow shownRow;
    shownRow.line = row.line;
    for (int i = 0; i < ImportTextFieldCount; ++i)
        shownRow.texts[size_t(i)] = shown(p.stored[size_t(i)], ImportFields::at(i));
    shownRow.lesson = p.lesson;
    shownRow.topic = p.topic;
    shownRow.rejection = p.rejection;
    // Compares with the pair's table only. A text new to the pair but twice in the file is not
    // marked here, while run() takes its second row as a duplicate.
    shownRow.duplicate = !p.rejection && firstTexts_.contains(shownRow.texts[0]);
    return shownRow;
}

ImportSummary PairImporter::run(ImportSource& source, const ImportMapping& mapping, const Progress& progress)
{
    ImportSummary summary;
    if (readOnly_) {
        summary.refused = true;
        return summary;
    }
    const QString table = SLIdentifier::quoted(table_);
    // The map grows with the inserts, so it is a local one: after a cancel or an exception
    // firstTexts_ is still what it was before the run.
    QHash<QString, int> firstTexts = storedFirstTexts();

    // Whatever is pending belongs to the commands before; the import is a transaction of its own.
    if (db_.InTransaction())
        db_.Commit();
    db_.StartTransaction();
    try {
        int nextId = 1;
        {
            TSLDataSet ds(&db_);
            // On an empty table max() gives one row holding NULL, which becomes 0 and so a first
            // Id of 1. With a highest Id of 41 the first new record gets 42.
            ds.setSQL(QStringLiteral("SELECT max(Id) as Mxl FROM ") + table);
            ds.Open();
            if (!ds.Eof())
                nextId = int(ds.FieldByName(QStringLiteral("Mxl")).AsIntegerOr(0)) + 1;
        }
        TSLStatement insert(db_, QStringLiteral("INSERT INTO ") + table + QLatin1String(kInsertColumns));
        TSLStatement updateL2(db_, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET L2=? WHERE ID=?"));
        // The supplements q1..q5 stay NULL unless the file gives them, as in a record typed in.
        auto supplement = [](const Prepared& p, ImportField f) {
            const size_t i = size_t(ImportFields::index(f));
            return p.given[i] ? SLValue(p.stored[i]) : SLValue();
        };

        // Starts at the first row, wherever earlier reading of the source stopped.
        source.rewind();
        SourceRow row;
        int rows = 0;
        while (source.next(row)) {
            const Prepared p = prepare(row, mapping);
            if (p.rejection) {
                summary.rejected << *p.rejection;
                ++summary.skipped;
            } else {
                const QString key = shown(p.stored[0], ImportField::L1);
                const auto known = firstTexts.constFind(key);
                if (known != firstTexts.cend() && mapping.duplicates == DuplicatePolicy::Skip) {
                    ++summary.skipped;
                } else if (known != firstTexts.cend() && mapping.duplicates == DuplicatePolicy::UpdateL2) {
                    // Only L2 of the record with the lowest Id changes; the row's lesson, topic
                    // and supplements are not used.
                    updateL2.exec({p.stored[1], *known});
                    ++summary.updated;
                } else {
                    // The values follow the order of kInsertColumns. Indexes 2 and 6 are the
                    // fields A and B, which are bound even when empty, unlike the supplements.
                    insert.exec({nextId, p.stored[0], p.stored[1], p.lesson, p.topic, p.stored[2], p.stored[6],
                                 supplement(p, ImportField::A1), supplement(p, ImportField::A2),
                                 supplement(p, ImportField::A3), supplement(p, ImportField::B1),
                                 supplement(p, ImportField::B2)});
                    // A new text is noted so that a repeat further down the file counts as a
                    // duplicate. Under Add a known text keeps its earlier entry, which has the
                    // lower Id.
                    if (known == firstTexts.cend())
                        firstTexts.insert(key, nextId);
                    ++nextId;
                    ++summary.added;
                }
            }
            // Skipped and rejected rows count as well, so progress is reported after rows 256, 512
            // and so on, whatever became of them.
            if (++rows % kRowsPerProgress == 0 && progress && !progress(source.progress())) {
                db_.Rollback();
                // The counts so far belong to rows just rolled back, so a fresh summary is
                // returned.
                ImportSummary cancelled;
                cancelled.cancelled = true;
                return cancelled;
            }
        }
        db_.Commit();
    } catch (...) {
        // The exception may come when no transaction is open any more, hence the test before
        // rolling back.
        if (db_.InTransaction())
            db_.Rollback();
        throw;
    }
    // The answer is ignored here: the commit is done and can no longer be cancelled.
    if (progress)
        progress(1.0);
    firstTexts_ = std::move(firstTexts);
    return summary;
}
