// The trainer's own tables on databases from before them: made on first use
// where the file can be written, and left alone where it can only be read.
#include "StorageFixture.h"

#include "storage/SLTransaction.h"
#include "storage/TrainerTables.h"

using TrainerTablesTest = StorageTest;

TEST_F(TrainerTablesTest, MadeOnFirstUseAndKeptWithTheCallersCommit)
{
    EXPECT_FALSE(TrainerTables::present(*db));
    TrainerTables::forgetPair(*db, QStringLiteral("abc")); // nothing to forget yet
    {
        SLTransaction write(*db);
        ASSERT_TRUE(TrainerTables::ensure(*db));
        // Left without commit: the tables go with the rest of the write.
    }
    EXPECT_FALSE(TrainerTables::present(*db));
    {
        SLTransaction write(*db);
        ASSERT_TRUE(TrainerTables::ensure(*db));
        write.commit();
    }
    reopen();
    EXPECT_TRUE(TrainerTables::present(*db));
    EXPECT_TRUE(TrainerTables::ensure(*db));
}

TEST_F(TrainerTablesTest, ADatabaseThatCanOnlyBeReadStaysAsItIs)
{
    db->Close();
    db->OpenReadOnly = true;
    db->Open();
    EXPECT_FALSE(TrainerTables::ensure(*db));
    EXPECT_FALSE(TrainerTables::present(*db));
    TrainerTables::forgetRecord(*db, QStringLiteral("abc"), 1);
}
