/*
 * Keeps the settings row in memory and in step with the table lang. The list TESMOLI_LANG_COLUMNS
 * is expanded twice, once into a setter for each column and once into the reads of load(), so a
 * column added there gets both. A setter changes the member first and then, unless loading_ is
 * set, goes through write(), which also stops on a read-only database. load() fills the members
 * directly and so never writes back. The panel functions at the end reach some of the same members
 * by column name.
 */
#include "Settings.h"

#include "storage/CharRef.h"
#include "storage/SLDB.h"
#include "storage/SLDataSet.h"

// On a database that can only be read a choice holds for this run only: the
// learner was told at start-up that nothing is stored.
void Settings::write(const char* column, int value)
{
    if (db_.ReadOnly())
        return;
    // The column name is pasted into the statement, since a placeholder can stand only for a
    // value; it must come from the column list. There is no WHERE, so every row of lang is
    // updated, while load() reads just the first.
    db_.ExecSQL(QStringLiteral("UPDATE lang SET %1=?").arg(QLatin1String(column)), {value});
    db_.Commit();
}

// Text arrives here already encoded by its setter and is bound as bytes, just as load() reads it
// back with AsBytes().
void Settings::write(const char* column, const QByteArray& value)
{
    if (db_.ReadOnly())
        return;
    db_.ExecSQL(QStringLiteral("UPDATE lang SET %1=?").arg(QLatin1String(column)), {value});
    db_.Commit();
}

// Setters: the value in memory always, the column only outside loading.
#define TESMOLI_DEFINE_INT(getter, setter, column)                                                                     \
    void Settings::setter(int value)                                                                                   \
    {                                                                                                                  \
        getter##_ = value;                                                                                             \
        if (!loading_)                                                                                                 \
            write(column, value);                                                                                      \
    }
// NAME and CODE setters differ only in how the text is encoded for the column; the member keeps
// the QString as given. A value equal to the old one is written too.
#define TESMOLI_DEFINE_NAME(getter, setter, column)                                                                    \
    void Settings::setter(const QString& value)                                                                        \
    {                                                                                                                  \
        getter##_ = value;                                                                                             \
        if (!loading_)                                                                                                 \
            write(column, StrToUnicode(value));                                                                        \
    }
#define TESMOLI_DEFINE_CODE(getter, setter, column)                                                                    \
    void Settings::setter(const QString& value)                                                                        \
    {                                                                                                                  \
        getter##_ = value;                                                                                             \
        if (!loading_)                                                                                                 \
            write(column, ToCodePage(value));                                                                          \
    }
// The kind given in the list is pasted onto the macro name, so it must be INT, NAME or CODE;
// another kind needs its own DEFINE and READ macros here and a DECLARE macro in the header.
#define TESMOLI_DEFINE(kind, getter, setter, column) TESMOLI_DEFINE_##kind(getter, setter, column)
TESMOLI_LANG_COLUMNS(TESMOLI_DEFINE)
#undef TESMOLI_DEFINE

void Settings::load()
{
    TSLDataSet ds(&db_, QStringLiteral("SLQuerySet"));
    ds.SLOptions |= soTextAsMemo;
    ds.setSQL(QStringLiteral("SELECT * FROM lang"));
    ds.Open();
    // With no row in lang the form defaults from the header stay in force.
    if (ds.Eof())
        return;
    // A column that the table lacks leaves its member alone, and the current value is also handed
    // to AsIntegerOr as the fallback. For example, without a cyklc column cyklc_ stays 300 on a
    // fresh object.
    auto readInt = [&ds](const char* column, int& target) {
        const int i = ds.FieldIndex(QLatin1String(column));
        if (i >= 0)
            target = int(ds.Field(i).AsIntegerOr(target));
    };
    auto readName = [&ds](const char* column, QString& target) {
        const int i = ds.FieldIndex(QLatin1String(column));
        if (i >= 0)
            target = UnicodeToStr(ds.Field(i).AsBytes());
    };
    // Code columns share the reader of the name columns, so a change to readName affects both
    // kinds.
    auto readCode = readName;
#define TESMOLI_READ_INT(getter, column) readInt(column, getter##_);
#define TESMOLI_READ_NAME(getter, column) readName(column, getter##_);
#define TESMOLI_READ_CODE(getter, column) readCode(column, getter##_);
#define TESMOLI_READ(kind, getter, setter, column) TESMOLI_READ_##kind(getter, column)
    TESMOLI_LANG_COLUMNS(TESMOLI_READ)
#undef TESMOLI_READ
}

// The lang columns that say whether a side panel (or indicator) is shown.
// clang-format off
#define TESMOLI_PANEL_COLUMNS(X) \
    X(SelE) X(TstE) X(AudE) X(BsvE) X(DataE) X(StaE) X(WrtE) X(CondE) X(ChartE) X(StatusE) X(ColorsE) X(StaE1) \
    X(StaE2) X(OutBar)
// clang-format on

int Settings::panelShown(const QString& column) const
{
// Expands to one comparison per panel, so for SelE the class needs a member SelE_. Names are
// compared with case, and the stored number is returned as it is, not reduced to 0 or 1.
#define TESMOLI_PANEL(c)                                                                                               \
    if (column == QLatin1String(#c))                                                                                   \
        return c##_;
    TESMOLI_PANEL_COLUMNS(TESMOLI_PANEL)
#undef TESMOLI_PANEL
    return 0;
}

bool Settings::setPanelShown(const QString& column, bool shown)
{
// Goes through the generated setter (setSelE for SelE), so the loading flag and the read-only test
// hold here too. An unknown name changes nothing and gives false.
#define TESMOLI_PANEL(c)                                                                                               \
    if (column == QLatin1String(#c)) {                                                                                 \
        set##c(shown ? 1 : 0);                                                                                         \
        return true;                                                                                                   \
    }
    TESMOLI_PANEL_COLUMNS(TESMOLI_PANEL)
#undef TESMOLI_PANEL
    return false;
}
