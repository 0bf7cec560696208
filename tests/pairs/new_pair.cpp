/*
 * Tests the rules behind the dialogs directly on a database: creating a pair, refusing one, and
 * storing changed settings. A definition is first validated, which returns either nothing or the
 * reason for refusal, and then created or stored, which writes. Results are read back through the
 * catalogue or as raw columns, and row counts taken beforehand show that refused input left the
 * tables alone.
 */
#include "PairsFixture.h"

#include "pairs/NewPair.h"
#include "pairs/PairCatalogue.h"
#include "platform/KeyboardLayouts.h"
#include "storage/CharRef.h"
#include "storage/SLError.h"

#include <functional>

namespace {

class NewPairTest : public PairsFixture {};

TEST_F(NewPairTest, CreatesTheTableAndItsListRow)
{
    // Taken before the creation, since the new row must get the next higher id.
    const qint64 before = scalar(QStringLiteral("SELECT max(Id) FROM lnglist"));
    const PairDefinition d = english();
    EXPECT_EQ(d.audioPrefix1, QStringLiteral("enga"));
    EXPECT_EQ(d.audioPrefix2, QStringLiteral("engb"));
    // An empty result means that there is no objection. A refusal would convert to true.
    ASSERT_FALSE(NewPair::validate(db, d, false));
    const int id = NewPair::create(db, d, false);

    EXPECT_EQ(id, before + 1);
    EXPECT_TRUE(tableExists(QStringLiteral("eng")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM eng")), 0);
    const auto stored = PairCatalogue::readPair(db, QStringLiteral("eng"));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->name, d.name);
    EXPECT_EQ(stored->l1Name, d.l1Name);
    EXPECT_EQ(stored->l2Menu, d.l2Menu);
    EXPECT_EQ(stored->audioPrefix2, QStringLiteral("engb"));
    EXPECT_FALSE(stored->l1Unicode);
    EXPECT_TRUE(stored->l2Unicode);
    EXPECT_EQ(stored->l2Direction, 1);
    EXPECT_EQ(stored->l2Keyboard, 1033);
    EXPECT_EQ(stored->grammar, 1);
    // Texts are stored encoded, never as raw non-ASCII bytes.
    EXPECT_EQ(bytes(QStringLiteral("SELECT texts FROM lnglist WHERE tableq='eng'")), StrToUnicode(d.name));
    EXPECT_EQ(bytes(QStringLiteral("SELECT L1ML FROM lnglist WHERE tableq='eng'")), QByteArray("0"));
    // Defaults of the columns the dialog does not set.
    EXPECT_EQ(scalar(QStringLiteral("SELECT FSize1 FROM lnglist WHERE tableq='eng'")), 17);

    // The Unicode flags decide the column types. L1 is not Unicode here, so L1 and baseq are
    // varchar(255), while L2 is Unicode and gets longtext together with basew.
    EXPECT_EQ(columnType("eng", "L1"), QStringLiteral("varchar(255)"));
    EXPECT_EQ(columnType("eng", "baseq"), QStringLiteral("varchar(255)"));
    EXPECT_EQ(columnType("eng", "L2"), QStringLiteral("longtext"));
    EXPECT_EQ(columnType("eng", "basew"), QStringLiteral("longtext"));
}

// Each case takes a valid definition, breaks it in one way and expects the label and value of that
// refusal.
TEST_F(NewPairTest, RefusalsInTheirOrder)
{
    // Gives the later cases something to clash with: the table "ger", its selection name and the
    // prefixes "gera" and "gerb".
    NewPair::create(db, english(QStringLiteral("ger")), false);
    struct Case {
        const char* what;
        std::function<void(PairDefinition&)> change;
        // Holds the label of the message, the value that caused it, and a flag that is false when
        // the message is shown without a value.
        PairRefusal expected;
        bool reserved = false;
    };
    // Prefixes are compared across both sides: "gerb" is the L2 prefix of "ger" and is refused as
    // an L1 prefix too. "GER" is refused although the list has "ger", so case does not count, and
    // the value is reported as it was typed.
    const Case cases[] = {
        {"reserved table name", [](PairDefinition& d) { d.table = "_eng"; }, {"Label10", {}, false}},
        {"reserved prefix", [](PairDefinition& d) { d.audioPrefix2 = "_engb"; }, {"Label11", {}, false}},
        {"equal prefixes", [](PairDefinition& d) { d.audioPrefix2 = d.audioPrefix1; }, {"Label5", "enga"}},
        {"equal names", [](PairDefinition& d) { d.l2Name = d.l1Name; }, {"Label6", "Čeština"}},
        {"equal menus", [](PairDefinition& d) { d.l2Menu = d.l1Menu; }, {"Label7", "Česky"}},
        {"same language both sides", [](PairDefinition& d) { d.l2Short = d.l1Short; }, {"Label8", "CS"}},
        {"listed table", [](PairDefinition& d) { d.table = "ger"; }, {"Label1", "ger"}},
        {"listed table in other case", [](PairDefinition& d) { d.table = "GER"; }, {"Label1", "GER"}},
        {"program table", [](PairDefinition& d) { d.table = "lang"; }, {"Label1", "lang"}},
        {"listed selection name",
         [](PairDefinition& d) { d.name = english("ger").name; },
         {"Label4", english("ger").name}},
        {"L1 prefix in use", [](PairDefinition& d) { d.audioPrefix1 = "gerb"; }, {"Label2", "gerb"}},
        {"L2 prefix in use", [](PairDefinition& d) { d.audioPrefix2 = "gera"; }, {"Label3", "gera"}},
        {"shipped maker's table",
         [](PairDefinition& d) {
             // The new table name needs new prefixes to match. Reserved-name mode lets the leading
             // underscore pass, so the check gets as far as the table that is already listed.
             d.table = "_csen";
             d.derivePrefixes();
         },
         {"Label1", "_csen"},
         true},
    };
    // Validation must not write, so the count is compared again after all the cases.
    const qint64 rows = scalar(QStringLiteral("SELECT count(*) FROM lnglist"));
    for (const Case& c : cases) {
        PairDefinition d = english();
        c.change(d);
        const PairCheck got = NewPair::validate(db, d, c.reserved);
        ASSERT_TRUE(got) << c.what;
        EXPECT_EQ(*got, c.expected) << c.what;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lnglist")), rows);

    PairDefinition maker = english(QStringLiteral("_mine"));
    EXPECT_FALSE(NewPair::validate(db, maker, true)) << "reserved-name mode lets the maker's names through";
    // The value is added in brackets and quotes with a full stop after it. With the flag false, as
    // in the next check, the text stays exactly as given.
    EXPECT_EQ(refusalMessage({"Label8", "CS"}, "Zkratky nesmí být stejné"),
              QStringLiteral("Zkratky nesmí být stejné (\"CS\")."));
    EXPECT_EQ(refusalMessage({"Label10", {}, false}, "Vyhrazeno"), QStringLiteral("Vyhrazeno"));
}

// The list decides whether a pair exists. A table without a row there is no obstacle and is
// replaced as a whole: its record is gone and the proper columns are there.
TEST_F(NewPairTest, LeftoverTableWithoutListRowIsReplaced)
{
    db.ExecSQL(QStringLiteral("CREATE TABLE eng (x int)"));
    db.ExecSQL(QStringLiteral("INSERT INTO eng VALUES (1)"));
    db.Commit();
    ASSERT_FALSE(NewPair::validate(db, english(), false));
    NewPair::create(db, english(), false);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM eng")), 0);
    EXPECT_EQ(columnType("eng", "Lesson"), QStringLiteral("tinyint(4)"));
}

// Creation checks the name by itself, even when nobody called validate() first, and throws before
// anything is written.
TEST_F(NewPairTest, NamesBreakingTheRuleWriteNothing)
{
    const qint64 rows = scalar(QStringLiteral("SELECT count(*) FROM lnglist"));
    const qint64 langRows = scalar(QStringLiteral("SELECT count(*) FROM lang"));
    // The names break the rule in different ways: a capital, a leading digit, a space, a quote
    // with a semicolon, two of the program's own tables, eleven letters, a leading underscore
    // without reserved-name mode, and no name at all.
    for (const char* name : {"Eng", "1eng", "en g", "eng\";--", "lang", "lnglist", "abcdefghijk", "_eng", ""}) {
        PairDefinition d = english(QString::fromUtf8(name));
        EXPECT_THROW(NewPair::create(db, d, false), TSLError) << name;
    }
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lnglist")), rows);
    // "lang" was among the names tried. Had it been accepted as a leftover, the program's own
    // table would have been replaced and its rows lost.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM lang")), langRows);
}

TEST_F(NewPairTest, StoringSettingsChangesOnlyThatRow)
{
    NewPair::create(db, english(), false);
    NewPair::create(db, english(QStringLiteral("ger")), false);
    PairDefinition d = *PairCatalogue::readPair(db, QStringLiteral("eng"));
    // Equal names on both sides are refused for stored settings just as for a new pair.
    d.l2Name = d.l1Name;
    ASSERT_EQ(PairSettings::validate(db, d), (PairRefusal{"Label6", d.l1Name}));

    // The quotes inside the name check that the encoding brings them back unchanged.
    d.l2Name = QStringLiteral("Angličtina \"britská\"");
    d.name = QStringLiteral("Nové jméno");
    d.l2Short = QStringLiteral("GB");
    d.l1Direction = 3;
    d.l2Keyboard = 2057;
    ASSERT_FALSE(PairSettings::validate(db, d));
    PairSettings::store(db, d);
    // Storing finishes its own transaction, so the caller has nothing left to commit.
    EXPECT_FALSE(db.InTransaction());

    const PairDefinition back = *PairCatalogue::readPair(db, QStringLiteral("eng"));
    EXPECT_EQ(back.l2Name, d.l2Name);
    EXPECT_EQ(back.name, d.name);
    EXPECT_EQ(back.l2Short, QStringLiteral("GB"));
    EXPECT_EQ(back.l1Direction, 3);
    EXPECT_EQ(back.l2Keyboard, 2057);
    // The second pair shows that the update is limited to the row of the given table.
    EXPECT_EQ(PairCatalogue::readPair(db, QStringLiteral("ger"))->name, english("ger").name);
}

TEST_F(NewPairTest, CatalogueLists)
{
    EXPECT_EQ(PairCatalogue::firstGrammarId(db), PairCatalogue::grammarLanguages(db).first().id);
    EXPECT_EQ(PairCatalogue::grammarName(db, PairCatalogue::firstGrammarId(db)),
              PairCatalogue::grammarLanguages(db).first().name);
    NewPair::create(db, english(), false);
    // The 2 asks for the descriptions of the L2 side, among which the new pair's must now appear.
    EXPECT_TRUE(PairCatalogue::menuDescriptions(db, 2).contains(QStringLiteral("Anglicky")));
    const QList<KeyboardLocale> langs = {{1029, "Czech", "CSY", "cz"},
                                         {2057, "English (United Kingdom)", "ENG", "gb"},
                                         {1033, "English (United States)", "ENU", "us"}};
    // The region in brackets is cut off and repeats are dropped, so the two kinds of English give
    // a single entry. The short names come from the first two letters of the abbreviation: CSY
    // gives CS, and both ENG and ENU give EN.
    EXPECT_EQ(PairCatalogue::languageNameSuggestions(langs), (QStringList{"Czech", "English"}));
    EXPECT_EQ(PairCatalogue::shortNameSuggestions(langs), (QStringList{"CS", "EN"}));
}

} // namespace
