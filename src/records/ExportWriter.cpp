#include "ExportWriter.h"

#include "OverviewModel.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"

#include <QBuffer>
#include <QSaveFile>
#include <QtEndian>

namespace ExportWriter {

ExportFormat formatForFileName(const QString& fileName)
{
    if (fileName.endsWith(QLatin1String(".html")) || fileName.endsWith(QLatin1String(".xls")) ||
        fileName.endsWith(QLatin1String(".htm")))
        return ExportFormat::Html;
    if (fileName.endsWith(QLatin1String(".txt")))
        return ExportFormat::Text;
    if (fileName.endsWith(QLatin1String(".txc")))
        return ExportFormat::Code;
    return ExportFormat::None;
}

namespace {

const char kFontLine[] =
    "<font color=\"#000000\" face=\"Verdana, Tahoma, Arial, Helvetica, sans-serif\" style=\"font-size: 10px\">";

QByteArray colourText(const QColor& c)
{
    return '#' + QByteArray::number(c.rgb() & 0xFFFFFF, 16).rightJustified(6, '0').toUpper();
}

QByteArray alignmentText(Qt::Alignment a)
{
    if (a & Qt::AlignRight)
        return "right";
    if (a & Qt::AlignHCenter)
        return "center";
    return "left";
}

// Turns what out holds from `from` on into a CSV field: when it holds the
// separator or a double quote, each double quote is doubled and the whole is
// enclosed in double quotes. Few fields need it, so each text is appended as it
// is and looked at where it stands.
void quoteAppendedField(QString& out, qsizetype from, QChar separator)
{
    const auto needsQuotes = [&] {
        for (QChar ch : QStringView(out).sliced(from))
            if (ch == separator || ch == QLatin1Char('"'))
                return true;
        return false;
    };
    if (!needsQuotes())
        return;
    const QString text = out.mid(from);
    out.truncate(from);
    out += QLatin1Char('"');
    for (QChar ch : text) {
        if (ch == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
}

// Appends the cell as a file shows it, its language text encoded where the type
// asks for it; cell is room for the text shown.
void appendExportedCell(QString& out, const OverviewModel& m, const OverviewRow& row, int column, bool encode,
                        QString& cell)
{
    if (!encode || !OverviewModel::isLanguageTextColumn(column)) {
        m.appendCellText(out, row, column);
        return;
    }
    cell.resize(0);
    m.appendCellText(cell, row, column);
    out.append(QLatin1StringView(StrToUnicode(cell)));
}

bool writeAll(QIODevice& device, const QByteArray& bytes)
{
    return device.write(bytes) == bytes.size();
}

// UTF-16 little-endian, whatever the machine's order.
bool writeAll(QIODevice& device, QString& text)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        for (QChar& unit : text)
            unit = QChar(qToLittleEndian(unit.unicode()));
    }
    const qint64 bytes = text.size() * 2;
    return device.write(reinterpret_cast<const char*>(text.utf16()), bytes) == bytes;
}

// The file's content collected and handed to the device a piece at a time, so an
// export holds one piece whatever the number of rows. After a failed or short
// write it writes nothing more.
template <typename Text> class PieceOutput {
public:
    explicit PieceOutput(QIODevice& device) : device_(device) { text_.reserve(kPieceUnits + 4096); }
    Text& text() { return text_; }
    // False once a write failed.
    bool pass() { return text_.size() < kPieceUnits || flush(); }
    bool ok() const { return ok_; }
    bool flush()
    {
        ok_ = ok_ && writeAll(device_, text_);
        text_.resize(0);
        return ok_;
    }

private:
    static constexpr qsizetype kPieceUnits = (qsizetype(1) << 18) / qsizetype(sizeof(typename Text::value_type));
    QIODevice& device_;
    Text text_;
    bool ok_ = true;
};

// How writing into a device ended; a read failure comes with its message.
enum class Pass { Done, ReadFailed, WriteFailed, Stopped };

// Tells the grid's progress every few thousand rows and remembers a stop.
class RowProgress {
public:
    explicit RowProgress(const ExportGrid& grid) : progress_(grid.progress) {}
    // False once the export is to stop.
    bool rowWritten()
    {
        ++rows_;
        if (progress_ && rows_ % kEvery == 0 && !progress_(rows_))
            stopped_ = true;
        return !stopped_;
    }
    bool stopped() const { return stopped_; }

private:
    static constexpr qint64 kEvery = 4096;
    const std::function<bool(qint64)>& progress_;
    qint64 rows_ = 0;
    bool stopped_ = false;
};

Pass outcome(bool read, bool written, const RowProgress& rows)
{
    return !read ? Pass::ReadFailed : !written ? Pass::WriteFailed : rows.stopped() ? Pass::Stopped : Pass::Done;
}

Pass writeHtmlTable(QIODevice& device, const ExportGrid& grid, QString* error)
{
    const OverviewModel& m = *grid.model;
    PieceOutput<QByteArray> out(device);
    auto line = [&out](const QByteArray& text) {
        out.text() += text;
        out.text() += "\r\n";
    };
    line("<html><body><table width=\"100%\" cellspacing=\"0\" cellpading=\"1\" border=\"1\" "
         "style=\"border-collapse: collapse; border: 1px solid #666666\">");
    line("<tr>");
    for (int c = 0; c < OverviewColumnCount; ++c) {
        if (!grid.visible[size_t(c)])
            continue;
        line("<td bgcolor=\"#ffffff\" width=\"" + QByteArray::number(grid.widths[size_t(c)]) + "\">");
        line(kFontLine);
        line("<b>");
        line(CodePage::fromUnicode(m.headerText(c)));
        line("</b>");
        line("</td>");
        line("</font>");
    }
    line("</tr>");
    QString text, cell;
    RowProgress rows(grid);
    const bool read = m.forEachRow(
        [&](const OverviewRow& row) {
            line("<tr>");
            for (int c = 0; c < OverviewColumnCount; ++c) {
                if (!grid.visible[size_t(c)])
                    continue;
                const QColor own = m.cellColour(row, c);
                line("<td bgcolor=\"" + colourText(own.isValid() ? own : grid.windowColour) + "\" align=\"" +
                     alignmentText(m.columnAlignment(c)) + "\" width=\"" + QByteArray::number(grid.widths[size_t(c)]) +
                     "\">");
                line(kFontLine);
                text.resize(0);
                appendExportedCell(text, m, row, c, true, cell);
                line(CodePage::fromUnicode(text));
                line("</td>");
                line("</font>");
            }
            line("</tr>");
            return out.pass() && rows.rowWritten();
        },
        error);
    line("</tr>");
    line("</body></html>");
    out.flush();
    return outcome(read, out.ok(), rows);
}

Pass writeDelimitedText(QIODevice& device, const ExportGrid& grid, QChar separator, bool encodeLanguageTexts,
                        QString* error)
{
    const OverviewModel& m = *grid.model;
    PieceOutput<QString> out(device);
    out.text() += QChar(0xFEFF);
    QString cell;
    RowProgress rows(grid);
    const bool read = m.forEachRow(
        [&](const OverviewRow& row) {
            QString& text = out.text();
            for (int c = 0; c < OverviewColumnCount; ++c) {
                if (c > 0)
                    text += separator;
                const qsizetype from = text.size();
                appendExportedCell(text, m, row, c, encodeLanguageTexts, cell);
                quoteAppendedField(text, from, separator);
            }
            text += QStringLiteral("\r\n");
            return out.pass() && rows.rowWritten();
        },
        error);
    out.flush();
    return outcome(read, out.ok(), rows);
}

// What a writer gives for an in-memory device.
template <typename Write> QByteArray written(Write write)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    write(buffer);
    return bytes;
}

} // namespace

QByteArray htmlTable(const ExportGrid& grid)
{
    return written([&](QIODevice& device) { writeHtmlTable(device, grid, nullptr); });
}

QByteArray delimitedText(const ExportGrid& grid, QChar separator, bool encodeLanguageTexts)
{
    return written(
        [&](QIODevice& device) { writeDelimitedText(device, grid, separator, encodeLanguageTexts, nullptr); });
}

Result write(const QString& fileName, const ExportGrid& grid, QString* error)
{
    const ExportFormat format = formatForFileName(fileName);
    if (format == ExportFormat::None)
        return Result::NotWritten;
    // Written aside and renamed, so a failed write or read leaves no half file behind.
    QSaveFile file(fileName);
    auto fileFailed = [&] {
        if (error)
            *error = QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString());
        file.cancelWriting();
        return Result::Failed;
    };
    if (!file.open(QIODevice::WriteOnly))
        return fileFailed();
    QString readError;
    Pass pass = Pass::Done;
    switch (format) {
    case ExportFormat::None:
        return Result::NotWritten;
    case ExportFormat::Html:
        pass = writeHtmlTable(file, grid, &readError);
        break;
    case ExportFormat::Text:
        pass = writeDelimitedText(file, grid, QLatin1Char(';'), false, &readError);
        break;
    case ExportFormat::Code:
        pass = writeDelimitedText(file, grid, QLatin1Char('@'), true, &readError);
        break;
    }
    if (pass == Pass::Stopped) {
        file.cancelWriting();
        return Result::NotWritten;
    }
    // A part of the selection must not pass for the whole of it.
    if (pass == Pass::ReadFailed) {
        if (error)
            *error = readError;
        file.cancelWriting();
        return Result::Failed;
    }
    // A short write is no error to the file, so it is not left to commit() to notice.
    if (pass == Pass::WriteFailed || !file.commit())
        return fileFailed();
    return Result::Written;
}

QString dialogFilter(const std::function<QString(const QString& key)>& text)
{
    const struct {
        const char* key;
        const char* fallback;
        const char* masks;
    } formats[] = {
        {"x_FilterAll", "All formats", "*.xls *.html *.htm *.txt *.txc"},
        {"x_FilterXls", "Spreadsheet", "*.xls"},
        {"x_FilterHtml", "HTML table", "*.html *.htm"},
        {"x_FilterTxt", "Unicode text", "*.txt"},
        {"x_FilterTxc", "Coded text", "*.txc"},
    };
    QStringList entries;
    for (const auto& f : formats) {
        QString name = text ? text(QLatin1String(f.key)) : QString();
        if (name.isEmpty() || name == QLatin1String(f.key))
            name = QLatin1String(f.fallback);
        entries << QStringLiteral("%1 (%2)").arg(name, QLatin1String(f.masks));
    }
    return entries.join(QStringLiteral(";;"));
}

} // namespace ExportWriter
