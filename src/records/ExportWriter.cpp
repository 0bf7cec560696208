#include "ExportWriter.h"

#include "OverviewModel.h"
#include "storage/CharRef.h"
#include "storage/CodePage.h"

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

// The cell as a file shows it: language texts encoded where the type asks for it.
QString exportedCell(const OverviewModel& m, int row, int column, bool encode)
{
    const QString text = m.cellText(row, column);
    if (encode && OverviewModel::isLanguageTextColumn(column))
        return QString::fromLatin1(UnicodeToStr(text));
    return text;
}

void appendCsvField(QString& out, const QString& text, QChar separator)
{
    if (!text.contains(separator) && !text.contains(QLatin1Char('"'))) {
        out += text;
        return;
    }
    out += QLatin1Char('"');
    for (QChar ch : text) {
        if (ch == QLatin1Char('"'))
            out += QLatin1Char('"');
        out += ch;
    }
    out += QLatin1Char('"');
}

} // namespace

QByteArray htmlTable(const ExportGrid& grid)
{
    grid.model->fetchAll();
    const OverviewModel& m = *grid.model;
    QByteArray out;
    auto line = [&out](const QByteArray& text) {
        out += text;
        out += "\r\n";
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
    for (int r = 0; r < m.rowCount(); ++r) {
        line("<tr>");
        for (int c = 0; c < OverviewColumnCount; ++c) {
            if (!grid.visible[size_t(c)])
                continue;
            const QVariant own = m.data(m.index(r, c), Qt::BackgroundRole);
            const QColor colour = own.canConvert<QColor>() && own.value<QColor>().isValid() ? own.value<QColor>()
                                                                                           : grid.windowColour;
            line("<td bgcolor=\"" + colourText(colour) + "\" align=\"" + alignmentText(m.columnAlignment(c)) +
                 "\" width=\"" + QByteArray::number(grid.widths[size_t(c)]) + "\">");
            line(kFontLine);
            line(CodePage::fromUnicode(exportedCell(m, r, c, true)));
            line("</td>");
            line("</font>");
        }
        line("</tr>");
    }
    line("</tr>");
    line("</body></html>");
    return out;
}

QByteArray delimitedText(const ExportGrid& grid, QChar separator, bool encodeLanguageTexts)
{
    grid.model->fetchAll();
    const OverviewModel& m = *grid.model;
    QString text;
    text.reserve(m.rowCount() * 160 + 1);
    text += QChar(0xFEFF);
    for (int r = 0; r < m.rowCount(); ++r) {
        for (int c = 0; c < OverviewColumnCount; ++c) {
            if (c > 0)
                text += separator;
            appendCsvField(text, exportedCell(m, r, c, encodeLanguageTexts), separator);
        }
        text += QStringLiteral("\r\n");
    }
    QByteArray out(reinterpret_cast<const char*>(text.utf16()), text.size() * 2);
    if constexpr (QSysInfo::ByteOrder == QSysInfo::BigEndian) {
        auto* units = reinterpret_cast<char16_t*>(out.data());
        for (qsizetype i = 0; i < text.size(); ++i)
            units[i] = qToLittleEndian(units[i]);
    }
    return out;
}

Result write(const QString& fileName, const ExportGrid& grid, QString* error)
{
    const ExportFormat format = formatForFileName(fileName);
    if (format == ExportFormat::None)
        return Result::NotWritten;
    // A part of the selection must not pass for the whole of it.
    QString readError;
    if (!grid.model->fetchAll(&readError)) {
        if (error)
            *error = readError;
        return Result::Failed;
    }
    QByteArray content;
    switch (format) {
    case ExportFormat::None: return Result::NotWritten;
    case ExportFormat::Html: content = htmlTable(grid); break;
    case ExportFormat::Text: content = delimitedText(grid, QLatin1Char(';'), false); break;
    case ExportFormat::Code: content = delimitedText(grid, QLatin1Char('@'), true); break;
    }
    // Written aside and renamed, so a failed write leaves no half file behind.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        if (error)
            *error = QStringLiteral("Cannot write file %1: %2").arg(fileName, file.errorString());
        file.cancelWriting();
        return Result::Failed;
    }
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
