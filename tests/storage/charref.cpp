/*
 * Checks both ways text is stored as bytes: as numeric character references and in a single-byte
 * code page. Tables of cases run through the encoder and through both decoders, the one that
 * returns a string and the one that appends. The code page is state shared by the whole process,
 * and the decoders read bytes outside references in it, so the last test puts back windows-1250
 * after switching.
 */
#include "storage/CharRef.h"
#include "storage/CodePage.h"

#include <gtest/gtest.h>

TEST(CharRef, EncodesAndDecodes)
{
    struct Case {
        QString text;
        QByteArray stored;
    } cases[] = {
        {QStringLiteral("a&b"), "a&#38;b"},
        {QStringLiteral("Hello, world!"), "Hello, world!"},
        {QStringLiteral("č"), "&#269;"},
        {QStringLiteral("say \"hi\""), "say &#34;hi&#34;"},
        {QStringLiteral("#'; "), "&#35;&#39;&#59; "},
        {QStringLiteral("tab\there\r\n"), "tab&#9;here&#13;&#10;"},
        {QStringLiteral("Příliš"), "P&#345;&#237;li&#353;"},
        {QStringLiteral("\u05D0\u05D1"), "&#1488;&#1489;"},
        {QStringLiteral("~{}"), "~{}"},
        {QString(), QByteArray()},
        // Outside the BMP: the two surrogates, one reference each.
        {QString::fromUcs4(U"\U0001F600"), "&#55357;&#56832;"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(StrToUnicode(c.text), c.stored) << c.text.toStdString();
        EXPECT_EQ(UnicodeToStr(c.stored), c.text) << c.stored.toStdString();
        // The leading dot shows that decoding adds to the text already there instead of replacing
        // it.
        QString appended = QStringLiteral("\u00B7");
        AppendUnicodeToStr(appended, c.stored);
        EXPECT_EQ(appended, QStringLiteral("\u00B7") + c.text) << c.stored.toStdString();
    }
}

TEST(CharRef, SafeSetIsExactlyNinetyCharacters)
{
    // A safe character is stored as itself, in one byte. A reference takes at least four, as in
    // "&#9;", so the length alone tells them apart.
    int safe = 0;
    for (char16_t u = 0; u < 256; ++u)
        if (StrToUnicode(QString(QChar(u))).size() == 1)
            ++safe;
    EXPECT_EQ(safe, 90);
}

TEST(CharRef, DecodesMalformedAndLargeReferences)
{
    // What is not a complete decimal reference within range stays as it was written. The single
    // reference 128512 gives the same character as the two surrogate references that the encoder
    // writes. The literal for "čert" is split because the e would otherwise be read as part of the
    // hex escape.
    struct Case {
        QByteArray stored;
        QString text;
    } cases[] = {
        {"&#", QStringLiteral("&#")},
        {"a&#;b", QStringLiteral("a&#;b")},
        {"&#12x;", QStringLiteral("&#12x;")},
        {"&#269", QStringLiteral("&#269")},
        {"&amp;", QStringLiteral("&amp;")},
        {"&#128512;", QString::fromUcs4(U"\U0001F600")},
        {"&#99999999999;", QStringLiteral("&#99999999999;")},
        {"&#269;&#", QStringLiteral("č&#")},
        // Bytes outside references are read in the code page (windows-1250: 0xE8 is č).
        {"\xE8"
         "ert",
         QStringLiteral("čert")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(UnicodeToStr(c.stored), c.text) << c.stored.toStdString();
        QString appended = QStringLiteral("\u00B7");
        AppendUnicodeToStr(appended, c.stored);
        EXPECT_EQ(appended, QStringLiteral("\u00B7") + c.text) << c.stored.toStdString();
    }
}

TEST(CodePage, ConvertsAndSubstitutes)
{
    // The bytes expected below hold for this code page only.
    ASSERT_EQ(CodePage::name(), QStringLiteral("windows-1250"));
    EXPECT_EQ(ToCodePage(QStringLiteral("Příliš žluťoučký")), QByteArray("P\xF8\xED"
                                                                         "li\x9A \x9Elu\x9Dou\xE8k\xFD"));
    EXPECT_EQ(ToCodePage(QStringLiteral("say \"x\"")), QByteArray("say \"x\""));
    // Cyrillic and CJK are not in windows-1250: the substitute "?" stands for each character.
    EXPECT_EQ(ToCodePage(QStringLiteral("Да 日")), QByteArray("?? ?"));
    // A surrogate pair counts as one character and gives one "?", not two.
    EXPECT_EQ(ToCodePage(QString::fromUcs4(U"\U0001F600")), QByteArray("?"));
    // The flag chooses the form: true gives references, with the quote encoded too; false gives
    // code page bytes, with the quote left plain.
    EXPECT_EQ(EncodeForSide(QStringLiteral("č\""), true), QByteArray("&#269;&#34;"));
    EXPECT_EQ(EncodeForSide(QStringLiteral("č\""), false), QByteArray("\xE8\""));

    EXPECT_FALSE(CodePage::setName(QStringLiteral("no-such-code-page")));
    // The same byte 0xE8 is č in windows-1250 and è in windows-1252, so the decoder must follow
    // the switch.
    ASSERT_TRUE(CodePage::setName(QStringLiteral("windows-1252")));
    EXPECT_EQ(UnicodeToStr("\xE8"), QStringLiteral("è"));
    // Without this, later tests in the same process would decode with the wrong page.
    ASSERT_TRUE(CodePage::setName(QStringLiteral("windows-1250")));
}
