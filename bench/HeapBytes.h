// SPDX-License-Identifier: MIT
// How much of the heap is in use, for the benchmarks that weigh the list.
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <string>

// Heap bytes in use in every arena (the main one and those of the threads that name long
// lists), mapped blocks included: what the system gave minus what lies free in the bins.
inline double heapBytesInUse() {
    char* text = nullptr;
    size_t size = 0;
    FILE* out = open_memstream(&text, &size);
    malloc_info(0, out);
    std::fclose(out);
    // The totals over all arenas follow the last </heap>.
    const std::string info(text, size);
    std::free(text);
    const std::string totals = info.substr(info.rfind("</heap>"));
    const auto field = [&](const std::string& tag) {
        const std::size_t at = totals.find(tag);
        if (at == std::string::npos) {
            return 0.0;
        }
        const std::size_t start = totals.find("size=\"", at) + 6;
        return std::stod(totals.substr(start, totals.find('"', start) - start));
    };
    return field("<system type=\"current\"") + field("<total type=\"mmap\"") -
           field("<total type=\"fast\"") - field("<total type=\"rest\"");
}
