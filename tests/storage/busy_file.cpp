// Another reader of the database file (the sqlite3 shell, a backup tool) holds
// its lock for a moment: the program's write waits for it instead of failing
// with "database is locked".
#include "StorageFixture.h"

#include <chrono>
#include <future>
#include <sqlite3.h>
#include <thread>

TEST_F(StorageTest, AWriteWaitsForAnotherReaderOfTheFile)
{
    exec(QStringLiteral("CREATE TABLE t (a integer)"));
    exec(QStringLiteral("INSERT INTO t (a) VALUES (1)"));

    std::promise<void> reading;
    std::thread reader([&, file = path().toUtf8()] {
        sqlite3* other = nullptr;
        sqlite3_open_v2(file.constData(), &other, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(other, "BEGIN; SELECT count(*) FROM t;", nullptr, nullptr, nullptr);
        reading.set_value();
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    reading.get_future().wait();
    EXPECT_NO_THROW(exec(QStringLiteral("INSERT INTO t (a) VALUES (2)")));
    reader.join();
    EXPECT_EQ(query(QStringLiteral("SELECT count(*) FROM t"))->Field(0).AsIntegerOr(-1), 2);
}
