#pragma once

#include <QByteArray>
#include <QString>

// The 8-bit "system code page" that texts outside character references are in.
// One process-wide setting; the default is windows-1250.
namespace CodePage {

// Switches the code page; false (and no change) when iconv does not know the name.
bool setName(const QString& name);
QString name();

// Bytes of the code page to UTF-16, one character per byte.
QString toUnicode(const QByteArray& bytes);
QChar toUnicode(unsigned char byte);
// The 256 UTF-16 units of the code page's bytes, for loops over many bytes.
const char16_t* decodeTable();
// UTF-16 to the code page; a character it cannot represent becomes its substitute "?".
QByteArray fromUnicode(const QString& text);

} // namespace CodePage
