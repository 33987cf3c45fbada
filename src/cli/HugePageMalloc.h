// SPDX-License-Identifier: MIT
// A preview of 100,000 files holds some 80 MB in small blocks. On virtual machines a page fault
// per 4 KB page of them costs more than the work done in those pages, so veskrename-cli runs
// with glibc's malloc asking for transparent huge pages (the tunable glibc.malloc.hugetlb=1).
// glibc reads its tunables once, when the program starts: a process started without it starts
// itself again with it, before anything else is done.
#pragma once

// Returns only when this process should go on as it is: the tunable is set already, or starting
// again failed (the process then runs with small pages).
void restartWithHugePageMalloc(char** argv);
