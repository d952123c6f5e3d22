// The peak memory of one benchmark case by itself, in the benchmark's own process: the heap's
// free pages are given back and the kernel's high-water mark of the process is reset to its
// present size (writing "5" to /proc/self/clear_refs) before the case; after it, the mark's
// growth over that size is what the case needed at its worst. So each case of a run has its own
// peak, not the largest of the cases before it or the fixture's.
#pragma once

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace varokan::bench {

// A line of /proc/self/status ("VmRSS:", "VmHWM:") in kB; -1 when it cannot be read.
inline long status_kb(const char* field) {
    std::ifstream in("/proc/self/status");
    for (std::string line; std::getline(in, line);)
        if (line.rfind(field, 0) == 0)
            return std::strtol(line.c_str() + std::strlen(field), nullptr, 10);
    return -1;
}

class CasePeak {
  public:
    CasePeak() {
        malloc_trim(0);
        base_kb_ = status_kb("VmRSS:");
        std::FILE* f = std::fopen("/proc/self/clear_refs", "w");
        reset_ = f && std::fputs("5", f) >= 0;
        if (f) reset_ = std::fclose(f) == 0 && reset_;
    }
    // The growth of the high-water mark since the start, in MB; -1 when the mark could not be
    // reset (an older kernel), as a figure of the whole process would mislead.
    double grown_mb() const {
        const long hwm = status_kb("VmHWM:");
        if (!reset_ || hwm < 0 || base_kb_ < 0) return -1;
        return static_cast<double>(hwm - base_kb_) / 1024.0;
    }

  private:
    long base_kb_ = -1;
    bool reset_ = false;
};

}  // namespace varokan::bench
