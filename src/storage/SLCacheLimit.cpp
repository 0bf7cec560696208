#include "SLCacheLimit.h"

#include "SLDB.h"
#include "SLError.h"
#include "SLReader.h"

#include <algorithm>

namespace {

qint64 cacheSize(TSLDatabase& db)
{
    TSLReader size(db, QStringLiteral("PRAGMA cache_size"));
    if (!size.next())
        throw TSLError(QStringLiteral("PRAGMA cache_size gave no value"));
    return size.integer(0);
}

// PRAGMA takes no bound values; the sizes are numbers of our own.
void setCacheSize(TSLDatabase& db, qint64 size)
{
    db.ExecSQL(QStringLiteral("PRAGMA cache_size=%1").arg(size), {}, false);
}

} // namespace

SLCacheLimit::SLCacheLimit(TSLDatabase& db, int kilobytes) : db_(db), previous_(cacheSize(db))
{
    // A negative size counts kibibytes, a positive one pages; a cache already
    // smaller than the limit stays as it is.
    setCacheSize(db_, previous_ < 0 ? std::max(previous_, -qint64(kilobytes)) : -qint64(kilobytes));
}

SLCacheLimit::~SLCacheLimit()
{
    try {
        if (db_.Active())
            setCacheSize(db_, previous_);
    } catch (const TSLError&) {
        // The connection keeps the small cache: slower scans, nothing lost.
    }
}
