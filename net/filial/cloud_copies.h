// Encrypted copies of this store's database on the relay, which every store of the network
// can fetch back. A copy is the database copy compressed with zlib, encrypted with the
// keystream under the network key and sealed with an HMAC-SHA256 tag ("VRF1", nonce 16,
// tag 32, ciphertext), sent in parts of 614400 bytes as base64.
//
// Threads: `backup_prepare` and `backup_due` on the window thread (the database);
// `backup_send`, `backup_list` and `backup_download` on workers (the configuration they are
// given, the files and the relay). Failures throw std::runtime_error with the user's text.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "store/record.h"

namespace varokan {
class StoreInterface;
}

namespace varokan::filial {

inline constexpr size_t BACKUP_PART = 614400;
// The most parts a downloaded copy may have, and the most bytes it may unpack to: a
// relay's numbers beyond these are a fault, not a copy.
inline constexpr long long BACKUP_MAX_PARTS = 4000;
inline constexpr size_t BACKUP_MAX_UNPACKED = size_t(8) << 30;

using Progress = std::function<void(long long done, long long total)>;

std::pair<Record, std::string> backup_prepare(StoreInterface& st);
std::pair<std::string, size_t> backup_send(const Record& c, const std::string& tmp,
                                           const Progress& progress = nullptr);
std::pair<std::string, size_t> backup_upload(StoreInterface& st, const Progress& progress = nullptr);
Record backup_list(const Record& c);
std::string backup_download(const Record& c, const std::string& of_bid, const std::string& name,
                            const std::string& dest_path, const Progress& progress = nullptr);
bool backup_due(StoreInterface& st);

std::string _enc(const std::string& key, const std::string& data);
std::string _dec(const std::string& key, const std::string& blob);
// zlib at level 6, and back with the unpacked size bounded.
std::string compress_copy(const std::string& data);
std::string decompress_copy(const std::string& data, size_t max_out = BACKUP_MAX_UNPACKED);

}  // namespace varokan::filial
