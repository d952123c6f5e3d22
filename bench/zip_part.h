// One entry of an .xlsx package opened with libzip, inflated whole: the floor of the sheet
// reading benchmarks.
#pragma once

#include <benchmark/benchmark.h>
#include <zip.h>

#include <pugixml.hpp>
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

// The floor of reading a package's first sheet: its shared strings and the sheet unzipped
// and both parsed, without a look at any value.
inline void unzip_and_parse_sheet(const std::string& path) {
    int err = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
    std::string strings = inflated(z, "xl/sharedStrings.xml");
    std::string sheet = inflated(z, "xl/worksheets/sheet1.xml");
    zip_discard(z);
    pugi::xml_document a, b;
    a.load_buffer_inplace(strings.data(), strings.size());
    b.load_buffer_inplace(sheet.data(), sheet.size());
    benchmark::DoNotOptimize(b.first_child());
}

}  // namespace varokan::bench
