// Loading PLUs into a Rongta network label scale through the scale maker's 32-bit Windows
// library PBUSDRV.dll (found by devices/scale_sdk_files.h). Our small helper program
// (devices/rongta_helper/) loads the library, reads the goods from a tab-separated data file
// and prints one line per stage ("STEP ...", "ERR ...", "OK N"); this side writes the data
// file into a private folder, runs the helper with a time limit and reads the lines into a
// result for the user.
//
// On this computer the helper is its Windows build run under Wine, which the shop installs
// itself; without Wine, or without the helper's Windows build, the upload says so.
//
// Threads: `scale_direct_upload` runs on a background thread of its caller and touches no
// widget or database; calls share nothing.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "store/record.h"

namespace varokan::devices {

using Answer = std::pair<bool, std::string>;

// How this computer runs the helper; tests give their own.
struct RongtaComputer {
    // The command that starts the helper (the helper's own arguments follow); none when this
    // computer cannot run it, `missing` then saying why in the shop's words.
    std::optional<std::vector<std::string>> helper;
    std::string missing;
    // Paths handed to the helper as Wine's drive Z: paths ("Z:\home\...").
    bool windows_paths = false;
};

// This computer: the helper's Windows build under Wine, the build found beside the running
// program or in /usr/libexec/varokan.
RongtaComputer rongta_computer();

// The data file for the helper: one CRLF line per record (plu, code, name, price_qepik and
// the fixed values), ASCII only. The department is the record's `flag`, the weight-barcode
// prefix the till reads the scale's labels by. A PLU or price beyond the scale's 32-bit
// fields raises ValidationError naming the product.
std::string rongta_data_text(const Records& items);

// The result of the helper's run from its output, for `count` goods sent with the library
// `dll` and the configuration `cfg`.
Answer rongta_outcome(const std::string& out, const std::string& err, size_t count, const std::string& dll,
                      const std::string& cfg);

// The whole upload: the SDK files of `sdk_dir`, the address, the data file and the helper's
// run, at most `timeout_s` seconds. Every outcome is an answer for the user; only a folder
// or file that cannot be written raises.
Answer scale_direct_upload(const RongtaComputer& pc, const Records& items, const std::string& ip,
                           const std::string& sdk_dir, double timeout_s = 180, const std::string& unpack_root = "");

}  // namespace varokan::devices
