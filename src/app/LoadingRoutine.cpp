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
        r.active = loadPairAtStart(db_, settings_.lng());
        r.complete = true;
    } catch (const TSLError& e) {
        report(e.message());
    }
    return r;
}
