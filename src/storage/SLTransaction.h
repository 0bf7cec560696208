#pragma once

#include "SLDB.h"

// A write that spans statements: begun here, committed by commit(), rolled back
// when the scope is left without it (an exception on the way), so that either
// every statement of the write is stored or none is.
class SLTransaction {
public:
    explicit SLTransaction(TSLDatabase& db) : db_(db) { db_.StartTransaction(); }
    ~SLTransaction()
    {
        if (committed_ || !db_.InTransaction())
            return;
        try {
            db_.Rollback();
        } catch (...) {
            // The error that left the scope is the one to report.
        }
    }
    SLTransaction(const SLTransaction&) = delete;
    SLTransaction& operator=(const SLTransaction&) = delete;

    void commit()
    {
        db_.Commit();
        committed_ = true;
    }

private:
    TSLDatabase& db_;
    bool committed_ = false;
};
