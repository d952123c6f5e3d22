// The off-site copy of each computer's database on the maker's site, one per day and
// edition: sending a copy in parts of CLOUD_CHUNK bytes, listing the copies the site holds,
// and fetching one day's copy, checked against its SHA-256 before it is written.
//
// Threads: worker threads only; each call keeps nothing and touches no database.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::net {

// Tries of one part when the network fails; other failures end the upload at once.
inline constexpr int CLOUD_PART_TRIES = 3;

// Sends the file at `path` as this computer's (or `machine`'s) copy of `day` ("YYYY-MM-DD")
// for the edition `app`: a check request, then the parts in order. (true, "n.n MB yükləndi")
// once the site holds the whole file; (false, a message) otherwise. Only a failure to measure
// or hash the file throws.
std::pair<bool, std::string> cloud_upload(const std::string& path, const std::string& app,
                                          const std::string& day, const std::string& shop = "",
                                          const std::string& machine = "");

// The copies the site holds for this computer (or `machine`) and `app`, newest day first.
// Throws MakerNetworkError or std::runtime_error with the site's text.
std::vector<Record> cloud_list(const std::string& app, const std::string& machine = "");

// Fetches the copy of `day` into `dest` (replaced through a temporary file) and returns
// `dest`. `size` (the listed size; 0 when unknown) bounds what is read; a non-empty `sha` is
// compared with the SHA-256 of the bytes received. Throws on every failure, `dest` untouched.
std::string cloud_download(const std::string& app, const std::string& day,
                           const std::string& dest, const std::string& machine = "",
                           const std::string& sha = "", int64_t size = 0);

// The maximum a download reads when the listed size is not known.
inline constexpr int64_t CLOUD_DOWNLOAD_MAX = int64_t(2) << 30;

}  // namespace varokan::net
