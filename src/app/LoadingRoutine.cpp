#include "LoadingRoutine.h"

#include "core/Settings.h"
#include "localisation/FixedMessages.h"
#include "storage/SLDB.h"
#include "storage/SLError.h"

#include <QDir>
#include <QFileInfo>
#include <sqlite3.h>

namespace {

bool isDamage(int code)
{
    return code == SQLITE_CORRUPT || code == SQLITE_NOTADB;
}

} // namespace

void LoadingRoutine::report(const QString& message) const
{
    if (onError)
        onError(message);
}

QString LoadingRoutine::shownPath() const
{
    return QDir::toNativeSeparators(QFileInfo(db_.DBName).absoluteFilePath());
}

bool LoadingRoutine::reportFailure(const TSLError& e)
{
    if (!isDamage(e.code())) {
        report(e.message());
        return false;
    }
    try {
        db_.Close();
    } catch (const TSLError&) {
        // Closing a damaged file may fail too; the message below says it all.
    }
    report(fixedMessage("x_DbDamaged") + shownPath());
    return true;
}

bool LoadingRoutine::open(LoadingResult& r)
{
    if (db_.Active())
        return r.opened = true;
    if (!QFileInfo::exists(db_.DBName)) {
        report(fixedMessage("x_DbMissing") + shownPath());
        return false;
    }
    try {
        db_.Open();
    } catch (const TSLError& e) {
        reportFailure(e);
        return false;
    }
    // No tables at all: an empty file left where the database was, or a schema
    // too damaged to read.
    if (db_.catalogue().isEmpty()) {
        db_.Close();
        report(fixedMessage("x_DbDamaged") + shownPath());
        return false;
    }
    r.openedReadOnly = db_.ReadOnly();
    return r.opened = true;
}

bool LoadingRoutine::countLessonsLater(PairLoad& load, LessonCountInPieces& pieces)
{
    try {
        pieces.readPiece(db_, load);
    } catch (const TSLError& e) {
        return !reportFailure(e);
    }
    return true;
}

LoadingResult LoadingRoutine::run(QObject* textRoot)
{
    LoadingResult r;
    if (!open(r))
        return r;

    try {
        r.languages = LANGSET(db_);
        r.languageRead = true;
    } catch (const TSLError& e) {
        reportFailure(e);
        return r;
    }
    try {
        language_.APPLNGCHNG(r.languages.current, textRoot);
        r.languageApplied = true;
    } catch (const TSLError& e) {
        // The built-in (or last) texts stay; the pair and settings still load.
        if (reportFailure(e))
            return r;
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
        r.active = loadPairAtStart(db_, settings_.lng(), !lessonsLater);
        r.complete = true;
    } catch (const TSLError& e) {
        reportFailure(e);
    }
    return r;
}
