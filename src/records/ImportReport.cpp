/*
 * Makes the import's messages by filling the placeholders of slot texts, which it gets through the
 * lookup passed in. summary() uses reason() for each rejected line it lists.
 */
#include "ImportReport.h"

namespace ImportReport {

namespace {

// code() is empty for lesson and topic, so they are named by the texts of their labels.
QString fieldName(ImportField field, const Texts& texts)
{
    switch (field) {
    case ImportField::Lesson:
        return texts(QStringLiteral("LabelLesson"));
    case ImportField::Topic:
        return texts(QStringLiteral("LabelTopic"));
    default:
        return ImportFields::code(field);
    }
}

} // namespace

QString reason(const Rejection& r, const Texts& texts)
{
    switch (r.reason) {
    case RejectReason::BrokenQuote:
        return texts(QStringLiteral("x_Quote"));
    case RejectReason::Empty:
        return texts(QStringLiteral("x_Empty")).arg(fieldName(r.field, texts));
    case RejectReason::TooLong:
        // Both values go into one arg() call, so a percent sign in the first is not taken for a
        // placeholder.
        return texts(QStringLiteral("x_TooLong")).arg(fieldName(r.field, texts), QString::number(r.limit));
    case RejectReason::OutOfRange: {
        const int high = r.field == ImportField::Lesson ? PairImporter::kMaxLesson : PairImporter::kMaxTopic;
        return texts(QStringLiteral("x_Range"))
            .arg(fieldName(r.field, texts), QString::number(0), QString::number(high));
    }
    }
    return {};
}

// With 205 rejected lines and a limit of 200, the first 200 are listed and the text ends with "…
// (+5)".
QString summary(const ImportSummary& s, const Texts& texts, int listed)
{
    QString text = texts(QStringLiteral("x_Summary"))
                       .arg(QString::number(s.added), QString::number(s.updated), QString::number(s.skipped));
    const QString line = texts(QStringLiteral("x_Line"));
    for (qsizetype i = 0; i < s.rejected.size() && i < listed; ++i)
        text += QLatin1Char('\n') + line.arg(QString::number(s.rejected[i].line), reason(s.rejected[i], texts));
    if (s.rejected.size() > listed)
        text += QStringLiteral("\n… (+%1)").arg(s.rejected.size() - listed);
    return text;
}

QString problem(ImportProblem p, int line, const Texts& texts)
{
    switch (p) {
    case ImportProblem::None:
        return {};
    case ImportProblem::Unreadable:
    case ImportProblem::NotText:
        return texts(QStringLiteral("x_NotText"));
    case ImportProblem::NoRecords:
        return texts(QStringLiteral("x_NoRecords"));
    case ImportProblem::BadKvtml:
        // Only this problem has a place in the file; the others ignore the line.
        return texts(QStringLiteral("x_BadKvtml")).arg(line);
    }
    return {};
}

} // namespace ImportReport
