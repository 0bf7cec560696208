#pragma once

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>

// The sizes of generated pair every benchmark runs at, in records.
inline void pairSizes(benchmark::internal::Benchmark* b)
{
    b->Arg(10000)->Arg(100000)->Arg(1000000);
}

// The fixture of one size, made on first use and kept while the cases that follow
// ask for the same size; a case of another size gets a fresh one, so a 1M fixture
// is not kept alive beside the next one.
template <class Fixture> Fixture& fixtureOfSize(int records)
{
    static std::unique_ptr<Fixture> kept;
    static int keptRecords = 0;
    if (!kept || keptRecords != records) {
        kept.reset();
        kept = std::make_unique<Fixture>(records);
        keptRecords = records;
        // Let go at exit before anything the fixture made on its way (the application
        // object its widgets need), which would otherwise go first.
        std::atexit([] { kept.reset(); });
    }
    return *kept;
}
