#include "SearchFolding.h"

#include <QChar>
#include <QList>

namespace {

bool isMark(char32_t c)
{
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

// The scripts whose marks are accents a learner may leave out.
bool dropsAccents(char32_t c)
{
    switch (QChar::script(c)) {
    case QChar::Script_Latin:
    case QChar::Script_Greek:
    case QChar::Script_Cyrillic:
    case QChar::Script_Common:
    case QChar::Script_Inherited:
        return true;
    default:
        return false;
    }
}

// Letters whose stroke is drawn into them, so that decomposing leaves them whole.
char32_t withoutStroke(char32_t c)
{
    switch (c) {
    case U'ł':
        return U'l';
    case U'đ':
        return U'd';
    case U'ø':
        return U'o';
    case U'ħ':
        return U'h';
    case U'ŧ':
        return U't';
    default:
        return c;
    }
}

void appendCodePoint(QString& out, char32_t c)
{
    if (QChar::requiresSurrogates(c)) {
        out += QChar(QChar::highSurrogate(c));
        out += QChar(QChar::lowSurrogate(c));
    } else {
        out += QChar(char16_t(c));
    }
}

} // namespace

const QString& SearchFolding::foldedLetter(char32_t c)
{
    auto found = letters_.find(c);
    if (found != letters_.end())
        return found->second;
    // Compatibility decomposition, then the marks go and the case with them.
    const QString decomposed = QString::fromUcs4(&c, 1).normalized(QString::NormalizationForm_KD);
    QString folded;
    for (const char32_t part : decomposed.toUcs4()) {
        if (isMark(part))
            continue;
        const char32_t lower = withoutStroke(QChar::toCaseFolded(part));
        // Qt folds case one letter to one; ß (and capital ẞ, folded to it) is "ss".
        if (lower == U'ß')
            folded += QLatin1String("ss");
        else
            appendCodePoint(folded, lower);
    }
    return letters_.emplace(c, std::move(folded)).first->second;
}

void SearchFolding::foldInto(QStringView text, QString& out)
{
    // A mark belongs to the letter before it: it goes where that letter's accents go.
    bool keepMarks = false;
    const qsizetype n = text.size();
    out.reserve(out.size() + n);
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            keepMarks = false;
            // The search index separates its texts by U+0000, so no text holds one.
            if (unit == 0)
                continue;
            // Most texts are mostly ASCII: a run of it is copied at once and lowered in place.
            qsizetype end = i + 1;
            while (end < n && text[end].unicode() < 0x80 && text[end].unicode() != 0)
                ++end;
            const qsizetype at = out.size();
            out.append(text.mid(i, end - i));
            QChar* copied = out.data();
            for (qsizetype k = at; k < out.size(); ++k)
                if (copied[k].unicode() >= u'A' && copied[k].unicode() <= u'Z')
                    copied[k] = QChar(char16_t(copied[k].unicode() + 32));
            i = end - 1;
            continue;
        }
        char32_t c = unit;
        if (QChar::isHighSurrogate(unit) && i + 1 < n && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(unit, text[++i].unicode());
        if (isMark(c)) {
            if (keepMarks)
                appendCodePoint(out, c);
            continue;
        }
        keepMarks = !dropsAccents(c);
        if (keepMarks)
            appendCodePoint(out, QChar::toCaseFolded(c));
        else
            out += foldedLetter(c);
    }
}

QString SearchFolding::fold(QStringView text)
{
    QString out;
    out.reserve(text.size());
    foldInto(text, out);
    return out;
}
