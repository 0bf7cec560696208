/*
 * Keeps a file's bytes, works out how to read them and hands out the records one at a time.
 * detect() guesses the settings and passes them to setSettings(), whose apply() prepares the
 * reader or the KVTML table, the column names and the problem. Later settings take the same way
 * without opening the file again. next(), rewind() and firstRows() share one reading position.
 */
#include "ImportSource.h"

#include "ImportField.h"
#include "OverviewModel.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"

#include <QFile>
#include <QFileInfo>

namespace {

// Whole numbers only: " 12 " is one, "1.5" and an empty text are not.
bool isNumber(const QString& text)
{
    bool ok = false;
    text.trimmed().toLongLong(&ok);
    return ok;
}

// Column names rather than data: fields that name record fields, or a column of
// numbers under a heading that is none.
bool looksLikeHeader(const std::vector<SourceRow>& rows)
{
    if (rows.empty() || rows.front().brokenQuote)
        return false;
    const QStringList& first = rows.front().fields;
    // The grid's one-letter codes (A, B1, ...) are too common in data to tell a header by.
    int named = 0;
    // "Lesson;Topic" counts two and is a header, as is "baseq;q1", while "A;B" counts none because
    // both are just grid codes.
    for (const QString& f : first) {
        const auto field = ImportFields::forHeading(f);
        named += field && (!ImportFields::isText(*field) || *field == ImportField::L1 || *field == ImportField::L2 ||
                           f.trimmed().compare(ImportFields::code(*field), Qt::CaseInsensitive) != 0);
    }
    if (named >= 2)
        return true;
    if (rows.size() < 2)
        return false;
    // A heading such as "No" above 1, 2, 3 is enough. A record too short to have the column speaks
    // against it.
    for (qsizetype c = 0; c < first.size(); ++c) {
        if (first[c].trimmed().isEmpty() || isNumber(first[c]))
            continue;
        bool numbers = true;
        for (size_t r = 1; r < rows.size() && numbers; ++r)
            numbers = c < rows[r].fields.size() && isNumber(rows[r].fields[c]);
        if (numbers)
            return true;
    }
    return false;
}

// The export writes every row with all the grid's columns.
bool isExportOfTheGrid(const QString& text, QChar delimiter)
{
    // Up to 20 records are tested. The header option is off, so the first record needs its numeric
    // id like the others.
    const std::vector<SourceRow> rows = sampleRows(leadingSample(text), {delimiter, true, false}, 20);
    if (rows.empty())
        return false;
    for (const SourceRow& r : rows)
        if (r.brokenQuote || r.fields.size() != OverviewColumnCount || !isNumber(r.fields[ColId]))
            return false;
    return true;
}

// The format alone decides the layout: "@" for the code export, ";" for the text export, both
// quoted and without a header.
DelimitedOptions exportOptions(ImportFormat format)
{
    return {format == ImportFormat::ExportCode ? QLatin1Char('@') : QLatin1Char(';'), true, false};
}

} // namespace

ImportSource::ImportSource(QByteArray bytes, QString fileName)
    : bytes_(std::move(bytes)), fileName_(std::move(fileName))
{
    detect();
}

// A read error does not throw. The result carries unreadable_, which makes apply() report the same
// problem again whatever settings follow.
ImportSource ImportSource::fromFile(const QString& path)
{
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        QByteArray bytes = file.readAll();
        if (file.error() == QFileDevice::NoError)
            return ImportSource(std::move(bytes), path);
    }
    ImportSource unreadable;
    unreadable.fileName_ = path;
    unreadable.unreadable_ = true;
    unreadable.problem_ = ImportProblem::Unreadable;
    return unreadable;
}

ImportSource::ImportSource(ImportSource&&) noexcept = default;
ImportSource& ImportSource::operator=(ImportSource&&) noexcept = default;
ImportSource::~ImportSource() = default;

// KVTML is recognised by ending or content before anything is decoded. The ending ".txt" or ".txc"
// is not enough for an export: the text must also be UTF-16LE with the grid's columns, else it is
// read as any delimited file.
void ImportSource::detect()
{
    const QString ending = QFileInfo(fileName_).suffix().toLower();
    ImportSettings s;
    if (ending == QLatin1String("kvtml") || looksLikeXml(bytes_)) {
        s.format = ImportFormat::Kvtml;
    } else if (!bytes_.isEmpty()) {
        s.encoding = ImportText::detect(bytes_);
        // decodeText() takes the encoding from settings_, so the guess has to be stored before the
        // call.
        settings_ = s;
        if (decodeText()) {
            const bool txt = ending == QLatin1String("txt"), txc = ending == QLatin1String("txc");
            const ImportFormat own = txc ? ImportFormat::ExportCode : ImportFormat::ExportText;
            if ((txt || txc) && s.encoding == TextEncoding::Utf16LE &&
                isExportOfTheGrid(text_, exportOptions(own).delimiter)) {
                s.format = own;
                s.delimited = exportOptions(own);
            } else {
                s.delimited = detectDelimited(text_);
                // The delimiter has to be known first, as the sample is cut into fields with it.
                s.delimited.header = looksLikeHeader(sampleRows(leadingSample(text_), s.delimited, 50));
            }
        }
    }
    detected_ = s;
    setSettings(s);
}

// For the two export formats the given delimiter, quoting and header are replaced, so settings()
// can differ from what the caller passed.
void ImportSource::setSettings(const ImportSettings& settings)
{
    settings_ = settings;
    if (settings_.format == ImportFormat::ExportText || settings_.format == ImportFormat::ExportCode)
        settings_.delimited = exportOptions(settings_.format);
    apply();
}

// A text already decoded in the same encoding is kept, so changing only the delimiter costs no new
// decoding. The reader was made from text_ and is dropped before text_ is overwritten.
bool ImportSource::decodeText()
{
    if (textDecoded_ && textEncoding_ == settings_.encoding)
        return true;
    reader_.reset();
    textDecoded_ = ImportText::decode(bytes_, settings_.encoding, &text_);
    textEncoding_ = settings_.encoding;
    return textDecoded_;
}

// Clears the results of the earlier settings first, since each early return leaves the source as
// it then stands.
void ImportSource::apply()
{
    reader_.reset();
    columns_.clear();
    problem_ = ImportProblem::None;
    problemLine_ = 0;
    if (unreadable_) {
        problem_ = ImportProblem::Unreadable;
        return;
    }
    if (bytes_.isEmpty()) {
        problem_ = ImportProblem::NoRecords;
        return;
    }
    if (settings_.format == ImportFormat::Kvtml) {
        // The bytes stay the same, so the table is parsed once and kept while other formats are
        // tried.
        if (!kvtml_)
            kvtml_ = std::make_unique<KvtmlTable>(readKvtml(bytes_));
        if (kvtml_->errorLine > 0) {
            problem_ = ImportProblem::BadKvtml;
            problemLine_ = kvtml_->errorLine;
            return;
        }
        columns_ = kvtml_->columns;
    } else {
        if (!decodeText()) {
            problem_ = ImportProblem::NotText;
            return;
        }
        DelimitedOptions options = settings_.delimited;
        // The heading is read as an ordinary record here, because its fields become the column
        // names; rewind() steps over it later.
        options.header = false;
        reader_ = std::make_unique<DelimitedReader>(text_, options);
        // As many columns as the first records have at most.
        qsizetype count = 0;
        SourceRow row;
        bool first = true;
        for (int records = 0; records < 200 && reader_->next(row);) {
            if (row.blank() && !row.brokenQuote)
                continue;
            if (first && settings_.delimited.header)
                columns_ = row.fields;
            first = false;
            count = std::max(count, row.fields.size());
            ++records;
        }
        // A heading of 2 fields above records of 4 gives 4 columns, the last two without a name.
        while (columns_.size() < count)
            columns_ << QString();
    }
    rewind();
    // Tested through next(), so a file with nothing but a heading or blank records counts as
    // having none.
    SourceRow probe;
    if (!next(probe))
        problem_ = ImportProblem::NoRecords;
    rewind();
}

// The heading is the first record that is not blank, the same one apply() took the names from, so
// next() never gives it out as data.
void ImportSource::rewind()
{
    kvtmlNext_ = 0;
    if (!reader_)
        return;
    reader_->rewind();
    if (settings_.format == ImportFormat::Delimited && settings_.delimited.header) {
        SourceRow heading;
        while (reader_->next(heading))
            if (!heading.blank() || heading.brokenQuote)
                break;
    }
}

// Takes the position in the row as the grid's column number, which fits only the export's layout.
void ImportSource::decodeLanguageTexts(SourceRow& row) const
{
    for (qsizetype c = 0; c < row.fields.size(); ++c)
        if (OverviewModel::isLanguageTextColumn(int(c)))
            row.fields[c] = UnicodeToStr(CodePage::fromUnicode(row.fields[c]));
}

// Blank records are passed over, but one with an unclosed quote is handed out so that it can be
// reported. NoRecords does not stop the reading here; there is simply nothing to find.
bool ImportSource::next(SourceRow& row)
{
    if (problem_ != ImportProblem::None && problem_ != ImportProblem::NoRecords)
        return false;
    if (settings_.format == ImportFormat::Kvtml) {
        while (kvtml_ && kvtmlNext_ < kvtml_->rows.size()) {
            row = kvtml_->rows[kvtmlNext_++];
            if (!row.blank())
                return true;
        }
        return false;
    }
    if (!reader_)
        return false;
    while (reader_->next(row)) {
        if (row.blank() && !row.brokenQuote)
            continue;
        if (settings_.format == ImportFormat::ExportCode)
            decodeLanguageTexts(row);
        return true;
    }
    return false;
}

// With nothing to read the share is 1.0, which also avoids a division by zero.
double ImportSource::progress() const
{
    if (settings_.format == ImportFormat::Kvtml)
        return kvtml_ && !kvtml_->rows.empty() ? double(kvtmlNext_) / double(kvtml_->rows.size()) : 1.0;
    return reader_ && reader_->size() > 0 ? double(reader_->position()) / double(reader_->size()) : 1.0;
}

// Leaves the source at its start and not where it was, so a reading in progress would begin again.
std::vector<SourceRow> ImportSource::firstRows(int count)
{
    rewind();
    std::vector<SourceRow> rows;
    SourceRow row;
    while (int(rows.size()) < count && next(row))
        rows.push_back(row);
    rewind();
    return rows;
}
