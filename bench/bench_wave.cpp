// Reading a 60-minute clip (PCM 16-bit mono 22050 Hz, about 160 MB) through the
// PCM reader beside a plain sequential read of the same file: the reader should
// keep at least half the plain read's speed. The file is made on first use.
// A wave file is read the same whatever pair it belongs to, so the pair sizes say
// nothing here; the size is the clip's length, one hour.
#include "audio/waveio.h"

#include "support/BareRatio.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

namespace {

constexpr int kRate = 22050;
constexpr qint64 kFrames = qint64(kRate) * 60 * 60;

QString longClip()
{
    static const QString path = [] {
        const QString dir = QFileInfo(QStringLiteral(TESMOLI_BENCH_DIR)).path();
        QDir().mkpath(dir);
        const QString p = dir + QStringLiteral("/wave60min.wav");
        if (QFileInfo(p).size() == 46 + kFrames * 2)
            return p;
        TFileWaveStream out(p, TWaveFormatEx::pcm(1, kRate, 16));
        std::vector<qint16> block(static_cast<size_t>(kRate));
        for (size_t i = 0; i < block.size(); ++i)
            block[i] = qint16((i * 97) & 0x3fff);
        for (qint64 done = 0; done < kFrames; done += kRate)
            out.write(block.data(), kRate);
        out.close();
        return p;
    }();
    return path;
}

qint64 plainRead(const QString& path)
{
    std::FILE* f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return 0;
    std::vector<char> buf(64 * 1024);
    qint64 total = 0;
    for (size_t n; (n = std::fread(buf.data(), 1, buf.size(), f)) > 0;)
        total += qint64(n);
    std::fclose(f);
    return total;
}

qint64 readerRead(const QString& path)
{
    TFileWaveStream s(path);
    TPCMWaveReader r(s);
    std::vector<qint16> buf(TPCMWaveReader::MaxPcmFramesPerRead);
    qint64 frames = 0;
    for (qint64 n; (n = r.readPCM(buf.data(), TPCMWaveReader::MaxPcmFramesPerRead)) > 0;)
        frames += n;
    return frames * 2;
}

void BM_PlainSequentialRead(benchmark::State& state)
{
    const QString p = longClip();
    plainRead(p); // warm the page cache, as for the reader
    for (auto _ : state)
        benchmark::DoNotOptimize(plainRead(p));
    state.SetBytesProcessed(state.iterations() * QFileInfo(p).size());
}
BENCHMARK(BM_PlainSequentialRead)->Unit(benchmark::kMillisecond);

void BM_PCMWaveReader(benchmark::State& state)
{
    const QString p = longClip();
    plainRead(p);
    for (auto _ : state)
        benchmark::DoNotOptimize(readerRead(p));
    state.SetBytesProcessed(state.iterations() * kFrames * 2);
}
BENCHMARK(BM_PCMWaveReader)->Unit(benchmark::kMillisecond);

// Both reads alternately in one run; "speed_ratio" is the reader's speed over the plain read's (target >= 0.5),
// "ratio_to_bare" the reader's time over the plain read's.
void BM_ReaderToPlainRatio(benchmark::State& state)
{
    const QString p = longClip();
    plainRead(p);
    BareRatio ratio(state);
    for (auto _ : state) {
        ratio.bare([&] { benchmark::DoNotOptimize(plainRead(p)); });
        ratio.ours([&] { benchmark::DoNotOptimize(readerRead(p)); });
    }
    state.counters["speed_ratio"] = ratio.bareSeconds() / ratio.oursSeconds();
}
BENCHMARK(BM_ReaderToPlainRatio)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

} // namespace
