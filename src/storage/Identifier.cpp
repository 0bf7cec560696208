/*
 * Accepts names of 1 to 64 ASCII letters, digits and underscores and puts them in double quotes; a
 * quote cannot pass the check, so none needs doubling.
 */
#include "Identifier.h"

#include "SLError.h"

namespace SLIdentifier {

bool isValid(const QString& name)
{
    if (name.isEmpty() || name.size() > 64)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name.at(i).unicode();
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        // A digit counts from index 1 on: "t1" passes, "1t" does not.
        if (!(letter || (digit && i > 0)))
            return false;
    }
    return true;
}

QString quoted(const QString& name)
{
    if (!isValid(name))
        throw TSLError(QStringLiteral("Invalid table name: ") + name);
    return QLatin1Char('"') + name + QLatin1Char('"');
}

} // namespace SLIdentifier
