/*
 * Picks an encoding for a file's bytes and turns the bytes into a QString. detect looks for a
 * byte-order mark and otherwise tries a UTF-8 decode; decode takes that encoding, or another the
 * caller prefers, skips the matching mark and refuses what does not read as text. No state is kept
 * between calls, so the same bytes can be decoded again with another encoding.
 */
#include "ImportText.h"

#include "storage/CodePage.h"

#include <QStringDecoder>

namespace ImportText {

namespace {

bool startsWith(const QByteArray& bytes, const char* mark, int length)
{
    return bytes.size() >= length && memcmp(bytes.constData(), mark, size_t(length)) == 0;
}

int bomLength(const QByteArray& bytes, TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return startsWith(bytes, "\xEF\xBB\xBF", 3) ? 3 : 0;
    case TextEncoding::Utf16LE:
        return startsWith(bytes, "\xFF\xFE", 2) ? 2 : 0;
    case TextEncoding::Utf16BE:
        return startsWith(bytes, "\xFE\xFF", 2) ? 2 : 0;
    case TextEncoding::CodePage:
        return 0;
    }
    return 0;
}

bool decodeWith(QStringConverter::Encoding e, QByteArrayView bytes, QString* text)
{
    // Stateless makes a sequence cut off at the end of the bytes count as an error instead of
    // being held back for a further call.
    QStringDecoder decoder(e, QStringConverter::Flag::Stateless);
    *text = decoder.decode(bytes);
    return !decoder.hasError();
}

// Tab, line feed, vertical tab, form feed and carriage return are the only
// control characters a text file holds.
bool holdsBinary(const QString& text)
{
    for (QChar ch : text) {
        const char16_t u = ch.unicode();
        if (u < 0x20 && (u < 0x09 || u > 0x0D))
            return true;
    }
    return false;
}

} // namespace

TextEncoding detect(const QByteArray& bytes)
{
    if (startsWith(bytes, "\xEF\xBB\xBF", 3))
        return TextEncoding::Utf8;
    if (startsWith(bytes, "\xFF\xFE", 2))
        return TextEncoding::Utf16LE;
    if (startsWith(bytes, "\xFE\xFF", 2))
        return TextEncoding::Utf16BE;
    QString ignored;
    // UTF-16 text without a mark can come out as UTF-8 here: the bytes 41 00 are valid UTF-8, and
    // decode then refuses them because of the NUL.
    return decodeWith(QStringConverter::Utf8, bytes, &ignored) ? TextEncoding::Utf8 : TextEncoding::CodePage;
}

bool decode(const QByteArray& bytes, TextEncoding encoding, QString* text)
{
    // A mark is skipped only when it belongs to the chosen encoding and is really there, so sliced
    // stays within the bytes, also for empty input.
    const QByteArrayView body = QByteArrayView(bytes).sliced(bomLength(bytes, encoding));
    bool ok = true;
    switch (encoding) {
    case TextEncoding::Utf8:
        ok = decodeWith(QStringConverter::Utf8, body, text);
        break;
    case TextEncoding::Utf16LE:
        ok = body.size() % 2 == 0 && decodeWith(QStringConverter::Utf16LE, body, text);
        break;
    case TextEncoding::Utf16BE:
        ok = body.size() % 2 == 0 && decodeWith(QStringConverter::Utf16BE, body, text);
        break;
    // This branch leaves ok true, so a code page text can be refused only by the control character
    // check below.
    case TextEncoding::CodePage:
        *text = CodePage::toUnicode(body.toByteArray());
        break;
    }
    if (ok && holdsBinary(*text))
        ok = false;
    if (!ok)
        text->clear();
    return ok;
}

QString name(TextEncoding encoding)
{
    switch (encoding) {
    case TextEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case TextEncoding::Utf16LE:
        return QStringLiteral("UTF-16 LE");
    case TextEncoding::Utf16BE:
        return QStringLiteral("UTF-16 BE");
    case TextEncoding::CodePage:
        return CodePage::name();
    }
    return {};
}

} // namespace ImportText
