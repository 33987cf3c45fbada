// SPDX-License-Identifier: MIT
#include "process/ParallelParts.h"

#include <algorithm>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// Beyond this, more threads mostly wait for memory.
constexpr std::size_t maximumParts = 4;

}  // namespace

void runInParts(std::size_t count, std::size_t minimumPart,
                const std::function<void(std::size_t from, std::size_t to)>& work) {
    // hardware_concurrency() may report 0 when it cannot tell; that counts as one core.
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    // For example, 10,000 items with a minimumPart of 3,000 on 8 cores give min(8, 4, 3) = 3
    // parts.
    const std::size_t parts =
        std::min({cores, maximumParts, count / std::max<std::size_t>(minimumPart, 1)});
    if (parts <= 1) {
        work(0, count);
        return;
    }
    // With count 10,000 and 3 parts the starts are 0, 3333, 6666 and 10000: consecutive parts,
    // each index covered once.
    const auto start = [&](std::size_t part) { return count * part / parts; };
    std::vector<std::thread> helpers;
    helpers.reserve(parts - 1);
    for (std::size_t part = 1; part < parts; ++part) {
        try {
            helpers.emplace_back(work, start(part), start(part + 1));
        } catch (const std::system_error&) {
            // A part whose thread cannot start runs here, before the caller's own part.
            work(start(part), start(part + 1));  // no thread to be had: done here instead
        }
    }
    // The caller works on part 0 while the helpers run. Every helper is joined before returning,
    // so nothing `work` refers to is used after the call ends.
    work(0, start(1));
    for (std::thread& helper : helpers) {
        helper.join();
    }
}
