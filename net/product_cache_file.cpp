/*
 * Saves and reads back a server's product list as a compressed JSON file. Writing goes from text
 * to gzip to a temporary file that is renamed into place, so a reader meets either the old file or
 * the new one. Reading undoes the steps in reverse and sorts each failure into a file to leave
 * alone or one to set aside. Reading itself changes nothing on disk; setting a damaged file aside
 * is a separate call.
 */
#include "net/product_cache_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>

#include "net/lan_wire.h"
#include "net/net_log.h"
#include "net/tagged_json.h"
#include "store/editions.h"
#include "store/file_bytes.h"
#include "store/json_text.h"

namespace varokan::net {

namespace fs = std::filesystem;

namespace {

constexpr int CACHE_GZIP_LEVEL = 6;

// A malformed UTF-8 sequence arrives as a negative value and is refused here, so it becomes "_" in
// the name. The numeric type also admits number characters other than plain digits.
bool letter_or_number(UChar32 c) {
    return c >= 0 && (u_isalpha(c) || u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE);
}

// Reads errno, so nothing that may change it can come between the failed call and this one.
[[noreturn]] void fail(const char* what, const std::string& path) {
    throw fs::filesystem_error(what, path, std::error_code(errno, std::generic_category()));
}

// Writes `bytes` to `path` (created owner-only, or emptied) and forces them to the disk.
void write_synced(const std::string& path, const std::string& bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) fail("cannot create file", path);
    // The mode given to open counts only when the file is created; a temporary file left from
    // before gets its permissions here.
    bool ok = ::fchmod(fd, 0600) == 0;
    for (size_t done = 0; ok && done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A write may take only part of the bytes, so the loop goes on from where it ended; a
        // write of zero bytes counts as failure.
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // The error is kept before close, which may overwrite errno. Close comes first in the
    // condition below so that the descriptor is released after a failed write too.
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        errno = err;
        fail("cannot write file", path);
    }
}

bool gzip_signature(const std::string& data) {
    return data.size() >= 2 && static_cast<unsigned char>(data[0]) == 0x1f &&
           static_cast<unsigned char>(data[1]) == 0x8b;
}

CacheRead outcome(CacheRead::Outcome o) { return CacheRead{o, nullptr, ""}; }

// Writes of cache files are kept apart: each owns the one temporary name while it runs.
std::mutex& write_mutex() {
    static std::mutex m;
    return m;
}

}  // namespace

std::string product_cache_name(const std::string& host, int port, const std::string& mode) {
    const std::string raw = host + "_" + std::to_string(port) + "_" + mode;
    std::string name;
    const auto* s = reinterpret_cast<const uint8_t*>(raw.data());
    const int32_t n = static_cast<int32_t>(raw.size());
    for (int32_t i = 0; i < n;) {
        const int32_t start = i;
        UChar32 c;
        U8_NEXT(s, i, n, c);
        if (letter_or_number(c))
            name.append(raw, static_cast<size_t>(start), static_cast<size_t>(i - start));
        else
            name += '_';
    }
    return name;
}

std::string product_cache_path(const std::string& host, int port, const std::string& mode) {
    const fs::path folder = fs::path(data_dir()) / "net_cache";
    fs::create_directories(folder);
    return (folder / (product_cache_name(host, port, mode) + ".json.gz")).string();
}

// A null list is written as an empty one, which reads back as a loaded list of no products.
std::string product_cache_text(const std::string& key, const ProductList& products) {
    std::string out = "{\"pkey\": " + json_line(key) + ", \"products\": [";
    if (products)
        for (size_t i = 0; i < products->size(); ++i) {
            if (i) out += ", ";
            out += json_line(encode_tagged((*products)[i]));
        }
    out += "]}";
    return out;
}

void write_product_cache(const std::string& path, const std::string& key,
                         const ProductList& products) {
    // Packing is done before the lock is taken, so other writers wait only for the disk work. The
    // lock must cover both the write and the rename, or a second writer could empty the temporary
    // file before it is moved.
    const std::string packed = gzip_compress(product_cache_text(key, products), CACHE_GZIP_LEVEL);
    std::lock_guard lock(write_mutex());
    const std::string temp = path + ".tmp";
    write_synced(temp, packed);
    fs::rename(temp, path);
}

CacheRead read_product_cache(const std::string& path, const std::optional<std::string>& key) {
    using O = CacheRead::Outcome;
    // An empty key matches no file, and is not the same as no key, which accepts a file of any
    // non-empty key.
    if (key && key->empty()) return outcome(O::unused);
    std::string bytes;
    try {
        bytes = read_file_bytes(path);
    } catch (const std::exception&) {
        return outcome(O::unused);
    }
    // An empty or one-byte file is a write that never got going: damaged, as a cut one.
    if (bytes.size() >= 2 && !gzip_signature(bytes)) return outcome(O::unused);
    std::string text;
    try {
        text = gzip_decompress(bytes);
    } catch (const std::exception&) {
        return outcome(O::damaged);  // cut short, or its data or check value broken
    }
    // With exceptions turned off, the parser reports bad text as a discarded value.
    const Record doc = Record::parse(text, nullptr, false);
    if (doc.is_discarded()) return outcome(O::damaged);
    const Record& file_key = member(doc, "pkey");
    if (!file_key.is_string() || file_key.get_ref<const std::string&>().empty() ||
        (key && file_key.get_ref<const std::string&>() != *key))
        return outcome(O::unused);
    const Record& list = member(doc, "products");
    if (!list.is_array()) return outcome(O::unused);
    // The key was checked first, so a list belonging to another key is never decoded.
    try {
        const Record decoded = decode_tagged(list);
        return CacheRead{O::loaded, std::make_shared<const Records>(decoded.begin(), decoded.end()),
                         file_key.get<std::string>()};
    } catch (const std::exception&) {
        return outcome(O::damaged);
    }
}

void set_aside_product_cache(const std::string& path) {
    // The error-code forms do not throw on a file-system error; a path that is missing or no
    // regular file ends here.
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return;
    fs::rename(path, path + ".bad", ec);
    if (ec) return;
    net_log("Mallar keşi xarab idi — atıldı, serverdən yenidən yüklənir (" +
            fs::path(path).filename().string() + ")");
}

}  // namespace varokan::net
