// SPDX-License-Identifier: MIT
// Large arrays of the file list, such as the entries of 100,000 files, are written once from
// front to back right after they are reserved. Asking for transparent huge pages on them spares
// one page fault per 4 KB, which costs more than the writing itself on virtual machines.
#pragma once

#include <cstddef>

// Advises the whole 2 MB pages inside [data, data + bytes); nothing for smaller arrays.
void adviseHugePages(const void* data, std::size_t bytes);
