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

// Keeps memory that is freed for the next allocation instead of giving it back to the system,
// and grows the heap in large steps. Threads that make entries, one batch after another, free
// and take again the same few megabytes: given back each time, every huge page of them would be
// faulted in and cleared again. The process is short-lived, so what it holds at its peak it may
// hold to the end.
void keepFreedMemoryForReuse();
