// Builds the installed database: tesmoli_dbbuild <data folder> <output file>.
#include "DatabaseBuilder.h"

#include "storage/SLError.h"

#include <QCoreApplication>
#include <cstdio>
#include <stdexcept>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: tesmoli_dbbuild <data folder> <output file>\n");
        return 2;
    }
    try {
        buildDatabase(QString::fromLocal8Bit(argv[1]), QString::fromLocal8Bit(argv[2]));
    } catch (const TSLError& e) {
        std::fprintf(stderr, "tesmoli_dbbuild: %s\n", e.what());
        return 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "tesmoli_dbbuild: %s\n", e.what());
        return 1;
    }
    return 0;
}
