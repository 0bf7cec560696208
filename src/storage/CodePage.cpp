/*
 * Converts between UTF-16 and one 8-bit code page through a table held for the whole process.
 * iconv is called only while a table is built, one byte value at a time; both directions then work
 * by lookup. The table is built on first use and replaced as a whole when the name changes. No
 * lock guards it, so a change must not overlap a conversion on another thread.
 */
#include "CodePage.h"

#include <QHash>
#include <array>
#include <iconv.h>

namespace {

struct Table {
    QString name;
    std::array<char16_t, 256> toUtf16{};
    QHash<char16_t, unsigned char> fromUtf16;
};

// Builds the 256-entry table once with iconv; conversions then need no library call.
bool buildTable(const QString& name, Table& table)
{
    iconv_t cd = iconv_open("UTF-16LE", name.toLatin1().constData());
    if (cd == iconv_t(-1))
        return false;
    table.name = name;
    table.fromUtf16.clear();
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[8] = {};
        char* inp = &in;
        char* outp = out;
        size_t inLeft = 1, outLeft = sizeof out;
        // Resets the conversion state, so that a byte that failed leaves nothing behind for the
        // next one.
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        char16_t unit = 0xFFFD;
        // A byte counts only if it gives exactly one UTF-16 unit, 2 of the 8 output bytes;
        // otherwise it stays U+FFFD, or keeps its own value below 0x80.
        if (iconv(cd, &inp, &inLeft, &outp, &outLeft) != size_t(-1) && outLeft == sizeof out - 2)
            unit = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
        else if (b < 0x80)
            unit = char16_t(b);
        table.toUtf16[size_t(b)] = unit;
        // When two bytes decode alike, the lower one is used for encoding.
        if (unit != 0xFFFD && !table.fromUtf16.contains(unit))
            table.fromUtf16.insert(unit, uchar(b));
    }
    iconv_close(cd);
    return true;
}

Table& current()
{
    static Table table = [] {
        Table t;
        if (!buildTable(QStringLiteral("windows-1250"), t))
            buildTable(QStringLiteral("ISO-8859-2"), t);
        return t;
    }();
    return table;
}

} // namespace

namespace CodePage {

bool setName(const QString& name)
{
    Table t;
    if (!buildTable(name, t))
        return false;
    current() = std::move(t);
    return true;
}

QString name()
{
    return current().name;
}

// The address survives setName, but the units behind it change.
const char16_t* decodeTable()
{
    return current().toUtf16.data();
}

QChar toUnicode(unsigned char byte)
{
    return QChar(current().toUtf16[byte]);
}

QString toUnicode(const QByteArray& bytes)
{
    const Table& t = current();
    QString out;
    out.resize(bytes.size());
    QChar* p = out.data();
    for (char c : bytes)
        *p++ = QChar(t.toUtf16[uchar(c)]);
    return out;
}

QByteArray fromUnicode(const QString& text)
{
    const Table& t = current();
    QByteArray out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar ch = text.at(i);
        if (ch.unicode() < 0x80) {
            out.append(char(ch.unicode()));
            continue;
        }
        // ch keeps the high half, which has no entry in the table, so the pair ends as a single
        // "?".
        if (ch.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the BMP, one substitute
        const auto it = t.fromUtf16.constFind(ch.unicode());
        out.append(it == t.fromUtf16.cend() ? '?' : char(*it));
    }
    return out;
}

} // namespace CodePage
