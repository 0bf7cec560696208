#pragma once

#include "SettingsColumns.h"

#include <QString>

class TSLDatabase;

// Typed access to the settings row `lang`. Each setter stores the value and, unless
// the loading flag is set or the database can only be read, writes its one column
// with one UPDATE and a commit.
// Values start at the form defaults and are replaced by load().
class Settings {
public:
    explicit Settings(TSLDatabase& db) : db_(db) {}

    // Reads "SELECT * FROM lang"; throws TSLError when the statement fails.
    void load();

    // While set, setters change the value in memory only (the loading routine
    // pushes stored values into controls whose handlers call the setters).
    bool loading() const { return loading_; }
    void setLoading(bool on) { loading_ = on; }

    class LoadingGuard {
    public:
        explicit LoadingGuard(Settings& s) : s_(s), was_(s.loading()) { s_.setLoading(true); }
        ~LoadingGuard() { s_.setLoading(was_); }
        LoadingGuard(const LoadingGuard&) = delete;
        LoadingGuard& operator=(const LoadingGuard&) = delete;

    private:
        Settings& s_;
        bool was_;
    };

#define TESMOLI_DECLARE_INT(getter, setter)                                                                            \
    int getter() const                                                                                                 \
    {                                                                                                                  \
        return getter##_;                                                                                              \
    }                                                                                                                  \
    void setter(int value);
#define TESMOLI_DECLARE_TEXT(getter, setter)                                                                           \
    const QString& getter() const                                                                                      \
    {                                                                                                                  \
        return getter##_;                                                                                              \
    }                                                                                                                  \
    void setter(const QString& value);
#define TESMOLI_DECLARE(kind, getter, setter, column) TESMOLI_DECLARE_##kind(getter, setter)
#define TESMOLI_DECLARE_NAME TESMOLI_DECLARE_TEXT
#define TESMOLI_DECLARE_CODE TESMOLI_DECLARE_TEXT
    TESMOLI_LANG_COLUMNS(TESMOLI_DECLARE)
#undef TESMOLI_DECLARE
#undef TESMOLI_DECLARE_INT
#undef TESMOLI_DECLARE_TEXT
#undef TESMOLI_DECLARE_NAME
#undef TESMOLI_DECLARE_CODE

    // The panel shown flags by column name ("SelE", "StaE", ...), for the code
    // that treats the eleven panels alike; false for an unknown name.
    bool setPanelShown(const QString& column, bool shown);
    int panelShown(const QString& column) const;

private:
    void write(const char* column, int value);
    void write(const char* column, const QByteArray& value);

    TSLDatabase& db_;
    bool loading_ = false;

    QString lng_;
    int cyklc_ = 300, notestrght_ = 5, notestbad_ = 1000, answertime_ = 10, readtime_ = 3;
    QString name1_, name2_;
    int whoq_ = 0, wrotedq_ = 0, directionq_ = 0, limitq_ = 0, cless_ = 0, clesson_ = 1, typeqq_ = 0;
    int MinGood_ = 0, MinGoodN_ = 300, MinBad_ = 0, MinBadN_ = 300, MaxGood_ = 0, MaxGoodN_ = 300;
    int MaxBad_ = 0, MaxBadN_ = 300, RCLimit_ = 0, RCLimitN_ = 300;
    int voice1_1_ = 1, voice1_2_ = 1, voice2_1_ = 1, voice2_2_ = 1, voice2_3_ = 1;
    int cdd_ = 0;
    QString cdq_ = QStringLiteral("d");
    int PanelQ_ = 0, PanelA_ = 0, OutBar_ = 1;
    int SelE_ = 1, TstE_ = 1, AudE_ = 1, BsvE_ = 1, DataE_ = 1;
    int StaE_ = 1, WrtE_ = 1, CondE_ = 1, ChartE_ = 1, StatusE_ = 1, ColorsE_ = 1;
    int StaE1_ = 1, StaE2_ = 0, TimeE_ = 1, Ind1_ = 1, Ind2_ = 1;
    int PanelClr_ = 16777215, PanelClrG_ = 1, PanelClrS_ = 16777215, PanelClrE_ = 15780518;
    int MaL_ = 2000, MaT_ = 2000, MaR_ = 2000, MaB_ = 2000, PW_ = 21000, PH_ = 29700;
};
