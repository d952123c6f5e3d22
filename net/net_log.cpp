/*
 * Appends single lines to a text file in the data folder and reads its tail back. Writer and
 * reader take the same mutex and work out the path anew on each call. The size is checked only
 * when a line is added, just before the append, so reading never shortens the file. Failures end
 * inside the two public calls: a line is dropped, or the tail comes back empty.
 */
#include "net/net_log.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "devices/fiscal/http_post.h"
#include "store/clock.h"
#include "store/editions.h"
#include "store/file_bytes.h"

namespace varokan::net {

namespace {

constexpr uintmax_t LOG_BOUND_BYTES = 262144;
constexpr size_t LINES_KEPT = 800;

// One lock around each call, so that a cut on one thread never loses a line appended on
// another.
std::mutex& log_mutex() {
    static std::mutex mutex;
    return mutex;
}

// A final line without a break still counts, and a closing break adds no empty line.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Keeps the last lines of a file over the bound.
void cut_if_large(const std::filesystem::path& path) {
    std::error_code ec;
    // `file_size` returns the largest value when it fails, which would pass as over the bound; the
    // last test of `ec` stops that.
    if (!std::filesystem::is_regular_file(path, ec) ||
        std::filesystem::file_size(path, ec) <= LOG_BOUND_BYTES || ec)
        return;
    const std::vector<std::string> lines = lines_of(fiscal::utf8_repaired(read_file_bytes(path.string())));
    std::string kept;
    // The comparison keeps the unsigned subtraction from wrapping: 1000 lines start at index 200,
    // 500 at 0.
    for (size_t i = lines.size() > LINES_KEPT ? lines.size() - LINES_KEPT : 0; i < lines.size(); ++i)
        kept += lines[i] + "\n";
    write_file_atomic(path.string(), kept);
}

}  // namespace

std::string net_log_path() {
    return (std::filesystem::path(data_dir()) / "net_cache" / "net_log.txt").string();
}

void net_log(const std::string& text) {
    try {
        // This mutex is not recursive, so nothing called while it is held may log.
        std::lock_guard lock(log_mutex());
        const std::filesystem::path path = net_log_path();
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        // Must come before the stream is opened, because the cut replaces the file.
        cut_if_large(path);
        std::string line = text;
        for (char& c : line)
            if (c == '\n' || c == '\r') c = ' ';
        std::ofstream out(path, std::ios::app | std::ios::binary);
        out << format_local(now(), "%Y-%m-%d %H:%M:%S") << "  " << line << '\n';
    } catch (...) {
    }
}

std::vector<std::string> net_log_tail(size_t n) {
    try {
        std::lock_guard lock(log_mutex());
        const std::vector<std::string> lines = lines_of(fiscal::utf8_repaired(read_file_bytes(net_log_path())));
        const size_t from = lines.size() > n ? lines.size() - n : 0;
        return std::vector<std::string>(lines.begin() + static_cast<std::ptrdiff_t>(from), lines.end());
    } catch (...) {
        return {};
    }
}

}  // namespace varokan::net
