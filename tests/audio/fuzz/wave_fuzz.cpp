// Any byte string given to the wave classes either parses and decodes or ends in
// their own error; nothing else (a crash, a hang, an overrun) is acceptable.
#include "audio/Scramble.h"
#include "audio/waveio.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

void decode(const QByteArray& image)
{
    try {
        TMemoryWaveStream s(image);
        TPCMWaveReader r(s);
        const int align = r.pcmFormat().nBlockAlign;
        if (align <= 0)
            return;
        const qint64 perRead = std::max<qint64>(1, 65536 / align);
        std::vector<char> buf(size_t(perRead * align));
        // Bounded: a hostile header must not turn into an endless read.
        for (int i = 0; i < 2000; ++i)
            if (r.readPCM(buf.data(), perRead) <= 0)
                break;
        r.setPosition(r.length() / 2);
        r.readPCM(buf.data(), 1);
        s.seek(0, 2);
    } catch (const EWaveStreamError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray image(reinterpret_cast<const char*>(data), qsizetype(size));
    decode(image);
    decode(unscrambleImage(image));
    return 0;
}
