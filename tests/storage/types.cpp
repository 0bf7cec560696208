/*
 * Checks two pieces of text parsing that need no open database: how a column's declared type
 * becomes a field kind and size, and which table a SELECT is taken to update. Both tests run a
 * table of cases and print the failing input.
 */
#include "storage/SLDataSet.h"
#include "storage/SLField.h"

#include <gtest/gtest.h>

TEST(DeclaredTypes, MapToFieldKinds)
{
    // The size is the first number in the brackets for text and fixed-point kinds, as 10 in
    // "varchar(10)" and 12 in "numeric(12,4)", and 255 where none can be read. Names are matched
    // whatever their case. Brackets can change the kind: "integer" and "INT" give Integer, but
    // "int(8)" gives Text. The options matter only for certain names: soTextAsMemo turns "text"
    // into Memo but leaves "longtext" as Text.
    struct Case {
        const char* type;
        unsigned options;
        TSLFieldKind kind;
        int size;
    } cases[] = {
        {"varchar(10)", kDefaultSLOptions, TSLFieldKind::Text, 10},
        {"VARCHAR(248)", kDefaultSLOptions, TSLFieldKind::Text, 248},
        {"nvarchar", kDefaultSLOptions, TSLFieldKind::Text, 255},
        {"varchar(abc)", kDefaultSLOptions, TSLFieldKind::Text, 255},
        {"varyingcharacter(20)", kDefaultSLOptions, TSLFieldKind::Text, 20},
        {"text", kDefaultSLOptions, TSLFieldKind::Text, 255},
        {"text", kDefaultSLOptions | soTextAsMemo, TSLFieldKind::Memo, 255},
        {"longtext", kDefaultSLOptions | soTextAsMemo, TSLFieldKind::Text, 255},
        {"float", kDefaultSLOptions, TSLFieldKind::Float, 255},
        {"float(10,2)", kDefaultSLOptions, TSLFieldKind::Float, 255},
        {"float(10,2)", kDefaultSLOptions | soRangedFloatsAsBCD, TSLFieldKind::FixedPoint, 10},
        {"NUMERIC", kDefaultSLOptions, TSLFieldKind::Float, 255},
        {"numeric(12,4)", kDefaultSLOptions, TSLFieldKind::FixedPoint, 12},
        {"clob", kDefaultSLOptions, TSLFieldKind::Memo, 255},
        {"blob", kDefaultSLOptions, TSLFieldKind::Blob, 255},
        {"boolean", kDefaultSLOptions, TSLFieldKind::Boolean, 255},
        {"integer", kDefaultSLOptions, TSLFieldKind::Integer, 255},
        {"INT", kDefaultSLOptions, TSLFieldKind::Integer, 255},
        {"int(8)", kDefaultSLOptions, TSLFieldKind::Text, 255},
        {"tinyint(3)", kDefaultSLOptions, TSLFieldKind::Text, 255},
        {"timestamp", kDefaultSLOptions, TSLFieldKind::DateTime, 255},
        {"date", kDefaultSLOptions, TSLFieldKind::Text, 255},
    };
    for (const Case& c : cases) {
        const TSLFieldDef def = SLFieldDefForType(QString::fromLatin1(c.type), c.options);
        EXPECT_EQ(def.kind, c.kind) << c.type;
        EXPECT_EQ(def.size, c.size) << c.type;
    }
}

TEST(UpdatingTableName, TakesTableAndAlias)
{
    // An alias follows the table name after a space, with AS dropped: "_csen AS w" gives "_csen
    // w". Words such as "where", "order" and "left" must not be taken for an alias, a join yields
    // its first table, and a query without FROM yields an empty name.
    struct Case {
        const char* sql;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM lang", "lang"},
        {"select * from lnglist order by Id", "lnglist"},
        {"SELECT L2 FROM res_en WHERE Lesson=1 or Lesson=8 ORDER BY Lesson,Id", "res_en"},
        {"SELECT * FROM _csen AS w WHERE Id=1", "_csen w"},
        {"SELECT * FROM _csen w", "_csen w"},
        {"SELECT * FROM\r\n_csen;", "_csen"},
        {"SELECT * FROM a left join b on a.x=b.x", "a"},
        {"SELECT 1", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TSLDataSet::deriveUpdatingTableName(QString::fromLatin1(c.sql)), QString::fromLatin1(c.expected))
            << c.sql;
}
