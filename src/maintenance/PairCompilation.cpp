/*
 * Fills a target pair in two passes inside one transaction: the first source is copied in by a
 * single INSERT, then each row of the second source updates the target rows with the same key.
 * When matching by text, baseq holds the key between the passes and is emptied before the commit.
 */
#include "PairCompilation.h"

#include "MySQLConnection.h"

namespace {

QString sideColumn(PairSide side)
{
    return side == PairSide::L1 ? QStringLiteral("L1") : QStringLiteral("L2");
}

} // namespace

int compilePairs(TMySQLConnection& server, const PairCompilation& c, const std::function<void(int)>& progress)
{
    const QString s1 = TMySQLConnection::quoted(c.first);
    const QString s2 = TMySQLConnection::quoted(c.second);
    const QString t = TMySQLConnection::quoted(c.target);
    // Example by text: the first source has L1 "pes", L2 "dog" and gives side L2, so the target
    // gets L1 "dog" and baseq "pes". A second-source row with L1 "pes" and L2 "Hund" then finds it
    // through baseq and sets L2 to "Hund".
    const bool byText = c.index == MergeIndex::L1;

    server.StartTransaction();
    int done = 0;
    try {
        // The target keeps the first source's record numbers, so that matching by
        // number in the second step finds the same records.
        server.ExecSQL(byText ? QStringLiteral("INSERT INTO %1 (ID, L1, Lesson, Typeq, baseq) "
                                               "SELECT ID, %2, Lesson, Typeq, L1 FROM %3 ORDER BY ID")
                                    .arg(t, sideColumn(c.firstSide), s1)
                              : QStringLiteral("INSERT INTO %1 (ID, L1, Lesson, Typeq) "
                                               "SELECT ID, %2, Lesson, Typeq FROM %3 ORDER BY ID")
                                    .arg(t, sideColumn(c.firstSide), s1));

        // The whole second source is in memory before the first update runs.
        const MySQLResult rows =
            server.Query(QStringLiteral("SELECT ID,L1,L2,basew,baseq FROM ") + s2 +
                         (byText ? QStringLiteral(" ORDER BY L1") : QStringLiteral(" ORDER BY ID")));
        const QString update = QStringLiteral("UPDATE %1 SET L2=?, basew=? WHERE %2=?")
                                   .arg(t, byText ? QStringLiteral("baseq") : QStringLiteral("ID"));
        const int side = rows.column(sideColumn(c.secondSide));
        const int basew = rows.column(QStringLiteral("basew"));
        const int key = rows.column(byText ? QStringLiteral("L1") : QStringLiteral("ID"));
        // Keeps null as null instead of empty text; a null key equals nothing in SQL, so its
        // update changes no row.
        auto bound = [](const std::optional<QByteArray>& v) { return v ? SLValue(*v) : SLValue(); };
        for (const auto& row : rows.rows) {
            server.ExecSQL(update, {bound(row[side]), bound(row[basew]), bound(row[key])});
            // Counts rows read, whether or not they matched. For repeated keys the later row
            // overwrites the earlier.
            ++done;
            if (progress)
                progress(done);
        }
        if (byText)
            server.ExecSQL(QStringLiteral("UPDATE %1 SET baseq=?").arg(t), {QByteArray("")});
        server.Commit();
    } catch (...) {
        // Also reached when progress throws, which undoes the insert as well.
        server.Rollback();
        throw;
    }
    return done;
}
