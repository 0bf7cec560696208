// Speaking the missing clips of 1000 short records (both sides: 2000 clips) into a
// fresh audio tree, beside the bare synthesis of the same texts: the figure is clips
// per second, and the ratio of the two shows what storing the clips adds.
// The work is per clip, and each clip is a file of its own: the pairs of 100k and 1M
// records would write 200k and 2M files (gigabytes) per run and tell nothing that
// 1000 records do not, so this benchmark stays at 1000.
#include "audio/EspeakSpeech.h"
#include "audio/SpokenClips.h"
#include "core/ActivePair.h"
#include "storage/CharRef.h"
#include "storage/PairStatements.h"
#include "storage/SLDB.h"
#include "support/BareRatio.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

constexpr int kRecords = 1000;

const char* const kWords[][2] = {
    {"dům", "house"},    {"pes", "dog"},    {"kočka", "cat"},    {"strom", "tree"},    {"voda", "water"},
    {"chléb", "bread"},  {"kniha", "book"}, {"okno", "window"},  {"město", "town"},    {"řeka", "river"},
    {"den", "day"},      {"noc", "night"},  {"ruka", "hand"},    {"oko", "eye"},       {"slunce", "sun"},
    {"jablko", "apple"}, {"stůl", "table"}, {"škola", "school"}, {"přítel", "friend"}, {"čas", "time"},
};

struct SpeakPair {
    QTemporaryDir dir;
    TSLDatabase db;
    ActivePair pair;

    SpeakPair()
    {
        QDir(dir.path()).mkpath(QStringLiteral("Data"));
        const QString path = dir.path() + QStringLiteral("/Data/tesmoli.db");
        QFile::copy(QStringLiteral(TESMOLI_BUILD_DB), path);
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        db.DBName = path;
        db.Open();
        db.ExecSQL(PairStatements::createPairTable(QStringLiteral("spk"), true, true));
        for (int id = 1; id <= kRecords; ++id) {
            const auto& w = kWords[(id - 1) % std::size(kWords)];
            db.ExecSQL(QStringLiteral("INSERT INTO spk (Id, L1, L2, Lesson, Typeq) VALUES (?, ?, ?, 1, 1)"),
                       {id, StrToUnicode(QString::fromUtf8(w[0])), StrToUnicode(QString::fromUtf8(w[1]))});
        }
        db.Commit();
        pair.table = QStringLiteral("spk");
        pair.audioPrefix1 = QStringLiteral("spka");
        pair.audioPrefix2 = QStringLiteral("spkb");
        pair.l1Keyboard = 1029;
        pair.l2Keyboard = 1033;
    }
};

// The same 2000 texts synthesized into memory and dropped.
void synthesizeAll(EspeakSpeech& speech, const QString& cs, const QString& en)
{
    for (int id = 1; id <= kRecords; ++id) {
        const auto& w = kWords[(id - 1) % std::size(kWords)];
        benchmark::DoNotOptimize(speech.speak(QString::fromUtf8(w[0]), cs));
        benchmark::DoNotOptimize(speech.speak(QString::fromUtf8(w[1]), en));
    }
}

void BM_SpeakMissingClips(benchmark::State& state)
{
    SpeakPair p;
    EspeakSpeech speech;
    if (!speech.available()) {
        state.SkipWithError("espeak-ng is not available");
        return;
    }
    const QString cs = voiceForPairSide(speech, ActivePair{.l1Keyboard = 1029}, true);
    const QString en = voiceForPairSide(speech, ActivePair{.l2Keyboard = 1033}, false);
    qint64 clips = 0;
    BareRatio ratio(state);
    for (auto _ : state) {
        QTemporaryDir root;
        QDir(root.path()).mkpath(QStringLiteral("Audio"));
        SpokenClipsSummary s;
        ratio.ours([&] { s = SpokenClips(p.db, speech, root.path()).speakMissing(p.pair, std::nullopt); });
        if (!s.error.isEmpty() || s.spoken != 2 * kRecords) {
            state.SkipWithError("the clips were not all spoken");
            return;
        }
        clips += s.spoken;
        ratio.bare([&] { synthesizeAll(speech, cs, en); });
    }
    state.counters["clips_per_second"] = double(clips) / (ratio.oursSeconds() * double(state.iterations()));
}
BENCHMARK(BM_SpeakMissingClips)->Unit(benchmark::kSecond)->Iterations(2)->UseManualTime();

} // namespace
