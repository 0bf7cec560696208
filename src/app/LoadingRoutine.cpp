#include "LoadingRoutine.h"

#include "core/Settings.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"

void LoadingRoutine::report(const QString& message) const
{
    if (onError)
        onError(message);
}

LoadingResult LoadingRoutine::run(QObject* textRoot)
{
    LoadingResult r;
    try {
        if (!db_.Active())
            db_.Open();
        r.opened = true;
    } catch (const TSLError& e) {
        report(e.message());
        return r;
    }

    try {
        r.languages = LANGSET(db_);
        r.languageRead = true;
    } catch (const TSLError& e) {
        report(e.message());
        return r;
    }
    try {
        language_.APPLNGCHNG(r.languages.current, textRoot);
        r.languageApplied = true;
    } catch (const TSLError& e) {
        // The built-in (or last) texts stay; the pair and settings still load.
        report(e.message());
    }

    Settings::LoadingGuard loading(settings_);
    try {
        r.pairs = readPairList(db_);
        settings_.load();
        // A user without a name goes by the default name of the program language;
        // it is stored only once the learner names the user.
        if (settings_.name1().isEmpty())
            settings_.setName1(language_.text(QStringLiteral("x_User1")));
        if (settings_.name2().isEmpty())
            settings_.setName2(language_.text(QStringLiteral("x_User2")));
        r.active = loadPairAtStart(db_, settings_.lng());
        r.complete = true;
    } catch (const TSLError& e) {
        report(e.message());
    }
    return r;
}
