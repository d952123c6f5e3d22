// A LAN client's saved copy of its server's product list: one gzip file per server address,
// port and edition in the data folder's net_cache, holding {"pkey": key, "products": list}
// as one line of JSON. It is written whole to a temporary file, forced to the disk and
// renamed over the old one, readable by this computer's user alone.
//
// Threads: any thread; the writes are kept in turn by a mutex.
#pragma once

#include <optional>
#include <string>

#include "store/product_cache.h"
#include "store/record.h"

namespace varokan::net {

// host "_" port "_" mode, every character that is not a letter or a number replaced by "_"
// (Azerbaijani and Cyrillic letters stay).
std::string product_cache_name(const std::string& host, int port, const std::string& mode);

// The cache file of that server in the data folder's net_cache, which is made when missing
// (a folder that cannot be made raises std::filesystem::filesystem_error).
std::string product_cache_path(const std::string& host, int port, const std::string& mode);

// The file's content before compression: one line, ", " between items and ": " after
// names, letters as themselves; bytes as tagged values.
std::string product_cache_text(const std::string& key, const ProductList& products);

// Compresses and writes the file in one step; raises on any failure, the old file kept.
void write_product_cache(const std::string& path, const std::string& key,
                         const ProductList& products);

struct CacheRead {
    enum class Outcome {
        loaded,   // `products` holds the file's list
        unused,   // missing, unreadable, no gzip, another key or no list: the file is kept
        damaged,  // cut short, undecodable, not UTF-8 JSON: the file should be set aside
    };
    Outcome outcome = Outcome::unused;
    ProductList products;
    std::string key;  // the file's key
};

// Reads the file when it belongs to `key` exactly, or to any key when `key` is nothing (an
// offline opening takes whatever list it has). Never raises.
CacheRead read_product_cache(const std::string& path, const std::optional<std::string>& key);

// Renames a damaged file to its ".bad" name (replacing an earlier one) and notes it in the
// network log. A file-system error leaves the file and logs nothing.
void set_aside_product_cache(const std::string& path);

}  // namespace varokan::net
