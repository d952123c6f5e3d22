#include "desk_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>

#include "store/clock.h"

namespace varokan::remote_help {

namespace {

std::mutex& desk_log_dir_lock() {
    static std::mutex m;
    return m;
}

std::filesystem::path& desk_log_dir_value() {
    static std::filesystem::path dir;
    return dir;
}

std::filesystem::path default_desk_log_dir() {
    const char* data = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    std::filesystem::path base = data && *data ? data : (home && *home ? home : ".");
    return base / "Varokan" / "Komek";
}

}  // namespace

void set_desk_log_dir(const std::filesystem::path& dir) {
    std::lock_guard<std::mutex> lock(desk_log_dir_lock());
    desk_log_dir_value() = dir;
}

std::filesystem::path desk_log_dir() {
    std::lock_guard<std::mutex> lock(desk_log_dir_lock());
    return desk_log_dir_value().empty() ? default_desk_log_dir() : desk_log_dir_value();
}

void desk_log_line(const std::string& text) noexcept {
    try {
        std::filesystem::path dir = desk_log_dir();
        std::error_code ec;
        std::filesystem::create_directories(dir, ec);
        std::string entry = format_local(now(), "%Y-%m-%d %H:%M:%S ") + text + "\n";
        // One write on a file opened for appending: entries of several threads never mix.
        int fd = ::open((dir / "vrdesk.log").c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
        if (fd < 0)
            return;
        ssize_t n = ::write(fd, entry.data(), entry.size());
        (void)n;
        ::close(fd);
    } catch (...) {
    }
}

}  // namespace varokan::remote_help
