// SPDX-License-Identifier: MIT
#include "process/HugePages.h"

#include <sys/mman.h>

#include <cstdint>

void adviseHugePages(const void* data, std::size_t bytes) {
    constexpr std::uintptr_t hugePage = std::uintptr_t(2) << 20;
    const auto begin = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (begin + hugePage - 1) & ~(hugePage - 1);
    const std::uintptr_t last = (begin + bytes) & ~(hugePage - 1);
    if (last > first) {
        // Only advice: where huge pages are not to be had, the pages stay small.
        ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
    }
}
