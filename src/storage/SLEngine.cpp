/*
 * Counts the linked SQLite as connected when its version number reaches 3000000, which is how
 * SQLite encodes 3.0.0.
 */
#include "SLEngine.h"

#include <sqlite3.h>

TSLEngine::TSLEngine(QString libraryName) : libraryName_(std::move(libraryName))
{
    connected_ = sqlite3_libversion_number() >= 3000000;
}

TSLEngine& TSLEngine::instance()
{
    static TSLEngine engine;
    return engine;
}

QString TSLEngine::libVersion() const
{
    return QString::fromLatin1(sqlite3_libversion());
}
