#pragma once

#include <QString>
#include <optional>

// The fields of a record an import fills: the two language texts, the text
// fields A and B with their supplements, the lesson and the topic.
enum class ImportField { L1, L2, A, A1, A2, A3, B, B1, B2, Lesson, Topic };
constexpr int ImportFieldCount = 11;
constexpr int ImportTextFieldCount = 9; // L1 .. B2

namespace ImportFields {

inline ImportField at(int index)
{
    return ImportField(index);
}
inline int index(ImportField f)
{
    return int(f);
}
inline bool isText(ImportField f)
{
    return index(f) < ImportTextFieldCount;
}
// L1, A and A1..A3 are stored by the L1 side's flag, the others by the L2 side's.
bool onFirstSide(ImportField f);
// The pair table's column of a text field ("L1", "baseq", "q1", ...).
QString column(ImportField f);
// The short name the overview grid gives the field ("L1", "A", "A1", ..., "B2").
QString code(ImportField f);
// The field a column heading of a file names: the column or grid names above,
// and lesson and topic in English or Czech.
std::optional<ImportField> forHeading(const QString& heading);

} // namespace ImportFields
