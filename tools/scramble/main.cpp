// Prepares audio material: turns a plain clip (.wav) into the scrambled form (.awf)
// the trainer reads, or back with --plain.
#include "audio/Scramble.h"
#include "audio/waveio.h"

#include <QFile>
#include <QString>
#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    const bool plain = argc == 4 && std::strcmp(argv[1], "--plain") == 0;
    if (argc != 3 && !plain) {
        std::fprintf(stderr, "usage: tesmoli_scramble [--plain] <input> <output>\n");
        return 2;
    }
    const QString in = QString::fromLocal8Bit(argv[argc - 2]);
    const QString out = QString::fromLocal8Bit(argv[argc - 1]);
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", argv[argc - 2]);
        return 1;
    }
    const QByteArray image = f.readAll();
    QByteArray result;
    try {
        if (plain) {
            result = unscrambleImage(image);
            TMemoryWaveStream check(result);
        } else {
            // Only a readable wave file is worth scrambling; its header must lie in the plain first block.
            TMemoryWaveStream check(image);
            if (check.dataOffset() > AwfBlockLength) {
                std::fprintf(stderr, "%s: the wave header is longer than one block\n", argv[argc - 2]);
                return 1;
            }
            result = scrambleImage(image);
        }
    } catch (const EWaveStreamError& e) {
        std::fprintf(stderr, "%s: %s\n", argv[argc - 2], e.what());
        return 1;
    }
    QFile o(out);
    if (!o.open(QIODevice::WriteOnly | QIODevice::Truncate) || o.write(result) != result.size()) {
        std::fprintf(stderr, "cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
