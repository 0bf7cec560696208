#include "AnswerCheck.h"

#include "storage/CharRef.h"

#include <array>
#include <utility>

namespace AnswerCheck {

namespace {

// Applied in this order to every occurrence; later rows see the results of earlier ones.
// Several rows need the blank after the word, so a contraction at the very end of
// the text is left alone by them.
constexpr std::array<std::pair<const char*, const char*>, 23> kContractions{{
    {"i&#39;d", "i would"},      {"let&#39;s ", "let us "},     {"&#39;s ", " is "},
    {"&#39;ve ", " have "},      {"&#39;m ", " am "},           {"&#39;ll ", " will "},
    {"&#39;d ", " would "},      {"&#39;re ", " are "},         {"wasn&#39;t", "was not"},
    {"can&#39;t", "cannot"},     {"don&#39;t", "do not"},       {"haven&#39;t", "have not"},
    {"isn&#39;t", "is not"},     {"couldn&#39;t", "could not"}, {"shouldn&#39;t", "should not"},
    {"won&#39;t", "want not"},   {"hasn&#39;t", "has not"},     {"aren&#39;t", "are not"},
    {"didn&#39;t", "did not"},   {"doesn&#39;t", "does not"},   {"needn&#39;t", "need not"},
    {"there&#39;s", "there is"}, {"where&#39;s", "where is"},
}};

void toLowerAscii(QByteArray& s)
{
    for (char& c : s) {
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    }
}

// Encoded, punctuation removed, commas turned into blanks, runs of up to eight
// blanks collapsed; trailing blanks still there.
QByteArray prepared(const QString& text)
{
    QByteArray s = StrToUnicode(text);
    // Capital C with cedilla counts as the small one. The reference is matched with
    // its closing semicolon, so longer codes that merely begin with 199 stay apart.
    s.replace("&#199;", "&#231;");
    s.replace("?", "").replace(".", "").replace("!", "");
    s.replace(',', ' ');
    for (int i = 0; i < 3; ++i)
        s.replace("  ", " ");
    return s;
}

QByteArray expanded(QByteArray s)
{
    toLowerAscii(s);
    for (const auto& [from, to] : kContractions)
        s.replace(from, to);
    return s;
}

QByteArray withoutTrailingBlanks(QByteArray s)
{
    while (s.endsWith(' '))
        s.chop(1);
    return s;
}

} // namespace

QByteArray normalised(const QString& text)
{
    return expanded(withoutTrailingBlanks(prepared(text)));
}

bool matches(const QString& typed, const QString& expected)
{
    const QByteArray t = prepared(typed);
    const QByteArray e = prepared(expected);
    // The drill's own rule: the typed text loses one final blank, the expected text
    // keeps its own. Every answer it accepts stays right.
    QByteArray shortened = t;
    if (shortened.endsWith(' '))
        shortened.chop(1);
    if (expanded(shortened) == expanded(e))
        return true;
    // Otherwise blanks at the end decide nothing: "Hello world !" is answered by
    // "Hello world" with or without blanks after it.
    return expanded(withoutTrailingBlanks(t)) == expanded(withoutTrailingBlanks(e));
}

} // namespace AnswerCheck
