// Reading one entry of a zip file (an .xlsx workbook) back in a test: the central directory
// gives the entry's place and sizes, zlib inflates it. Enough for files our writer makes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

namespace varokan::testing {

inline uint32_t zip_u32(const std::string& b, size_t at) {
    return static_cast<uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}
inline uint16_t zip_u16(const std::string& b, size_t at) {
    return static_cast<uint16_t>(static_cast<unsigned char>(b[at]) |
                                 static_cast<unsigned char>(b[at + 1]) << 8);
}

// The uncompressed bytes of the entry `name` of the zip file at `path`; none when the file
// or the entry is missing or cannot be inflated.
inline std::optional<std::string> zip_entry(const std::string& path, const std::string& name) {
    std::ifstream in(path, std::ios::binary);
    const std::string b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (b.size() < 22) return std::nullopt;
    size_t eocd = b.size() - 22;
    while (eocd > 0 && zip_u32(b, eocd) != 0x06054b50) --eocd;
    if (zip_u32(b, eocd) != 0x06054b50) return std::nullopt;
    size_t at = zip_u32(b, eocd + 16);
    for (int n = zip_u16(b, eocd + 10); n > 0 && at + 46 <= b.size(); --n) {
        const uint16_t method = zip_u16(b, at + 10);
        const uint32_t csize = zip_u32(b, at + 20), usize = zip_u32(b, at + 24);
        const uint16_t nlen = zip_u16(b, at + 28), xlen = zip_u16(b, at + 30), clen = zip_u16(b, at + 32);
        const uint32_t local = zip_u32(b, at + 42);
        if (b.compare(at + 46, nlen, name) == 0) {
            const size_t data = local + 30 + zip_u16(b, local + 26) + zip_u16(b, local + 28);
            if (method == 0) return b.substr(data, csize);
            std::string out(usize, '\0');
            z_stream z{};
            if (inflateInit2(&z, -15) != Z_OK) return std::nullopt;
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data() + data));
            z.avail_in = csize;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = usize;
            const int rc = inflate(&z, Z_FINISH);
            inflateEnd(&z);
            if (rc != Z_STREAM_END) return std::nullopt;
            return out;
        }
        at += 46 + nlen + xlen + clen;
    }
    return std::nullopt;
}

}  // namespace varokan::testing
