#include "CharRef.h"

#include "CodePage.h"

namespace {

bool isSafe(char16_t u)
{
    if (u < 0x20 || u > 0x7E)
        return false;
    return u != '"' && u != '#' && u != '&' && u != '\'' && u != ';';
}

} // namespace

QString StrToUnicode(const QByteArray& stored)
{
    const char16_t* table = CodePage::decodeTable();
    const char* p = stored.constData();
    const qsizetype n = stored.size();
    // Plain texts (no reference) decode byte for byte.
    if (!stored.contains("&#")) {
        QString out(n, Qt::Uninitialized);
        char16_t* o = reinterpret_cast<char16_t*>(out.data());
        for (qsizetype i = 0; i < n; ++i)
            o[i] = table[uchar(p[i])];
        return out;
    }
    QString out;
    out.reserve(n);
    qsizetype i = 0;
    while (i < n) {
        if (p[i] == '&' && i + 1 < n && p[i + 1] == '#') {
            qsizetype j = i + 2;
            quint32 value = 0;
            bool digits = false, tooBig = false;
            while (j < n && p[j] >= '0' && p[j] <= '9') {
                value = value * 10 + quint32(p[j] - '0');
                if (value > 0x10FFFF)
                    tooBig = true;
                digits = true;
                ++j;
            }
            if (digits && !tooBig && j < n && p[j] == ';') {
                if (value > 0xFFFF) {
                    const char32_t cp = value;
                    out.append(QString::fromUcs4(&cp, 1));
                } else {
                    out.append(QChar(char16_t(value)));
                }
                i = j + 1;
                continue;
            }
            // Malformed: the bytes stand as they are.
        }
        out.append(QChar(table[uchar(p[i])]));
        ++i;
    }
    return out;
}

QByteArray UnicodeToStr(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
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
    return unicodeFlag ? UnicodeToStr(text) : ToCodePage(text);
}
