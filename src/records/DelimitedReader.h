#pragma once

#include <QString>
#include <QStringList>
#include <vector>

// How a delimited text splits into fields.
struct DelimitedOptions {
    QChar delimiter = QLatin1Char(',');
    // A field that begins with a double quote runs to its closing quote, may hold
    // delimiters and line breaks, and writes a quote inside as two.
    bool quoted = true;
    // The first record names the columns and is no data.
    bool header = false;

    bool operator==(const DelimitedOptions&) const = default;
};

// One record of an import source: its fields and the line of the file it began on.
struct SourceRow {
    int line = 0;
    QStringList fields;
    // A quote that is never closed, or text after a closing quote: the record's
    // fields are not to be trusted.
    bool brokenQuote = false;

    // A record of nothing but empty or blank fields (a blank line).
    bool blank() const;
};

// Reads the records of a delimited text one by one. Line breaks are CR LF, LF or
// CR. A broken quote spoils only the line it begins on: reading goes on with
// the next line.
class DelimitedReader {
public:
    DelimitedReader(QString text, DelimitedOptions options);

    // The next record, blank ones included; false at the end of the text.
    bool next(SourceRow& row);
    // Back to the first record.
    void rewind()
    {
        pos_ = 0;
        line_ = 1;
    }
    // Characters read so far, of size().
    qsizetype position() const { return pos_; }
    qsizetype size() const { return text_.size(); }

private:
    // The first quote at or after from, -1 when there is none.
    qsizetype quoteAtOrAfter(qsizetype from);
    bool readQuotedField(QString& field);
    void skipToLineAfter(qsizetype start, int startLine);
    bool atLineEnd() const;
    void consumeLineEnd();

    QString text_;
    DelimitedOptions options_;
    qsizetype pos_ = 0;
    int line_ = 1;
    // Where the quotes of the text are: each search for a closing quote jumps
    // straight to it, so a file full of stray quotes still reads in one pass.
    std::vector<qsizetype> quotes_;
};

// The delimiter (tab, ";" or ",") that splits the first records most evenly into
// more than one field, and whether quotes are in use; header stays false.
DelimitedOptions detectDelimited(const QString& text);

// The first 64 KB of a text up to their last line break: enough records to judge by.
QString leadingSample(const QString& text);

// The first records of a text (blank ones left out), as the given options read them.
std::vector<SourceRow> sampleRows(const QString& text, const DelimitedOptions& options, int count);
