// Builds the installed database:  tesmoli_dbbuild <data folder> <output file>
// Refreshes an installation's texts: tesmoli_dbbuild --refresh-texts <built database> <installed database>
// Lists the slots for translators:  tesmoli_dbbuild --slot-sheet <data folder>
#include "DatabaseBuilder.h"
#include "SlotSheet.h"

#include "localisation/TextTableRefresh.h"
#include "storage/SLError.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstring>
#include <stdexcept>

// Returns 0 on success, 1 when the work throws, with the message on stderr, and 2 for wrong
// arguments.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // With the program name counted, the refresh form has four arguments, and the other two forms
    // have three.
    const bool refresh = argc == 4 && std::strcmp(argv[1], "--refresh-texts") == 0;
    // This must be tested before the build form, which also has three arguments and would take
    // "--slot-sheet" for a data folder. The sheet goes to stdout as UTF-8.
    if (argc == 3 && std::strcmp(argv[1], "--slot-sheet") == 0) {
        try {
            std::fputs(slotSheet(QString::fromLocal8Bit(argv[2])).toUtf8().constData(), stdout);
        } catch (const std::exception& e) {
            std::fprintf(stderr, "tesmoli_dbbuild: %s\n", e.what());
            return 1;
        }
        return 0;
    }
    if (argc != 3 && !refresh) {
        std::fprintf(stderr, "usage: tesmoli_dbbuild <data folder> <output file>\n"
                             "       tesmoli_dbbuild --refresh-texts <built database> <installed database>\n"
                             "       tesmoli_dbbuild --slot-sheet <data folder>\n");
        return 2;
    }
    try {
        if (refresh) {
            const int tables = refreshTextTables(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
            // When no table was refreshed, the run prints nothing and still succeeds.
            if (tables > 0)
                std::printf("-- Program texts brought up to date in %s (%d text tables)\n", argv[3], tables);
        } else {
            buildDatabase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tesmoli_dbbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
