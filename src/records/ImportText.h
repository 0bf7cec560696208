#pragma once

#include <QByteArray>
#include <QString>

// How the bytes of an import file become text.
enum class TextEncoding { Utf8, Utf16LE, Utf16BE, CodePage };

namespace ImportText {

// A byte-order mark decides; without one, bytes that are valid UTF-8 are read
// as UTF-8 and anything else in the installation's code page.
TextEncoding detect(const QByteArray& bytes);

// The text of the bytes, without the byte-order mark of their encoding. False
// when the bytes are not text in that encoding (a broken UTF-8 or UTF-16
// sequence, an odd number of UTF-16 bytes) or hold control characters that no
// text file has (NUL and its like): a binary file is never imported.
bool decode(const QByteArray& bytes, TextEncoding encoding, QString* text);

// The name shown for an encoding ("UTF-8", "UTF-16 LE", the code page's name).
QString name(TextEncoding encoding);

} // namespace ImportText
