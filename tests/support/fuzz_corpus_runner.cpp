// Runs the fuzz entry point without libFuzzer: every seed of the corpus folder and
// a fixed set of mutations of it (truncations, flipped bytes, altered size fields).
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cstdint>
#include <cstdio>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

void run(const QByteArray& b)
{
    // The entry point's return value is dropped, so a failing input shows itself only by ending
    // the process.
    LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(b.constData()), size_t(b.size()));
}

} // namespace

int main(int argc, char** argv)
{
    const QByteArray name = QFileInfo(QString::fromLocal8Bit(argv[0])).fileName().toLocal8Bit();
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <corpus folder>\n", name.constData());
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    // The order by name matters because the seeds share one random generator: adding or renaming a
    // file shifts the mutations of the files after it.
    const auto files = dir.entryInfoList(QDir::Files, QDir::Name);
    if (files.isEmpty()) {
        std::fprintf(stderr, "empty corpus %s\n", argv[1]);
        return 1;
    }
    QRandomGenerator rng(20240611); // fixed: a failure repeats
    long cases = 0;
    for (const QFileInfo& fi : files) {
        QFile f(fi.filePath());
        if (!f.open(QIODevice::ReadOnly))
            return 1;
        const QByteArray seed = f.readAll();
        run(seed);
        // The bound is inclusive, so a 3-byte seed gives the cuts 0, 1, 2 and 3, and an empty seed
        // still gives one case.
        for (int cut = 0; cut <= seed.size(); ++cut, ++cases)
            run(seed.left(cut));
        for (int i = 0; i < 3000 && !seed.isEmpty(); ++i, ++cases) {
            QByteArray m = seed;
            // One to four edits build on each other, which is why the position below is drawn from
            // the current size of m and not from the seed's.
            const int edits = 1 + int(rng.bounded(4));
            for (int e = 0; e < edits; ++e) {
                const int at = int(rng.bounded(quint32(m.size())));
                switch (rng.bounded(4)) {
                case 0:
                    m[at] = char(rng.bounded(256));
                    break;
                case 1: // a size field to an extreme
                    // Four bytes must fit behind the position, or the edit is dropped: in 10
                    // bytes, 6 fits and 7 does not. Each byte becomes 0xff or 0x00 on its own
                    // draw, so mixed patterns occur too.
                    if (at + 4 <= m.size())
                        for (int k = 0; k < 4; ++k)
                            m[at + k] = char(rng.bounded(2) ? 0xff : 0x00);
                    break;
                case 2:
                    m.insert(at, QByteArray(int(rng.bounded(40)), char(rng.bounded(256))));
                    break;
                default:
                    m.remove(at, int(rng.bounded(16)));
                    break;
                }
            }
            run(m);
        }
    }
    std::printf("%s: %lld seeds, %ld mutated inputs, no failure\n", name.constData(), (long long)files.size(), cases);
    return 0;
}
