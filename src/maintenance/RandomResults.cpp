/*
 * Gives each record of a server table random answer counters whose range depends on its record
 * number. fillRandomResults reads the IDs, asks counterBand for the range of each one and sends an
 * UPDATE where there is a range. One commit after the loop ends the work.
 */
#include "RandomResults.h"

#include "MySQLConnection.h"

#include <QRandomGenerator>
#include <array>

CounterBand counterBand(int id)
{
    struct Band {
        int last;
        int low;
        int high;
    };
    static constexpr std::array<Band, 19> bands = {{{300, 8, 29},
                                                    {400, 7, 29},
                                                    {500, 7, 24},
                                                    {700, 6, 24},
                                                    {800, 4, 24},
                                                    {1000, 3, 19},
                                                    {1100, 4, 14},
                                                    {1200, 0, 14},
                                                    {1400, 0, 7},
                                                    {1600, 0, 3},
                                                    {1700, 0, 3},
                                                    {1900, 0, 2},
                                                    {2200, 0, 1},
                                                    {2300, 0, 2},
                                                    {2500, 0, 1},
                                                    {2800, 0, 2},
                                                    {2900, 0, 1},
                                                    {3300, 0, 0},
                                                    {0, -1, -1}}};
    if (id < 1)
        return {};
    // The bands are ordered by their last number, so the first that reaches the id is the right
    // one: 350 is past 300, stops at 400 and gives 7 to 29. The closing entry with last 0 is never
    // matched, so an id above 3300 ends at {-1, -1}.
    for (const Band& b : bands)
        if (b.last > 0 && id <= b.last)
            return {b.low, b.high};
    return {};
}

int fillRandomResults(TMySQLConnection& server, const QString& table, const std::function<int(int, int)>& random)
{
    const QString t = TMySQLConnection::quoted(table);
    // bounded excludes its upper limit, so high + 1 is needed for high itself to be drawn; a band
    // of 0 to 0 gives 0.
    auto draw =
        random ? random : [](int low, int high) { return int(QRandomGenerator::global()->bounded(low, high + 1)); };
    const MySQLResult ids = server.Query(QStringLiteral("SELECT ID FROM ") + t + QStringLiteral(" ORDER BY ID"));
    const QString update = QStringLiteral("UPDATE %1 SET GoodAnsWA=?, GoodAnsWAF=?, GoodAnsQS=?, GoodAnsQSF=?, "
                                          "BadAnsWA=?, BadAnsWAF=?, BadAnsQS=?, BadAnsQSF=? WHERE ID=?")
                               .arg(t);
    int changed = 0;
    for (int i = 0; i < ids.rows.size(); ++i) {
        const int id = ids.value(i, QStringLiteral("ID")).toInt();
        const CounterBand band = counterBand(id);
        if (!band.valid())
            continue;
        // The placeholders are bound by position: eight draws for the SET list, then the ID for
        // WHERE.
        SLParams values;
        for (int c = 0; c < 8; ++c)
            values << draw(band.low, band.high);
        values << id;
        server.ExecSQL(update, values);
        ++changed;
    }
    server.Commit();
    return changed;
}
