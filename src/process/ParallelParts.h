// SPDX-License-Identifier: MIT
// Work on a long list shared among the processor's cores: [0, count) cut into consecutive parts,
// the first run by the caller, the others each on a thread of its own, all finished on return.
#pragma once

#include <cstddef>
#include <functional>

// Runs `work(from, to)` once for each part of [0, count), the parts together covering every
// index once. A list shorter than two parts of `minimumPart` indexes, or a machine with one
// core, is done in one part on the calling thread. `work` must not throw.
void runInParts(std::size_t count, std::size_t minimumPart,
                const std::function<void(std::size_t from, std::size_t to)>& work);
