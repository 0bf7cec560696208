// Inflection and supplement data of the shipped pairs, read the way the
// grammar panel combines it after a verdict.
#include "ShippedContent.h"

#include "storage/CharRef.h"

#include <gtest/gtest.h>

namespace {

// Stems and endings are shown as stored and joined by plain concatenation.
struct NounForms {
    QString nominative, genitive, partitive, inessive;
};

// With the stem "kä" and the endings "den", "ttä" and "dessä", the forms become käden, kättä and
// kädessä. The nominative is the L2 text itself, because käsi cannot be built from that stem by
// these endings.
NounForms nounForms(const StoredRecord& r)
{
    const QString s = codePageText(r.baseq);
    // Without an inessive ending the form stays empty, so the bare stem does not pass for a word
    // form.
    return {codePageText(r.l2), s + codePageText(r.q1), s + codePageText(r.q2),
            r.q3.isEmpty() ? QString() : s + codePageText(r.q3)};
}

// 1sg, 2sg, 3sg, 1pl, 2pl, 3pl of the present, then of the past (empty without a past stem).
QStringList verbForms(const StoredRecord& r)
{
    // The first and second persons take fixed endings on this stem, so the record stores endings
    // for the third persons alone.
    const QString s = codePageText(r.baseq);
    // The third persons may need another stem, and q1 holds it; when q1 is empty they share the
    // present stem. For olla, "ole" gives olen and olet, while a q1 of "o" with the endings "n"
    // and "vat" gives on and ovat.
    const QString t = r.q1.isEmpty() ? s : codePageText(r.q1);
    QStringList forms{s + "n", s + "t", t + codePageText(r.q2), s + "mme", s + "tte", t + codePageText(r.q3)};
    const QString p = codePageText(r.basew);
    // The past has one stem for its six persons. For olla it is "oli": an empty q4 leaves oli as
    // the third person singular and "vat" in q5 makes olivat. Without a past stem the list ends
    // after six forms.
    if (!p.isEmpty())
        forms << p + "n" << p + "t" << p + codePageText(r.q4) << p + "mme" << p + "tte" << p + codePageText(r.q5);
    return forms;
}

// The table is read once for the suite and shared by its tests through a static vector. They only
// read it, so pointers from findByL2 stay valid and the tests can run in any order.
class FinnishPair : public ::testing::Test {
protected:
    static void SetUpTestSuite() { records_ = storedRecords(QStringLiteral("_enfi")); }
    static std::vector<StoredRecord> records_;
};
std::vector<StoredRecord> FinnishPair::records_;

TEST_F(FinnishPair, KnownNounsGiveTheirCaseForms)
{
    // Stems that keep the word whole, and ones where gradation leaves only a short common prefix.
    const NounForms cases[] = {
        {"talo", "talon", "taloa", "talossa"},      {"käsi", "käden", "kättä", "kädessä"},
        {"kevät", "kevään", "kevättä", "keväässä"}, {"ihminen", "ihmisen", "ihmistä", "ihmisessä"},
        {"lumi", "lumen", "lunta", "lumessa"},
    };
    for (const NounForms& expected : cases) {
        SCOPED_TRACE(expected.nominative.toStdString());
        const StoredRecord* r = findByL2(records_, expected.nominative);
        // The pointer is used right below, so a missing word has to end the test here; the words
        // after it are then not checked.
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->wordtyp, 1);
        const NounForms got = nounForms(*r);
        EXPECT_EQ(got.nominative, expected.nominative);
        EXPECT_EQ(got.genitive, expected.genitive);
        EXPECT_EQ(got.partitive, expected.partitive);
        EXPECT_EQ(got.inessive, expected.inessive);
    }
}

TEST_F(FinnishPair, KnownVerbsGiveTheirPersonForms)
{
    // The forms must stand in the order verbForms returns them: six persons of the present, then
    // six of the past.
    struct Case {
        QString infinitive;
        QStringList forms;
    };
    const Case cases[] = {
        {"puhua",
         {"puhun", "puhut", "puhuu", "puhumme", "puhutte", "puhuvat", "puhuin", "puhuit", "puhui", "puhuimme",
          "puhuitte", "puhuivat"}},
        // third persons on a stem of their own
        {"olla",
         {"olen", "olet", "on", "olemme", "olette", "ovat", "olin", "olit", "oli", "olimme", "olitte", "olivat"}},
        {"tietää",
         {"tiedän", "tiedät", "tietää", "tiedämme", "tiedätte", "tietävät", "tiesin", "tiesit", "tiesi", "tiesimme",
          "tiesitte", "tiesivät"}},
        // a third person singular equal to the present stem
        {"saada",
         {"saan", "saat", "saa", "saamme", "saatte", "saavat", "sain", "sait", "sai", "saimme", "saitte", "saivat"}},
        {"etsiä",
         {"etsin", "etsit", "etsii", "etsimme", "etsitte", "etsivät", "etsin", "etsit", "etsi", "etsimme", "etsitte",
          "etsivät"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.infinitive.toStdString());
        const StoredRecord* r = findByL2(records_, c.infinitive);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->wordtyp, 2);
        // The lists are compared as a whole, so a verb without a past stem fails as well: it
        // yields six forms against twelve.
        EXPECT_EQ(verbForms(*r), c.forms);
    }
}

// The endings are UTF-8 literals and have to be decoded as such, or "ä" would not match. Callers
// pass both vowel variants of an ending, because Finnish vowel harmony decides which one a word
// takes.
bool endsWithAny(const QString& text, std::initializer_list<const char*> endings)
{
    for (const char* e : endings)
        if (text.endsWith(QString::fromUtf8(e)))
            return true;
    return false;
}

TEST_F(FinnishPair, EveryNounAndVerbHasItsStemsAndEndings)
{
    int nouns = 0;
    int verbs = 0;
    for (const StoredRecord& r : records_) {
        SCOPED_TRACE(UnicodeToStr(r.l2).toStdString());
        // The short fields hold at most 8 characters.
        for (const QByteArray* q : {&r.q1, &r.q2, &r.q3, &r.q4, &r.q5})
            EXPECT_LE(q->size(), 8);
        if (r.wordtyp == 1) {
            ++nouns;
            // These fields are the inputs of nounForms, and an empty one would make the checks
            // below meaningless. The assertion ends the whole test at the first such noun, while
            // the expectations let the loop go on.
            ASSERT_FALSE(r.baseq.isEmpty() || r.q1.isEmpty() || r.q2.isEmpty() || r.q3.isEmpty());
            EXPECT_TRUE(r.basew.isEmpty() && r.q4.isEmpty() && r.q5.isEmpty());
            // A stem of another word, or endings in the wrong fields, break these.
            const NounForms f = nounForms(r);
            // One letter is compared and no more, since the stem can be much shorter than the
            // word, as with käsi and käden.
            EXPECT_EQ(f.nominative.left(1), f.genitive.left(1));
            EXPECT_TRUE(f.genitive.endsWith(QLatin1Char('n'))) << f.genitive.toStdString();
            EXPECT_TRUE(endsWithAny(f.partitive, {"a", "ä"})) << f.partitive.toStdString();
            EXPECT_TRUE(endsWithAny(f.inessive, {"ssa", "ssä"})) << f.inessive.toStdString();
        } else if (r.wordtyp == 2) {
            ++verbs;
            // q1 and q4 are not demanded because verbForms gives their absence a meaning: the
            // shared stem, and a past form equal to its stem. An empty q2 is refused, so saada
            // cannot store its present form saa as stem "saa" without an ending; it needs a q1
            // such as "sa" with the endings "a" and "avat".
            ASSERT_FALSE(r.baseq.isEmpty() || r.q2.isEmpty() || r.q3.isEmpty() || r.basew.isEmpty() || r.q5.isEmpty());
            const QStringList f = verbForms(r);
            // Twelve forms prove that the past is there and keep the indexes 5 and 11 below in
            // range; those are the third persons plural of present and past.
            ASSERT_EQ(f.size(), 12);
            EXPECT_EQ(UnicodeToStr(r.l2).left(1), f[0].left(1));
            EXPECT_TRUE(endsWithAny(f[5], {"vat", "vät"})) << f[5].toStdString();
            EXPECT_TRUE(endsWithAny(f[11], {"vat", "vät"})) << f[11].toStdString();
        } else {
            EXPECT_TRUE(r.baseq.isEmpty() && r.q1.isEmpty() && r.q2.isEmpty() && r.q3.isEmpty() && r.basew.isEmpty());
        }
    }
    // Without these minimums an empty table would pass, as the loop would have nothing to check.
    EXPECT_GE(nouns, 60);
    EXPECT_GE(verbs, 40);
}

// In this pair baseq and basew hold remarks to be shown and not stems to be joined, so they are
// decoded with UnicodeToStr like the two texts.
TEST(RussianPair, CyrillicAndSupplementsDecode)
{
    const std::vector<StoredRecord> records = storedRecords(QStringLiteral("_enru"));
    const StoredRecord* dog = findByL2(records, QStringLiteral("собака"));
    ASSERT_NE(dog, nullptr);
    EXPECT_EQ(UnicodeToStr(dog->l1), QStringLiteral("dog"));
    EXPECT_EQ(dog->wordtyp, 1);
    EXPECT_EQ(UnicodeToStr(dog->baseq), QStringLiteral("noun, f."));
    EXPECT_EQ(UnicodeToStr(dog->basew), QStringLiteral("собаки (gen. sg.)"));
    ASSERT_NE(findByL2(records, QStringLiteral("Счёт, пожалуйста.")), nullptr);

    int nouns = 0;
    for (const StoredRecord& r : records) {
        const QString l2 = UnicodeToStr(r.l2);
        SCOPED_TRACE(l2.toStdString());
        bool cyrillic = false;
        for (QChar c : l2) {
            // Finds Latin letters that look like Cyrillic ones, such as a Latin "a" inside собака.
            // Spaces, digits and punctuation are not letters and pass, which is why a separate
            // flag asks for at least one Cyrillic character.
            EXPECT_FALSE(c.isLetter() && c.script() != QChar::Script_Cyrillic)
                << "stray letter " << QString(c).toStdString();
            cyrillic = cyrillic || c.script() == QChar::Script_Cyrillic;
        }
        EXPECT_TRUE(cyrillic);
        if (r.wordtyp == 1) {
            ++nouns;
            EXPECT_TRUE(UnicodeToStr(r.baseq).startsWith(QStringLiteral("noun, ")));
            EXPECT_FALSE(UnicodeToStr(r.basew).isEmpty());
        }
    }
    EXPECT_GT(nouns, 0);
}

TEST(GermanPair, NounsCarryTheirArticle)
{
    for (const StoredRecord& r : storedRecords(QStringLiteral("_ende"))) {
        if (r.wordtyp != 1)
            continue;
        const QString l2 = UnicodeToStr(r.l2);
        // The text up to the first space: "der Hund" gives "der". A noun stored without an article
        // gives its whole text here and fails, as does a capitalised "Der".
        const QString article = l2.section(QLatin1Char(' '), 0, 0);
        EXPECT_TRUE(article == "der" || article == "die" || article == "das") << l2.toStdString();
    }
}

} // namespace
