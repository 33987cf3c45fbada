// SPDX-License-Identifier: MIT
#include "cli/HugePageMalloc.h"

#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr char tunables[] = "GLIBC_TUNABLES";
constexpr char hugePages[] = "glibc.malloc.hugetlb=1";

}  // namespace

void restartWithHugePageMalloc(char** argv) {
    const char* set = std::getenv(tunables);
    // Set already (by the restart, or by the user, whose own choice of the tunable stands).
    if (set != nullptr && std::strstr(set, "glibc.malloc.hugetlb") != nullptr) {
        return;
    }
    const std::string value =
        set != nullptr && *set != '\0' ? std::string(set) + ':' + hugePages : hugePages;
    if (::setenv(tunables, value.c_str(), 1) != 0) {
        return;
    }
    ::execv("/proc/self/exe", argv);
    // Not restarted (no /proc, say): go on as before, without the tunable.
    if (set != nullptr) {
        ::setenv(tunables, set, 1);
    } else {
        ::unsetenv(tunables);
    }
}

void keepFreedMemoryForReuse() {
    constexpr int trimAbove = 1 << 30;
    constexpr int growBy = 64 << 20;
    ::mallopt(M_TRIM_THRESHOLD, trimAbove);
    ::mallopt(M_TOP_PAD, growBy);
}
