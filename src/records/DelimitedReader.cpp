/*
 * Splits a delimited text into records in one forward pass, and guesses the delimiter and quoting
 * of an unknown text by reading samples of it with the same reader. The constructor indexes the
 * quotes, and next() then moves pos_ and line_ together through plain fields, quoted fields and
 * line ends. detectDelimited() reads the sample once for each candidate delimiter, then checks
 * whether quoting suits the winner.
 */
#include "DelimitedReader.h"

#include <QHash>
#include <algorithm>

bool SourceRow::blank() const
{
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            return false;
    return true;
}

namespace {

// A CR directly before an LF is not counted, so CR LF is one break: "a\r\nb\rc" gives 2.
int lineBreaks(QStringView text)
{
    int breaks = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\n'))
            ++breaks;
        else if (text[i] == QLatin1Char('\r') && (i + 1 >= text.size() || text[i + 1] != QLatin1Char('\n')))
            ++breaks;
    }
    return breaks;
}

} // namespace

DelimitedReader::DelimitedReader(QString text, DelimitedOptions options) : text_(std::move(text)), options_(options)
{
    if (!options_.quoted)
        return;
    const QChar* p = text_.constData();
    // Positions are collected in ascending order, which the binary search in quoteAtOrAfter()
    // relies on.
    for (qsizetype i = 0; i < text_.size(); ++i)
        if (p[i] == QLatin1Char('"'))
            quotes_.push_back(i);
}

qsizetype DelimitedReader::quoteAtOrAfter(qsizetype from)
{
    const auto it = std::lower_bound(quotes_.begin(), quotes_.end(), from);
    return it == quotes_.end() ? -1 : *it;
}

// Reads the character at pos_, so callers check first that pos_ is inside the text.
bool DelimitedReader::atLineEnd() const
{
    const QChar c = text_.at(pos_);
    return c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

void DelimitedReader::consumeLineEnd()
{
    if (text_.at(pos_) == QLatin1Char('\r')) {
        ++pos_;
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('\n'))
            ++pos_;
    } else {
        ++pos_;
    }
    ++line_;
}

void DelimitedReader::skipToLineAfter(qsizetype start, int startLine)
{
    // Earlier quoted fields of the record may have carried pos_ and line_ over several line
    // breaks, so both go back to the record's start before its first line is skipped.
    pos_ = start;
    line_ = startLine;
    while (pos_ < text_.size() && !atLineEnd())
        ++pos_;
    if (pos_ < text_.size())
        consumeLineEnd();
}

// Expects pos_ on the opening quote. On false pos_, line_ and field are unchanged.
bool DelimitedReader::readQuotedField(QString& field)
{
    // Find the closing quote first, hopping from quote to quote, so a quote that
    // turns out broken costs no copying.
    qsizetype from = pos_ + 1;
    qsizetype closing = -1;
    while (closing < 0) {
        const qsizetype q = quoteAtOrAfter(from);
        if (q < 0)
            return false;
        // Two quotes in a row are one quote of the content, so the search resumes behind both. In
        // "a""b" the quotes stand at 0, 2, 3 and 5: the one at 2 is paired with 3, and 5 closes
        // the field.
        if (q + 1 < text_.size() && text_.at(q + 1) == QLatin1Char('"'))
            from = q + 2;
        else
            closing = q;
    }
    const qsizetype after = closing + 1;
    if (after < text_.size() && text_.at(after) != options_.delimiter && text_.at(after) != QLatin1Char('\n') &&
        text_.at(after) != QLatin1Char('\r'))
        return false;
    const QStringView inside = QStringView(text_).mid(pos_ + 1, closing - pos_ - 1);
    field = inside.toString();
    field.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    // Breaks inside the quotes never reach consumeLineEnd(), so they are added here to keep later
    // records' line numbers right.
    line_ += lineBreaks(inside);
    pos_ = after;
    return true;
}

bool DelimitedReader::next(SourceRow& row)
{
    const qsizetype n = text_.size();
    // A line break at the very end of the text therefore starts no extra record.
    if (pos_ >= n)
        return false;
    row.line = line_;
    row.fields.clear();
    row.brokenQuote = false;
    const qsizetype start = pos_;
    const int startLine = line_;
    const QChar* p = text_.constData();
    const QChar delimiter = options_.delimiter;
    for (;;) {
        QString field;
        // A quote counts only as a field's first character; further in, it is ordinary text.
        if (options_.quoted && pos_ < n && p[pos_] == QLatin1Char('"')) {
            if (!readQuotedField(field)) {
                row.brokenQuote = true;
                skipToLineAfter(start, startLine);
                return true;
            }
        } else {
            const qsizetype begin = pos_;
            while (pos_ < n && p[pos_] != delimiter && p[pos_] != QLatin1Char('\n') && p[pos_] != QLatin1Char('\r'))
                ++pos_;
            field = text_.mid(begin, pos_ - begin);
        }
        row.fields.append(field);
        if (pos_ >= n)
            return true;
        if (p[pos_] == delimiter) {
            // When the delimiter was the last character, the next round appends an empty field
            // before it returns: "a,b," has three fields.
            ++pos_;
            continue;
        }
        consumeLineEnd();
        return true;
    }
}

std::vector<SourceRow> sampleRows(const QString& text, const DelimitedOptions& options, int count)
{
    DelimitedReader reader(text, options);
    std::vector<SourceRow> rows;
    SourceRow row;
    // Blank records do not count towards count, so reading goes on past them.
    while (int(rows.size()) < count && reader.next(row))
        if (!row.blank())
            rows.push_back(row);
    return rows;
}

QString leadingSample(const QString& text)
{
    constexpr qsizetype kSample = 64 * 1024;
    if (text.size() <= kSample)
        return text;
    // Cutting behind a line feed keeps a half record from being counted with too few fields.
    // Without a usable one the sample is simply the first 65536 characters.
    const qsizetype cut = text.lastIndexOf(QLatin1Char('\n'), kSample);
    return text.left(cut > 0 ? cut + 1 : kSample);
}

DelimitedOptions detectDelimited(const QString& text)
{
    const QString sample = leadingSample(text);
    DelimitedOptions best;
    best.delimiter = QLatin1Char('\t');
    int bestRows = 0, bestFields = 0;
    for (QChar candidate : {QLatin1Char('\t'), QLatin1Char(';'), QLatin1Char(',')}) {
        // The field count most records share, and how many share it.
        QHash<int, int> records;
        for (const SourceRow& r : sampleRows(sample, {candidate, true, false}, 200))
            ++records[int(r.fields.size())];
        int rows = 0, fields = 0;
        // A count of one field means the delimiter split nothing, so it is ignored. With 120
        // records of 4 fields and 80 of 5, the candidate scores 120 rows and 4 fields.
        for (auto it = records.cbegin(); it != records.cend(); ++it)
            if (it.key() > 1 && (it.value() > rows || (it.value() == rows && it.key() > fields))) {
                rows = it.value();
                fields = it.key();
            }
        // Equal row counts go to the delimiter giving more fields, and a full tie keeps the
        // earlier candidate. If none splits anything, tab stays.
        if (rows > bestRows || (rows == bestRows && rows > 0 && fields > bestFields)) {
            bestRows = rows;
            bestFields = fields;
            best.delimiter = candidate;
        }
    }
    // Quotes are in use unless they break records that read well without them.
    int broken = 0;
    for (const SourceRow& r : sampleRows(sample, {best.delimiter, true, false}, 200))
        broken += r.brokenQuote ? 1 : 0;
    if (broken > 0) {
        int quotedFields = 0;
        // Read without quoting, fields enclosed in quotes at both ends speak for quoting. With 3
        // broken records, 40 such fields keep it on and 2 turn it off.
        for (const SourceRow& r : sampleRows(sample, {best.delimiter, false, false}, 200))
            for (const QString& f : r.fields)
                quotedFields += f.size() >= 2 && f.startsWith(QLatin1Char('"')) && f.endsWith(QLatin1Char('"'));
        best.quoted = quotedFields > broken;
    }
    return best;
}
