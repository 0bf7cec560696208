/*
 * Gives a field its side, its table column and its grid code, and finds the field a file's heading
 * names. Both name tables are indexed by the enum value, so their order must follow ImportField,
 * and forHeading searches the two of them.
 */
#include "ImportField.h"

#include <QStringList>

namespace ImportFields {

bool onFirstSide(ImportField f)
{
    switch (f) {
    case ImportField::L1:
    case ImportField::A:
    case ImportField::A1:
    case ImportField::A2:
    case ImportField::A3:
        return true;
    default:
        return false;
    }
}

QString column(ImportField f)
{
    // A has index 2 and gives "baseq", B has index 6 and gives "basew".
    static const char* const columns[ImportTextFieldCount] = {"L1", "L2",    "baseq", "q1", "q2",
                                                              "q3", "basew", "q4",    "q5"};
    return isText(f) ? QLatin1String(columns[index(f)]) : QString();
}

QString code(ImportField f)
{
    static const char* const codes[ImportTextFieldCount] = {"L1", "L2", "A", "A1", "A2", "A3", "B", "B1", "B2"};
    return isText(f) ? QLatin1String(codes[index(f)]) : QString();
}

std::optional<ImportField> forHeading(const QString& heading)
{
    // Both sides of the comparison are case-folded, so " BaseQ " gives field A.
    const QString h = heading.trimmed().toCaseFolded();
    if (h.isEmpty())
        return std::nullopt;
    for (int i = 0; i < ImportTextFieldCount; ++i)
        if (h == code(at(i)).toCaseFolded() || h == column(at(i)).toCaseFolded())
            return at(i);
    static const QStringList lessons = {QStringLiteral("lesson"), QStringLiteral("lekce")};
    static const QStringList topics = {QStringLiteral("topic"), QStringLiteral("téma"), QStringLiteral("typeq")};
    if (lessons.contains(h))
        return ImportField::Lesson;
    if (topics.contains(h))
        return ImportField::Topic;
    return std::nullopt;
}

} // namespace ImportFields
