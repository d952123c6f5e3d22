// One entry of an .xlsx package opened with libzip, inflated whole: the floor of the sheet
// reading benchmarks.
#pragma once

#include <zip.h>

#include <string>

namespace varokan::bench {

inline std::string inflated(zip_t* z, const char* name) {
    zip_stat_t st;
    zip_stat(z, name, ZIP_STAT_SIZE, &st);
    std::string out(st.size, '\0');
    zip_file_t* f = zip_fopen(z, name, 0);
    for (zip_uint64_t at = 0; at < st.size;) {
        const zip_int64_t got = zip_fread(f, out.data() + at, st.size - at);
        if (got <= 0) break;
        at += static_cast<zip_uint64_t>(got);
    }
    zip_fclose(f);
    return out;
}

}  // namespace varokan::bench
