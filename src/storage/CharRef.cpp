/*
 * Converts between QString and stored bytes, where a character stands either as one code page byte
 * or as a decimal reference such as "&#1078;". Decoding takes both forms mixed in one text;
 * encoding writes one form or the other, as the caller's flag says.
 */
#include "CharRef.h"

#include "CodePage.h"

namespace {

bool isSafe(char16_t u)
{
    if (u < 0x20 || u > 0x7E)
        return false;
    // '&' and '#' become references themselves, so a text that literally holds "&#65;" is read
    // back as those five characters and not as "A".
    return u != '"' && u != '#' && u != '&' && u != '\'' && u != ';';
}

} // namespace

void AppendUnicodeToStr(QString& out, QByteArrayView stored)
{
    const char16_t* table = CodePage::decodeTable();
    const char* p = stored.data();
    const qsizetype n = stored.size();
    const qsizetype from = out.size();
    // Room enough: a byte gives at most one code unit, and a reference giving two
    // (a code point above 0xFFFF) is longer than two bytes.
    out.resize(from + n);
    char16_t* const begin = reinterpret_cast<char16_t*>(out.data()) + from;
    char16_t* o = begin;
    qsizetype i = 0;
    while (i < n) {
        if (p[i] == '&' && i + 1 < n && p[i + 1] == '#') {
            qsizetype j = i + 2;
            quint32 value = 0;
            bool digits = false, tooBig = false;
            while (j < n && p[j] >= '0' && p[j] <= '9') {
                value = value * 10 + quint32(p[j] - '0');
                // Once set, tooBig stays set, so a long run of digits that wraps the 32-bit value
                // cannot pass as a valid code point.
                if (value > 0x10FFFF)
                    tooBig = true;
                digits = true;
                ++j;
            }
            if (digits && !tooBig && j < n && p[j] == ';') {
                if (value > 0xFFFF) {
                    *o++ = QChar::highSurrogate(value);
                    *o++ = QChar::lowSurrogate(value);
                } else {
                    *o++ = char16_t(value);
                }
                i = j + 1;
                continue;
            }
            // Malformed: the bytes stand as they are.
        }
        *o++ = table[uchar(p[i])];
        ++i;
    }
    out.resize(from + (o - begin));
}

QString UnicodeToStr(const QByteArray& stored)
{
    QString out;
    AppendUnicodeToStr(out, stored);
    return out;
}

QByteArray StrToUnicode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    // Goes by UTF-16 unit: U+1F600 becomes "&#55357;&#56832;", and decoding puts the two
    // surrogates side by side again.
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (isSafe(u)) {
            out.append(char(u));
        } else {
            out.append("&#");
            out.append(QByteArray::number(uint(u)));
            out.append(';');
        }
    }
    return out;
}

QByteArray ToCodePage(const QString& text)
{
    return CodePage::fromUnicode(text);
}

QByteArray EncodeForSide(const QString& text, bool unicodeFlag)
{
    return unicodeFlag ? StrToUnicode(text) : ToCodePage(text);
}
