// A bulk copy holds the page cache small and gives the connection its own size back.
#include "StorageFixture.h"
#include "storage/SLCacheLimit.h"

namespace {

qint64 cacheSize(TSLDatabase& db)
{
    TSLDataSet ds(&db);
    ds.setSQL(QStringLiteral("PRAGMA cache_size"));
    ds.Open();
    return ds.Field(0).AsIntegerOr(0);
}

} // namespace

TEST_F(StorageTest, CacheLimitLowersTheCacheForItsScopeOnly)
{
    struct Case {
        const char* what;
        qint64 before; // as PRAGMA cache_size counts: negative kibibytes, positive pages
        qint64 during;
    };
    const Case cases[] = {
        {"the connection's own large cache", cacheSize(*db), -4096},
        {"a cache already smaller", -1000, -1000},
        {"a cache counted in pages", 20000, -4096},
    };
    for (const Case& c : cases) {
        db->ExecSQL(QStringLiteral("PRAGMA cache_size=%1").arg(c.before), {}, false);
        {
            const SLCacheLimit limit(*db, 4096);
            EXPECT_EQ(cacheSize(*db), c.during) << c.what;
        }
        EXPECT_EQ(cacheSize(*db), c.before) << c.what;
    }
}
