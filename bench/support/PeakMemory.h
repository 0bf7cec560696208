#pragma once

#include <QtGlobal>
#include <cstdio>
#include <cstring>
#include <malloc.h>

// Resident memory of this process from /proc/self/status, for benchmarks that
// report what one operation adds at its peak.
namespace PeakMemory {

// A "Vm...:" line of /proc/self/status in bytes; -1 when it cannot be read.
inline qint64 statusBytes(const char* field)
{
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return -1;
    char line[256];
    qint64 kib = -1;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            kib = std::strtoll(line + length + 1, nullptr, 10);
            break;
        }
    std::fclose(f);
    return kib < 0 ? -1 : kib * 1024;
}

// Starts a measurement: memory freed earlier goes back to the system (else
// reusing it would not show), and the peak is set back to what is resident now.
// Answers the resident bytes the peak is then compared with.
inline qint64 start()
{
    malloc_trim(0);
    if (FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", f);
        std::fclose(f);
    }
    return statusBytes("VmRSS");
}

// What the peak resident set grew by since start() answered `resident`; -1 when unknown.
inline qint64 growthSince(qint64 resident)
{
    const qint64 peak = statusBytes("VmHWM");
    return peak < 0 || resident < 0 ? -1 : peak - resident;
}

} // namespace PeakMemory
