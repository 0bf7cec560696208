#pragma once

#include <algorithm>
#include <cstddef>
#include <thread>
#include <vector>

// How many parts work on the rows of a large table at once: one a core, and no
// more than eight, beyond which the threads mostly wait for memory.
inline size_t partsForCores()
{
    return std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 8);
}

// Runs work(part) for every part at once, part 0 on the calling thread.
template <typename Work> void onEveryPart(size_t parts, const Work& work)
{
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    for (size_t part = 1; part < parts; ++part)
        helpers.emplace_back([&work, part] { work(part); });
    work(size_t(0));
    for (std::thread& t : helpers)
        t.join();
}
