#pragma once

#include <QtGlobal>

class TSLDatabase;

// Holds a connection's page cache to a small size while a bulk copy runs and gives
// it its own size back afterwards. A copy of a whole pair table passes each page
// once; kept in the cache, the pages would cost as much memory as the table.
class SLCacheLimit {
public:
    // Throws TSLError when the connection cannot say or change its cache size.
    SLCacheLimit(TSLDatabase& db, int kilobytes);
    ~SLCacheLimit();
    SLCacheLimit(const SLCacheLimit&) = delete;
    SLCacheLimit& operator=(const SLCacheLimit&) = delete;

private:
    TSLDatabase& db_;
    qint64 previous_;
};
