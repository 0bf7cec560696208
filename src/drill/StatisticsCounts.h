#pragma once

#include "core/Selection.h"

#include <QHash>
#include <QList>
#include <QString>

class TSLDatabase;

// Several record counts of one table in a single scan over the rows meeting a
// condition. Each count equals "SELECT COUNT(GoodAnsWA) as CNT FROM <table>
// WHERE <scan condition> AND <its own condition>", so a refresh reads the table
// once or twice instead of once per number.
class StatisticsCountScan {
public:
    explicit StatisticsCountScan(SqlClause where) : where_(std::move(where)) {}

    // Every row of the scan.
    void addTotal(const QString& name);
    // The rows of the scan that also meet `condition`.
    void addCount(const QString& name, const SqlClause& condition);
    // Rows whose `counter` is above 0 and rows whose `counter` reaches `threshold`,
    // among the rows of the scan that meet `condition` (no condition when empty).
    void addCounter(const QString& rightOnceName, const QString& fulfilledName, const QString& counter, int threshold,
                    const SqlClause& condition = {});
    bool isEmpty() const { return terms_.isEmpty(); }

    // The statement and its bound values.
    SqlClause statement(const QString& table) const;
    // Runs the scan; every name added maps to its count.
    QHash<QString, int> run(TSLDatabase& db, const QString& table) const;

private:
    enum class Kind { Total, Count, Counter };
    struct Term {
        Kind kind;
        QString name, second, counter;
        int threshold = 0;
        SqlClause condition;
    };
    SqlClause where_;
    QList<Term> terms_;
};
