#include "bench/peak_memory.hpp"

#if defined(__unix__) || defined(__APPLE__)
#include <sys/resource.h>
#endif

namespace zensomat::bench {

long peak_resident_kib() {
#if defined(__unix__) || defined(__APPLE__)
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) != 0) {
        return -1;
    }
#ifdef __APPLE__
    return static_cast<long>(usage.ru_maxrss / 1024);  // bytes on macOS
#else
    return static_cast<long>(usage.ru_maxrss);
#endif
#else
    return -1;
#endif
}

}  // namespace zensomat::bench
