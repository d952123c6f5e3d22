/*
 * Moves whole database files to and from the site through cloud_send, with cloud_json turning a
 * reply into a record. An upload first sends a list request as a check, then sends the file in
 * numbered parts, each carrying the SHA-256 and size of the whole file. A download takes one reply
 * into memory, checks it, writes a temporary file and renames that over the destination.
 */
#include "net/cloud_backup.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "net/client_link.h"
#include "net/maker_site.h"
#include "store/digest.h"
#include "store/text_fold.h"

namespace varokan::net {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t MESSAGE_MAX = 300;

std::string machine_or_own(const std::string& machine) {
    return machine.empty() ? machine_id() : machine;
}

std::string megabytes(int64_t bytes) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", static_cast<double>(bytes) / 1048576.0);
    return buf;
}

std::string kind_and_text(const std::exception& e) { return error_kind(e) + ": " + e.what(); }

CloudRequest list_request(const std::string& app, const std::string& machine, int timeout_s) {
    CloudRequest r;
    r.op = "list";
    r.machine = machine;
    r.app = app;
    r.timeout_s = timeout_s;
    return r;
}

// One part sent, tried again at once on a network failure; the last reply's object.
Record send_part(const CloudRequest& r) {
    for (int attempt = 1;; ++attempt) {
        try {
            return cloud_json(cloud_send(r));
        } catch (const MakerNetworkError&) {
            // With CLOUD_PART_TRIES at 3, network failures on attempts 1 and 2 are swallowed and
            // the one on attempt 3 goes to the caller; other exceptions pass through at once.
            if (attempt >= CLOUD_PART_TRIES) throw;
        }
    }
}

std::string read_part(std::ifstream& in, std::size_t n) {
    std::string part(n, '\0');
    in.read(part.data(), static_cast<std::streamsize>(n));
    // A short read at the end of the file sets only the end and fail bits, so it is no error here;
    // the part is cut to the bytes read.
    if (in.bad()) throw std::runtime_error("fayl oxunmadı");
    part.resize(static_cast<std::size_t>(in.gcount()));
    return part;
}

}  // namespace

std::pair<bool, std::string> cloud_upload(const std::string& path, const std::string& app,
                                          const std::string& day, const std::string& shop,
                                          const std::string& machine_given) {
    const std::string machine = machine_or_own(machine_given);
    const auto size = static_cast<int64_t>(fs::file_size(path));
    const std::string sha = sha256_file_hex(path);
    const int64_t chunk = static_cast<int64_t>(CLOUD_CHUNK);
    // Rounds up: a file one byte longer than a chunk takes 2 parts, and an empty file still goes
    // out as one empty part.
    const int64_t total = std::max<int64_t>(1, (size + chunk - 1) / chunk);
    try {
        // The listing itself is discarded; a site that cannot be reached is reported before any
        // part is read or sent.
        cloud_json(cloud_send(list_request(app, machine, 20)));
    } catch (const std::exception& e) {
        return {false, cut_chars("Sayta qoşulmaq alınmadı (yoxlama sorğusu): " + kind_and_text(e),
                                 MESSAGE_MAX)};
    }
    int64_t i = 0;
    try {
        std::ifstream in(path, std::ios::binary);
        if (!in) throw std::runtime_error("fayl açılmadı: " + path);
        Record last;
        for (; i < total; ++i) {
            CloudRequest r;
            r.op = "put";
            r.machine = machine;
            r.app = app;
            r.day = day;
            r.body = read_part(in, CLOUD_CHUNK);
            r.part = i;
            r.total = total;
            r.sha = sha;
            r.size = size;
            r.shop = cut_chars(shop, 100);
            r.timeout_s = 90;
            last = send_part(r);
        }
        // Only the last part's reply is looked at: without a boolean true under "done" the upload
        // counts as failed, even though each part was sent.
        if (!(last.contains("done") && last["done"].is_boolean() && last["done"].get<bool>()))
            return {false, "Server faylı tamamlamadı"};
        return {true, megabytes(size) + " MB yükləndi"};
    } catch (const std::exception& e) {
        // The index counts from 0, so a failure at i = 2 of 5 parts shows "3/5"; the cap keeps the
        // number within the total once the loop has ended.
        const int64_t shown = std::min(i, total - 1) + 1;
        return {false, cut_chars("Hissə " + std::to_string(shown) + "/" + std::to_string(total) +
                                     " (" + megabytes(size) + " MB fayl): " + kind_and_text(e),
                                 MESSAGE_MAX)};
    }
}

std::vector<Record> cloud_list(const std::string& app, const std::string& machine) {
    const Record reply = cloud_json(cloud_send(list_request(app, machine_or_own(machine), 30)));
    std::vector<Record> files;
    if (reply.contains("files") && reply["files"].is_array())
        for (const Record& f : reply["files"]) files.push_back(f);
    auto day_of = [](const Record& f) {
        return f.is_object() && f.contains("day") ? text_of(f["day"]) : std::string();
    };
    // Days written YYYY-MM-DD order as text just as they do as dates; records without a day sort
    // last, and equal days keep the site's order.
    std::stable_sort(files.begin(), files.end(), [&](const Record& a, const Record& b) {
        return day_of(a) > day_of(b);
    });
    return files;
}

std::string cloud_download(const std::string& app, const std::string& day,
                           const std::string& dest, const std::string& machine,
                           const std::string& sha, int64_t size) {
    CloudRequest r;
    r.op = "get";
    r.machine = machine_or_own(machine);
    r.app = app;
    r.day = day;
    r.timeout_s = 300;
    // The reply is held whole in memory: no more than the listed size (a JSON error reply
    // is small, so a little room is kept for it).
    r.max_reply = static_cast<std::size_t>(size > 0 ? size + 65536 : CLOUD_DOWNLOAD_MAX);
    const CloudReply reply = cloud_send(r);
    // Status 200 alone is not enough, the type must be binary too. cloud_json is called for the
    // exception it raises on an error reply; the throw after it covers a reply it accepts.
    if (reply.status != 200 || reply.content_type.find("octet-stream") == std::string::npos) {
        cloud_json(reply);
        throw std::runtime_error("Fayl endirilmədi");
    }
    // The size decides only when no hash was given, since a matching SHA-256 already vouches for
    // the content.
    if (size > 0 && static_cast<int64_t>(reply.body.size()) != size && sha.empty())
        throw std::runtime_error(
            "Endirilən fayl zədəlidir (ölçüsü uyğun deyil) — yenidən cəhd edin");
    if (!sha.empty() && sha256_hex(reply.body) != sha)
        throw std::runtime_error(
            "Endirilən fayl zədəlidir (yoxlama cəmi uyğun deyil) — yenidən cəhd edin");
    // Written beside `dest` first: a failed write leaves `dest` as it was.
    const std::string tmp = dest + ".endirilir-" + random_hex(4);
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(reply.body.data(), static_cast<std::streamsize>(reply.body.size()));
        out.flush();
        if (!out) {
            std::error_code ec;
            fs::remove(tmp, ec);
            throw std::runtime_error("Fayl yazılmadı: " + dest);
        }
    }
    // The inner block has closed the stream by now, so the rename moves a finished file.
    std::error_code ec;
    fs::rename(tmp, dest, ec);
    if (ec) {
        fs::remove(tmp, ec);
        throw std::runtime_error("Fayl yazılmadı: " + dest);
    }
    return dest;
}

}  // namespace varokan::net
